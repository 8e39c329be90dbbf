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
    // Where not empty, the median is of these: a row that gathers other
    // rows' calls takes the median of their medians, so that a handler with
    // more inputs, and so more calls, counts no more than one with fewer.
    std::vector<CallCost> Typical = {};
};

// Zero, small, large, negative, NaN, the two-decimal ties, numbers of one
// to six integer digits and values out of every range, each given to every
// variable at once.
std::vector<double> SpreadOfValues();

// False with `error` when the gauge faulted or wrote outside a text buffer.
// `uncovered` gets what the handlers' inputs left unexercised.
bool Measure(EmulatedModule& module, const GaugePlan& plan, std::vector<Row>& rows, std::vector<std::string>& uncovered,
             std::string& error);

} // namespace instruction_bench
