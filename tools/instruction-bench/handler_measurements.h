// Each mouse handler over every combination of the inputs its plan names,
// with which way each of its conditional jumps went.
#pragma once

#include <string>
#include <vector>

#include "emulated_module.h"
#include "gauge_plans.h"
#include "measurements.h"

namespace instruction_bench {

// Adds a row per handler and the row of every handler. `uncovered` gets a
// line for each side of a conditional jump that ran in a handler's calls
// and whose other side never did, unless its plan names that side
// unreachable. Expects the display at ModeDisplay in its first mode, and
// leaves it there. False with `error` when the gauge faulted.
bool MeasureHandlers(EmulatedModule& module, const GaugePlan& plan, std::vector<Row>& rows,
                     std::vector<std::string>& uncovered, std::string& error);

} // namespace instruction_bench
