#include "host/workbench/sent_states.h"

#include <algorithm>
#include <chrono>

namespace gaugehost {

uint64_t SentStates::FirstId()
{
    // Microseconds: below 2^53, so that the page's numbers hold them exactly.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

nlohmann::ordered_json SentStates::Answer(nlohmann::ordered_json state, std::optional<uint64_t> held)
{
    const std::lock_guard lock(mutex_);
    // A state as the last sent is that one again, so that an idle panel
    // keeps one number and pages behind it stay within reach.
    if (sent_.empty() || sent_.back().second != state) {
        sent_.emplace_back(++lastId_, std::move(state));
        if (sent_.size() > Kept) sent_.pop_front();
    }
    const auto& [id, now] = sent_.back();
    const auto base = std::ranges::find_if(sent_, [held](const auto& each) { return held && each.first == *held; });
    if (base == sent_.end()) return {{"state", now}, {"state_id", id}};
    return {{"state_changes", nlohmann::ordered_json::diff(base->second, now)}, {"state_id", id}};
}

} // namespace gaugehost
