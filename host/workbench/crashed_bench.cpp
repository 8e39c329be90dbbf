/*
 * Answers for a gauge whose module has crashed, with no module behind it: State gives the page the
 * fault among otherwise empty fields, while Click, Set and ShowWindow pass their Refusal on to
 * Refuse.
 */
#include "host/workbench/crashed_bench.h"

#include <utility>

namespace bench {

// fault_ is built from modulePath_ because the parameter has been moved from by then, so
// modulePath_ must stay declared before fault_.
CrashedBench::CrashedBench(std::string modulePath, std::string problem)
    : modulePath_(std::move(modulePath)), fault_(modulePath_ + ": " + std::move(problem))
{
}

nlohmann::ordered_json CrashedBench::State()
{
    using Json = nlohmann::ordered_json;
    // The same fields as a live gauge's, empty, so that the page needs no
    // second form of the state.
    return {{"module", modulePath_},
            {"version", nullptr},
            {"gauge", nullptr},
            {"key_events", Json::array()},
            {"elements", Json::array()},
            {"variables", Json::array()},
            {"mouse_boxes", Json::array()},
            {"frame", 0},
            {"crashed", true},
            {"fault", fault_},
            {"draw_error", nullptr}};
}

nlohmann::ordered_json CrashedBench::Refuse(Refusal& refusal) const
{
    // The JSON returned is empty either way; the caller learns of the refusal from the status.
    refusal = {409, "the module has crashed: " + fault_ + "; load it again first"};
    return {};
}

nlohmann::ordered_json CrashedBench::Click(int, int, Refusal& refusal) { return Refuse(refusal); }

nlohmann::ordered_json CrashedBench::Set(uint32_t, double, Refusal& refusal) { return Refuse(refusal); }

nlohmann::ordered_json CrashedBench::ShowWindow(int, Refusal& refusal) { return Refuse(refusal); }

} // namespace bench
