// What the benchmark knows of each gauge it measures: the names a reader
// knows its callbacks and handlers by, what each handler's branches read,
// which variable's change makes an update recolour, which click switches a
// display between two modes, and the budgets the gauge must keep. A gauge it
// does not know is measured all the same, under names by place, with every
// variable given each value at once, and no budgets.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace instruction_bench {

struct Budget {
    std::string Row;
    bool OfMedian; // otherwise of the maximum
    uint64_t Instructions;
};

// A side of a conditional jump that no input of the handler can take.
struct UnreachableSide {
    uint32_t Address; // of the jump, at the module's preferred base
    bool Taken;       // otherwise the side that falls through
    std::string Reason;
};

// What a handler's branches depend on. It is measured over the cross product
// of every value of the spread for each variable and each state of the gauge
// it reads: every combination of its inputs, not just those where all
// variables are equal.
struct HandlerPlan {
    std::string Name;
    // Variables it reads, afresh or as last refreshed; any other is zero.
    std::vector<uint32_t> Vars = {};
    // The two modes of the display ModeSwitchRecord switches.
    bool ReadsDisplayMode = false;
    // Whether the displays are lit: MasterVar as the last update saw it.
    bool ReadsLighting = false;
    std::vector<UnreachableSide> Unreachable = {};
};

struct GaugePlan {
    std::map<std::string, std::string> Texts; // by place in the element tree
    std::map<std::string, std::string> Icons; // by place in the element tree
    std::map<int, HandlerPlan> Handlers;      // by record in the mouse table
    // Zero where no variable makes the update do more.
    uint32_t MasterVar = 0;
    // A click that switches the display at ModeDisplay between two modes.
    int ModeSwitchRecord = 0;
    std::string ModeDisplay;
    std::string Modes[2];
    // Zero where there is none.
    uint32_t CodeBudget = 0;
    std::vector<Budget> Budgets;
};

// The rows every gauge has.
inline constexpr std::string_view UpdateRow = "update, master unchanged";
inline constexpr std::string_view UpdateChangedRow = "update, master changed";
inline constexpr std::string_view EveryHandlerRow = "every handler";

GaugePlan PlanFor(std::string_view gaugeName);

} // namespace instruction_bench
