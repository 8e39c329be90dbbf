/*
 * Maps a gauge's name to the fixed knowledge the benchmark measures it with. PlanFor builds a
 * fresh GaugePlan on each call and returns it by value, so a caller may change its copy freely.
 * The handler entries carry two kinds of data: the variables and states that span the input
 * combinations, and the jump sides excused from branch coverage. SpeedTextSides supplies the
 * excuses shared by the three handlers that write the speed display, and each of them adds its
 * own. Variable ids, record numbers and element places must match the built gauge, as nothing here
 * checks them.
 */
#include "gauge_plans.h"

#include <utility>

namespace instruction_bench {
namespace {
// torvik's variables.
constexpr uint32_t Master = 103, LvlMode = 104, NavMode = 105, HdgMode = 106, AltMode = 108, AprMode = 112,
                   BcMode = 113, YawMode = 114, KtsMode = 115, IasValue = 116, MachMode = 117, MachValue = 118,
                   Autothrottle = 123;

// Sides of the shared number writer's jumps that the speed display cannot
// take, whatever the variables: its formats are fixed and its six characters
// are fixed. Addresses in the module as built; a rebuild that moves them
// shows here as a named side that no longer runs.
UnreachableSide Never(uint32_t address, bool taken, std::string reason) { return {address, taken, std::move(reason)}; }

// `own` holds the sides only one caller cannot take. The jump at 0x70581BC4 shows why they stay
// apart: the KTS button never falls through it, the MACH button never takes it, and the IAS MACH
// button writes both formats, so it passes an empty list and must show both sides.
std::vector<UnreachableSide> SpeedTextSides(std::vector<UnreachableSide> own)
{
    // The flag names the side that cannot run: true for the jump taken, false for falling through.
    std::vector<UnreachableSide> sides = {
        Never(0x70581B87, true, "six characters leave room for more digits than the decimals"),
        Never(0x70581B8C, true, "six characters leave room for fewer than ten digits"),
        Never(0x70581BB5, false, "the speed formats have no trailing space"),
        Never(0x70581BF8, false, "the speed formats pad with spaces, not zeros"),
        Never(0x70581D1C, false, "a text longer than the display became dashes before it got here"),
        Never(0x70581D3F, true, "a number has at least one digit, so a text is never empty")};
    // Appending leaves the KTS button with 6 + 1 = 7 sides, the MACH button with 6 + 3 = 9 and the
    // IAS MACH button with the shared 6.
    sides.insert(sides.end(), own.begin(), own.end());
    return sides;
}
} // namespace

GaugePlan PlanFor(std::string_view gaugeName)
{
    // The match is exact and case-sensitive; any other spelling drops to the nearly empty plan
    // below.
    if (gaugeName == "TAVO_TORVIK") {
        // Handler fields are positional: name, variables, reads display mode, reads lighting,
        // unreachable sides. Inputs multiply: with five values in the spread, three variables make
        // 125 combinations, while a knob that reads only the display mode has two.
        // ModeSwitchRecord has to stay the key of the IAS MACH button, and ModeDisplay the place
        // of the speed text. In a budget, true limits the median and false the maximum, so the row
        // of every handler has one of each: 40 and 260.
        return {
            .Texts = {{"child 13", "speed text"},
                      {"child 14", "altitude text"},
                      {"child 15", "heading text"},
                      {"child 16", "vertical-speed text"}},
            .Icons = {{"child 11", "AUTO THROT switch value"}, {"child 12", "AP ON switch value"}},
            .Handlers = {{2,
                          {"KTS button",
                           {KtsMode, IasValue, Autothrottle},
                           false,
                           false,
                           SpeedTextSides({Never(0x70581BC4, false, "it writes the IAS, which has no decimals")})}},
                         {3, {"NAV button", {NavMode}}},
                         {4, {"HDG button", {HdgMode}}},
                         {5, {"APR button", {AprMode}}},
                         {6, {"BC button", {BcMode}}},
                         {7,
                          {"MACH button",
                           {MachMode, MachValue, Autothrottle},
                           false,
                           false,
                           SpeedTextSides(
                               {Never(0x70581BC4, true, "it writes the Mach number, which has decimals"),
                                Never(0x70581C2C, false, "a Mach text, \"0.00\" at least, is wider than 3"),
                                Never(0x70581C38, true, "a Mach text, \"0.00\" at least, is wider than 3")})}},
                         {8, {"ALT button", {AltMode}}},
                         {9, {"AUTO THROT switch", {Autothrottle}}},
                         {10, {"IAS MACH button", {IasValue, MachValue}, true, false, SpeedTextSides({})}},
                         {11, {"YAW button", {YawMode}}},
                         {12, {"LVL button", {LvlMode}}},
                         {13, {"SPD/MACH knob, left", {}, true}},
                         {14, {"SPD/MACH knob, right", {}, true}},
                         {15, {"HDG knob, left"}},
                         {16, {"HDG knob, right"}},
                         {17, {"pitch wheel, upper"}},
                         {18, {"pitch wheel, lower"}},
                         {19, {"altitude knob, left"}},
                         {20, {"altitude knob, right"}},
                         {21, {"AP ON switch", {Master}, false, true}}},
            .MasterVar = Master,
            .ModeSwitchRecord = 10,
            .ModeDisplay = "child 13",
            .Modes = {"IAS", "Mach"},
            .CodeBudget = 3600,
            .Budgets = {{std::string(UpdateRow), true, 250},
                        {std::string(UpdateChangedRow), true, 320},
                        {"speed text, IAS", false, 230},
                        {"speed text, Mach", false, 230},
                        {"altitude text", false, 200},
                        {"heading text", false, 200},
                        {"vertical-speed text", false, 200},
                        {std::string(EveryHandlerRow), true, 40},
                        {std::string(EveryHandlerRow), false, 260}},
        };
    }
    // Starts with empty maps and zero numbers, which stand for no master variable, no mode switch
    // and no budgets; an unknown name returns it as it is.
    GaugePlan plan;
    if (gaugeName == "selvane") {
        // Only the text gets a name here; with no handler plans, no inputs or unreachable sides
        // are declared for this gauge's handlers.
        plan.Texts = {{"child 1", "course text"}};
        plan.CodeBudget = 700;
    }
    return plan;
}

} // namespace instruction_bench
