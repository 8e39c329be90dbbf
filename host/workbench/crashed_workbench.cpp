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

Refusal CrashedWorkbench::NothingToRun() const
{
    return {409, "the module has crashed: " + fault_ + "; load it again first"};
}

} // namespace gaugehost
