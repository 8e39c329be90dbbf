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

SentStates::Sent SentStates::Answer(nlohmann::ordered_json state, std::optional<uint64_t> held)
{
    const std::lock_guard lock(mutex_);
    // What changed since the last sent, which the page most often holds;
    // nothing, and it is that state again, so that an idle panel keeps one
    // number and pages behind it stay within reach.
    const bool anySent = !sent_.empty();
    const uint64_t lastId = anySent ? sent_.back().first : 0;
    nlohmann::ordered_json fromLast =
        anySent ? nlohmann::ordered_json::diff(sent_.back().second, state) : nlohmann::ordered_json::array();
    if (!anySent || !fromLast.empty()) {
        sent_.emplace_back(++lastId_, std::move(state));
        if (sent_.size() > Kept) sent_.pop_front();
    }
    const auto& [id, now] = sent_.back();
    if (anySent && held && *held == lastId) return {.Id = id, .Whole = {}, .Changes = std::move(fromLast)};
    const auto base = std::ranges::find_if(sent_, [held](const auto& each) { return held && each.first == *held; });
    if (base == sent_.end()) return {.Id = id, .Whole = now, .Changes = {}};
    return {.Id = id, .Whole = {}, .Changes = nlohmann::ordered_json::diff(base->second, now)};
}

} // namespace gaugehost
