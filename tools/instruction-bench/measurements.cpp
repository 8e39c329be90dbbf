/*
 * Puts an emulated gauge through its updates, display texts, icon values and mouse handlers, and
 * gathers the cost of each call into named rows. Every update, text and icon is run once for each
 * value of one fixed spread, with all variables set to that value first. The calls share the
 * module's state, so their order matters: an update's cost depends on the master's previous state,
 * and a text's on the mode left by the last click. The first failed call ends the measurement.
 */
#include "measurements.h"

#include <bit>
#include <cmath>
#include <limits>

#include "handler_measurements.h"

namespace instruction_bench {
namespace {

// Zero by the gauges' exact test: either zero, or a NaN.
bool ExactZero(double value) { return value == 0.0 || std::isnan(value); }

std::string NameOf(const std::map<std::string, std::string>& names, const std::string& place,
                   const std::string& otherwise)
{
    const auto found = names.find(place);
    return found != names.end() ? found->second : otherwise;
}

} // namespace

std::vector<double> SpreadOfValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    // Some values sit on edges of the number formatting: 0.125 is an exact tie at two decimals,
    // while 2.675 is stored slightly below one and rounds to 2.67. 2147483647.5 still truncates
    // into a signed 32-bit integer; 4294967296.0 is 2^32 and does not.
    return {0.0, -0.0, 0.5, 1.0, 7.9, 0.78, 12.5, 275.0, 359.99, 24000.0, 99999.0, 123456.0, 1e9, -3.7, -12.5, -1500.7,
            -99999.0, -2147483648.5, 2147483647.5, 4294967296.0, 1e300, -1e300, inf, -inf,
            std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
            // A NaN whose fraction lies in the low word alone.
            std::bit_cast<double>(uint64_t{0x7FF0000000000001}), std::numeric_limits<double>::denorm_min(), 0.125,
            -0.125, 0.025, 2.675, 1.005, -0.001, 99.995, 999.995, 4294967.29};
}

bool Measure(EmulatedModule& module, const GaugePlan& plan, std::vector<Row>& rows, std::vector<std::string>& uncovered,
             std::string& error)
{
    const std::vector<double> values = SpreadOfValues();
    bool ok = true;
    const auto fail = [&] {
        error = module.Failure();
        ok = false;
    };

    // Group 1 puts the steady update into the frame total; the update that sees the master change
    // is in group 0, as it happens only on a switch.
    Row unchanged{plan.MasterVar != 0 ? std::string(UpdateRow) : "update", {}, 1};
    Row changed{std::string(UpdateChangedRow), {}, 0};
    for (double value : values) {
        CallCost cost;
        module.SetAllVars(value);
        if (plan.MasterVar != 0) {
            // The master in the other state first, so that this update sees it change.
            module.SetVar(plan.MasterVar, ExactZero(value) ? 1.0 : 0.0);
            // The comma runs fail() for its error text, then returns false.
            if (!module.Update(cost)) return fail(), false;
            module.SetVar(plan.MasterVar, value);
            if (!module.Update(cost)) return fail(), false;
            changed.Samples.push_back(cost);
        }
        // The variables are untouched since the previous update, so with a master this one sees no
        // change. Without a master it is the only update for the value.
        if (!module.Update(cost)) return fail(), false;
        unchanged.Samples.push_back(cost);
    }
    rows.push_back(unchanged);
    if (plan.MasterVar != 0) rows.push_back(changed);

    // Group 1 is the update's, so displays count from 2. A display's modes share one number.
    int group = 2;
    for (const TextElement& text : module.Texts()) {
        const std::string name = NameOf(plan.Texts, text.Place, "text of " + text.Place);
        const bool hasModes = plan.ModeSwitchRecord != 0 && text.Place == plan.ModeDisplay;
        const MouseHandler* modeSwitch = nullptr;
        for (const MouseHandler& handler : module.Handlers())
            if (handler.Record == plan.ModeSwitchRecord) modeSwitch = &handler;
        // With a mode switch the body runs twice and clicks after each pass, so the second click
        // returns a two-state switch to where it began before the next display is measured.
        for (int mode = 0; mode < (hasModes && modeSwitch != nullptr ? 2 : 1); ++mode) {
            Row row{hasModes ? name + ", " + plan.Modes[mode] : name, {}, group};
            for (double value : values) {
                CallCost cost;
                module.SetAllVars(value);
                if (!module.Text(text, value, cost)) return fail(), false;
                row.Samples.push_back(cost);
            }
            rows.push_back(row);
            CallCost ignored;
            if (hasModes && modeSwitch != nullptr && !module.Click(*modeSwitch, ignored)) return fail(), false;
        }
        ++group;
    }

    for (const IconCallback& icon : module.Icons()) {
        Row row{NameOf(plan.Icons, icon.Place, "icon value of " + icon.Place), {}, 0};
        for (double value : values) {
            CallCost cost;
            module.SetAllVars(value);
            if (!module.Icon(icon, cost)) return fail(), false;
            row.Samples.push_back(cost);
        }
        rows.push_back(row);
    }

    // Runs last, when the mode clicks above have been paired off, and receives the rows gathered
    // so far.
    if (!MeasureHandlers(module, plan, rows, uncovered, error)) return false;
    return ok;
}

} // namespace instruction_bench
