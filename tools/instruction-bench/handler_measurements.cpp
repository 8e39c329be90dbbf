/*
 * Clicks each mouse handler of a module once for every combination of inputs its plan names, and
 * collects the cost of each click and the jump sides that ran. CasesFor or CasesWithoutPlan lists
 * the combinations; MeasureHandlers brings the gauge into each one, clicks, then compares the
 * recorded jumps with the sides the plan excuses. The gauge keeps its display mode from one click
 * to the next, so the mode is tracked across all handlers and put back at the end.
 */
#include "handler_measurements.h"

#include <algorithm>
#include <cstdio>

namespace instruction_bench {
namespace {

// One combination of a handler's inputs.
struct Case {
    // 0 is the mode the display has when MeasureHandlers starts, 1 the other.
    int DisplayMode = 0;
    bool Lit = false;
    // Without a plan it holds a single value, given to all variables at once.
    std::vector<double> Values; // of the plan's Vars, in order
};

// The cross product of the spread for each variable, each display mode and
// each lighting, as far as the plan reads them.
std::vector<Case> CasesFor(const HandlerPlan& handler)
{
    const std::vector<double> spread = SpreadOfValues();
    std::vector<Case> cases;
    for (int mode = 0; mode < (handler.ReadsDisplayMode ? 2 : 1); ++mode) {
        for (int lit = 0; lit < (handler.ReadsLighting ? 2 : 1); ++lit) {
            // One index into the spread per variable, counted up like an odometer with the first
            // variable turning fastest. Two variables over three values give (0,0), (1,0), (2,0),
            // (0,1) and so on to (2,2), nine cases. With no variables the loop still adds one case
            // before it ends.
            std::vector<size_t> digits(handler.Vars.size(), 0);
            for (;;) {
                Case c{mode, lit != 0, {}};
                for (size_t digit : digits)
                    c.Values.push_back(spread[digit]);
                cases.push_back(std::move(c));
                size_t place = 0;
                // A digit that reaches the end of the spread goes back to 0 and carries into the
                // next; the first that does not stops the loop. Running past the last digit means
                // that all combinations are done.
                for (; place < digits.size() && ++digits[place] == spread.size(); ++place)
                    digits[place] = 0;
                if (place == digits.size()) break;
            }
        }
    }
    return cases;
}

// A gauge without a plan: every variable given each value at once.
std::vector<Case> CasesWithoutPlan()
{
    std::vector<Case> cases;
    for (double value : SpreadOfValues())
        cases.push_back({0, false, {value}});
    return cases;
}

// Needs at least one value. For an even count it takes the upper of the two middle ones: 10, 20,
// 30, 40 gives index 2, so 30. The parameter is a copy, so sorting leaves the caller's order
// alone.
uint64_t MedianOf(std::vector<uint64_t> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `address` has to be at the preferred base, as in the plan. Without a plan no side is excused.
bool IsUnreachable(const HandlerPlan* handler, uint32_t address, bool taken)
{
    if (handler == nullptr) return false;
    return std::any_of(handler->Unreachable.begin(), handler->Unreachable.end(),
                       [&](const UnreachableSide& side) { return side.Address == address && side.Taken == taken; });
}

} // namespace

// Appends a row per handler and then one for all of them together. On a fault it returns false
// with the module's message in `error`, and rows already appended stay in `rows`.
bool MeasureHandlers(EmulatedModule& module, const GaugePlan& plan, std::vector<Row>& rows,
                     std::vector<std::string>& uncovered, std::string& error)
{
    const MouseHandler* modeSwitch = nullptr;
    for (const MouseHandler& handler : module.Handlers())
        if (handler.Record == plan.ModeSwitchRecord) modeSwitch = &handler;
    int displayMode = 0;
    // Tracing has to stop before returning, because the module would otherwise keep a pointer to
    // the local `coverage`.
    const auto fail = [&] {
        error = module.Failure();
        module.TraceBranches(nullptr);
        return false;
    };
    CallCost ignored;

    Row every{std::string(EveryHandlerRow), {}, 0};
    for (const MouseHandler& handler : module.Handlers()) {
        const auto planned = plan.Handlers.find(handler.Record);
        const HandlerPlan* handlerPlan = planned != plan.Handlers.end() ? &planned->second : nullptr;
        Row row{handlerPlan != nullptr ? handlerPlan->Name
                                       : "handler of mouse record " + std::to_string(handler.Record),
                {},
                0};
        BranchCoverage coverage;
        for (const Case& c : handlerPlan != nullptr ? CasesFor(*handlerPlan) : CasesWithoutPlan()) {
            // The update comes before the case's own variables are set, because lighting is what
            // the last update saw. A handler can thus be clicked with the displays lit while the
            // master variable itself is already 0.
            if (handlerPlan != nullptr && handlerPlan->ReadsLighting) {
                module.SetAllVars(0.0);
                module.SetVar(plan.MasterVar, c.Lit ? 1.0 : 0.0);
                if (!module.Update(ignored)) return fail();
            }
            if (handlerPlan != nullptr && handlerPlan->ReadsDisplayMode && modeSwitch != nullptr) {
                // Runs at most once, as one click flips the mode between 0 and 1. Its cost goes to
                // `ignored`, and tracing is off.
                for (; displayMode != c.DisplayMode; displayMode ^= 1)
                    if (!module.Click(*modeSwitch, ignored)) return fail();
            }
            if (handlerPlan != nullptr) {
                module.SetAllVars(0.0);
                for (size_t i = 0; i < handlerPlan->Vars.size(); ++i)
                    module.SetVar(handlerPlan->Vars[i], c.Values[i]);
            } else {
                module.SetAllVars(c.Values.front());
            }
            CallCost cost;
            module.TraceBranches(&coverage);
            if (!module.Click(handler, cost)) return fail();
            module.TraceBranches(nullptr);
            // Measuring the switch itself also flips the display. Without this the next case would
            // start in the wrong mode. Comparing addresses works because both refer to elements of
            // the module's own vector.
            if (&handler == modeSwitch) displayMode ^= 1;
            row.Samples.push_back(cost);
            every.Samples.push_back(cost);
        }
        // A jump that no case reached has no entry, so this loop reports only jumps that ran with
        // one side missing.
        for (const auto& [address, sides] : coverage) {
            const uint32_t at = module.PreferredAddress(address);
            for (const bool taken : {true, false}) {
                if ((taken ? sides.Taken : sides.NotTaken) || IsUnreachable(handlerPlan, at, taken)) continue;
                char line[96];
                std::snprintf(line, sizeof line, ": the jump at 0x%08X was never %s", at,
                              taken ? "taken" : "passed (not taken)");
                uncovered.push_back(row.Name + line);
            }
        }
        // A side named unreachable that ran, or whose jump no call reached,
        // is a plan that no longer describes the code.
        for (const UnreachableSide& side :
             handlerPlan != nullptr ? handlerPlan->Unreachable : std::vector<UnreachableSide>{}) {
            // Coverage is keyed by emulated address and the plan by preferred address, so each key
            // is converted before comparing.
            const auto found = std::find_if(coverage.begin(), coverage.end(), [&](const auto& entry) {
                return module.PreferredAddress(entry.first) == side.Address;
            });
            const char* wrong = found == coverage.end()                                       ? "never ran"
                                : (side.Taken ? found->second.Taken : found->second.NotTaken) ? "ran that side"
                                                                                              : nullptr;
            if (wrong == nullptr) continue;
            char line[128];
            std::snprintf(line, sizeof line, ": the jump at 0x%08X, named unreachable when %s, %s", side.Address,
                          side.Taken ? "taken" : "not taken", wrong);
            uncovered.push_back(row.Name + line);
        }
        std::vector<uint64_t> instructions, clocks;
        for (const CallCost& cost : row.Samples) {
            instructions.push_back(cost.Instructions);
            clocks.push_back(cost.Clocks);
        }
        // The two medians are taken separately and may come from different clicks. Each handler
        // adds one entry here, however many cases it had.
        every.Typical.push_back({MedianOf(instructions), MedianOf(clocks)});
        rows.push_back(std::move(row));
    }
    // Leaves the display in the mode it had on entry.
    if (modeSwitch != nullptr && displayMode != 0 && !module.Click(*modeSwitch, ignored)) return fail();
    if (!every.Samples.empty()) rows.push_back(std::move(every));
    return true;
}

} // namespace instruction_bench
