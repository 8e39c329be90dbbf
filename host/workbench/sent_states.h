// The states a server has sent with its frames, so that a frame carries
// only what changed since the state the page holds: most of a panel's state
// (its gauges' names, places, elements, mouse boxes) stays as it was from
// one frame to the next, and a window of 60 gauges is some 130 KB of it.
// Each state sent is numbered; a page that names the one it holds gets the
// changes as a JSON Patch (RFC 6902) from it, any other the whole state.
// Its calls may come from any thread; several pages may ask at once, each
// naming its own.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

namespace gaugehost {

class SentStates {
public:
    // How many states a page may be behind and still be sent changes.
    static constexpr std::size_t Kept = 8;

    // `state` as a frame's answer carries it: its number, and either the
    // changes from state `held`, which the page holds, or, where `held` is
    // none of those kept, the state whole.
    struct Sent {
        uint64_t Id = 0;
        std::optional<nlohmann::ordered_json> Whole;
        std::optional<nlohmann::ordered_json> Changes;
    };
    Sent Answer(nlohmann::ordered_json state, std::optional<uint64_t> held);

private:
    std::mutex mutex_;
    std::deque<std::pair<uint64_t, nlohmann::ordered_json>> sent_; // oldest first
    // Numbered on from the clock, so that a page held over a new process,
    // whose numbers start afresh, never takes a state of the last one for its own.
    uint64_t lastId_ = FirstId();
    static uint64_t FirstId();
};

} // namespace gaugehost
