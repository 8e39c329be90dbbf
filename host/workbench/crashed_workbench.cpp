/*
 * Stands in for a crashed module by answering from two stored strings, without calling into any
 * module.
 */
#include "host/workbench/crashed_workbench.h"

#include <utility>

#include "host/report/workbench_documents.h"

namespace gaugehost {

// The fault text reads the member modulePath_, not the emptied parameter, so modulePath_ must stay
// declared before fault_.
CrashedWorkbench::CrashedWorkbench(std::string modulePath, std::string problem)
    : modulePath_(std::move(modulePath)), fault_(modulePath_ + ": " + std::move(problem))
{
}

WorkbenchStateDocument CrashedWorkbench::State(unsigned load)
{
    GaugeWorkbenchState state = EmptyState(modulePath_, load);
    state.Crashed = true;
    state.Fault = fault_;
    return state;
}

Refusal CrashedWorkbench::NothingToRun() const
{
    return {409, "the module has crashed: " + fault_ + "; load it again first"};
}

} // namespace gaugehost
