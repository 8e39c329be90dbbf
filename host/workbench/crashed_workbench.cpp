#include "host/workbench/crashed_workbench.h"

#include <utility>

#include "host/report/workbench_documents.h"

namespace gaugehost {

CrashedWorkbench::CrashedWorkbench(std::string modulePath, std::string problem)
    : modulePath_(std::move(modulePath)), fault_(modulePath_ + ": " + std::move(problem))
{
}

nlohmann::ordered_json CrashedWorkbench::State(unsigned load)
{
    // A live gauge's state, empty, so that the page needs no second form of it.
    return GaugeWorkbenchState{.Gauge = {.Module = modulePath_,
                                         .Version = {},
                                         .Gauge = {},
                                         .KeyEvents = std::vector<KeyEventEntry>{},
                                         .Elements = {}},
                               .Variables = {},
                               .MouseBoxes = {},
                               .Frame = 0,
                               .Crashed = true,
                               .Fault = fault_,
                               .DrawError = {},
                               .Load = load,
                               .Notice = {}};
}

nlohmann::ordered_json CrashedWorkbench::FrameSince(unsigned load, uint64_t)
{
    return FrameAnswer{.State = State(load), .Picture = {}}; // nothing drawn
}

nlohmann::ordered_json CrashedWorkbench::Refuse(Refusal& refusal) const
{
    refusal = {409, "the module has crashed: " + fault_ + "; load it again first"};
    return {};
}

nlohmann::ordered_json CrashedWorkbench::Click(int, int, Refusal& refusal) { return Refuse(refusal); }

nlohmann::ordered_json CrashedWorkbench::Set(uint32_t, double, Refusal& refusal) { return Refuse(refusal); }

nlohmann::ordered_json CrashedWorkbench::ShowWindow(int, Refusal& refusal) { return Refuse(refusal); }

} // namespace gaugehost
