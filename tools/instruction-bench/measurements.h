// Drives an emulated gauge through what the panel does to it, over a spread
// of variable values, and collects what each kind of call costs.
#pragma once

#include <string>
#include <vector>

#include "emulated_module.h"
#include "gauge_plans.h"

namespace instruction_bench {

struct Row {
    std::string Name;
    std::vector<CallCost> Samples;
    // Rows that a frame costs: the update and each display's text. Rows of
    // one group are one display's modes, of which a frame costs the dearer.
    int FrameGroup = 0;
};

// Zero, small, large, negative, NaN, the two-decimal ties and values out of
// every range, each given to every variable at once.
std::vector<double> SpreadOfValues();

// False with `error` when the gauge faulted or wrote outside a text buffer.
bool Measure(EmulatedModule& module, const GaugePlan& plan, std::vector<Row>& rows, std::string& error);

} // namespace instruction_bench
