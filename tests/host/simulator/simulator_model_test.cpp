// The workbench's simulator model: what the built-in table does with every
// key event torvik and selvane send, and how a bad table is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/simulator/simulator_model.h"

namespace gaugehost {
namespace {

// Looks events up in the simulator model's table and checks how each row found changes a value.
// The first test calls Find and ApplyRow directly, with no host; the second goes through
// ApplyKeyEvent, which also writes the result into a PanelHost. The others feed text to Parse and
// Load, which return an empty optional and fill the error string when they refuse it. The tests
// build their own hosts and models, sharing only the table behind Default().
TEST(SimulatorModel, BuiltInTableAnswersEveryEventAPilotSends)
{
    // An event can appear several times, since one row has to be right at more than one starting
    // value. 0x1002C turns 0 into 1 but both 1 and -2 into 0, so any value other than 0 counts as
    // on. Airspeed stops at its ends (399 stays 399, and 30 comes up to 100), while heading goes
    // round (359 to 0). A heading of 720.4 ends at a whole 1, not 1.4, and NAN gives the same 359
    // as starting from 0.
    const struct {
        uint32_t Event;
        uint32_t Variable;
        double Before, After;
        const char* What;
    } cases[] = {
        {0x10113, 105, 0, 1, "NAV on"},
        {0x1011B, 105, 1, 0, "NAV off"},
        {0x1010F, 106, 0, 1, "HDG on"},
        {0x10117, 106, 0.5, 0, "HDG off"},
        {0x1010E, 112, 0, 1, "APR on"},
        {0x10116, 112, 1, 0, "APR off"},
        {0x10112, 113, 0, 1, "BC on"},
        {0x1011A, 113, 1, 0, "BC off"},
        {0x10110, 108, 0, 1, "ALT on"},
        {0x10118, 108, 1, 0, "ALT off"},
        {0x10111, 104, 0, 1, "LVL on"},
        {0x10119, 104, 1, 0, "LVL off"},
        {0x10215, 114, 0, 1, "YAW on"},
        {0x10216, 114, 1, 0, "YAW off"},
        {0x1022D, 115, 0, 1, "KTS on"},
        {0x1022E, 115, 1, 0, "KTS off"},
        {0x10230, 117, 0, 1, "MACH on"},
        {0x10231, 117, 1, 0, "MACH off"},
        {0x1002C, 103, 0, 1, "AP ON up"},
        {0x1002C, 103, 1, 0, "AP ON down"},
        {0x1002C, 103, -2, 0, "AP ON down from any value"},
        {0x10144, 123, 0, 1, "autothrottle armed"},
        {0x10145, 124, 0, 1, "AUTO THROT switch up"},
        {0x10145, 124, 1, 0, "AUTO THROT switch down"},
        {0x10168, 116, 250, 251, "IAS up"},
        {0x10169, 116, 250, 249, "IAS down"},
        {0x10168, 116, 399, 399, "IAS at its top"},
        {0x10169, 116, 100, 100, "IAS at its bottom"},
        {0x10169, 116, 30, 100, "IAS from below its range"},
        {0x1017C, 118, 0.78, 0.79, "Mach up"},
        {0x1017D, 118, 0.78, 0.77, "Mach down"},
        {0x1017C, 118, 0.95, 0.95, "Mach at its top"},
        {0x10157, 107, 275, 276, "heading right"},
        {0x10158, 107, 275, 274, "heading left"},
        {0x10157, 107, 359, 0, "heading right past north"},
        {0x10158, 107, 0, 359, "heading left past north"},
        {0x10157, 107, 720.4, 1, "heading from a value past a turn"},
        {0x10164, 109, 24000, 24100, "altitude up"},
        {0x10165, 109, 24000, 23900, "altitude down"},
        {0x10165, 109, 0, 0, "altitude at the ground"},
        {0x10164, 109, 50000, 50000, "altitude at its top"},
        {0x10166, 120, -1500, -1400, "ANU raises the vertical speed"},
        {0x10167, 120, -1500, -1600, "AND lowers the vertical speed"},
        {0x10167, 120, -8000, -8000, "vertical speed at its bottom"},
        {0x1007F, 45, 127, 128, "course up"},
        {0x1007E, 45, 127, 126, "course down"},
        {0x1007F, 45, 359, 0, "course up past north"},
        {0x1007E, 45, 0, 359, "course down past north"},
        {0x1007E, 45, NAN, 359, "course from nothing"},
    };
    const SimulatorModel& model = SimulatorModel::Default();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const ModelRow* row = model.Find(c.Event);
        // ASSERT rather than EXPECT, because the next lines dereference the row. A missing row
        // ends the test here, so later cases do not run.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Variable, c.Variable);
        // EXPECT_EQ compares doubles exactly: 0.78 stepped up must be the very double written
        // 0.79, with no rounding error left over.
        EXPECT_EQ(ApplyRow(*row, c.Before), c.After);
    }
}

TEST(SimulatorModel, ChangesTheHostsVariableAndLeavesUnknownEventsAlone)
{
    PanelHost host;
    // Starts at the last degree, so one step right must wrap: 359 + 1 = 360 becomes 0.
    host.SetVar(107, 359);
    const ModelEffect turned = ApplyKeyEvent(SimulatorModel::Default(), host, {0x10157, 0});
    EXPECT_TRUE(turned.Known);
    EXPECT_EQ(turned.Variable, 107u);
    EXPECT_EQ(turned.Before, 359);
    EXPECT_EQ(turned.After, 0);
    // The effect only reports the change; this shows that the host received it too.
    EXPECT_EQ(host.Var(107), 0);

    // No row answers this event, so the variable must still hold the 0 left by the turn above.
    const ModelEffect unknown = ApplyKeyEvent(SimulatorModel::Default(), host, {0x12345, 7});
    EXPECT_FALSE(unknown.Known);
    EXPECT_EQ(host.Var(107), 0);
}

TEST(SimulatorModel, ReadsEveryFormOfRow)
{
    std::string error;
    // Mixes what a hand-written table may contain: comment and blank lines, leading spaces, a CRLF
    // ending, trailing comments, and numbers in decimal or hex. 0x0B is the event found below as
    // 11.
    const std::optional<SimulatorModel> model =
        SimulatorModel::Parse("# a comment\n\n  10 0x20 set -2.5  # HDG\r\n0x0B 33 toggle\n12 1 step 0.25\n"
                              "13 2 step -5 limit -10 10\n14 3 step 15 wrap 0 345\nname 0x20  heading  hold # HDG\n",
                              "mine.txt", error);
    ASSERT_TRUE(model.has_value()) << error;
    // The name line is not counted as a row.
    EXPECT_EQ(model->Rows().size(), 5u);
    EXPECT_EQ(model->Find(10)->Variable, 0x20u);
    // A set row ignores the value before: 7 becomes -2.5.
    EXPECT_EQ(ApplyRow(*model->Find(10), 7), -2.5);
    EXPECT_EQ(ApplyRow(*model->Find(11), 0), 1);
    EXPECT_EQ(ApplyRow(*model->Find(12), 1), 1.25);
    // -7 - 5 = -12 is below the limit, so it is held at -10.
    EXPECT_EQ(ApplyRow(*model->Find(13), -7), -10);
    // 345 is itself a valid position; one step more, 360, is past the top and comes round to 0.
    EXPECT_EQ(ApplyRow(*model->Find(14), 345), 0);
    EXPECT_EQ(model->Find(15), nullptr);
    ASSERT_NE(model->NameOf(0x20), nullptr);
    // The words of a name are joined by single spaces, however many were typed, and the trailing
    // comment is dropped.
    EXPECT_EQ(*model->NameOf(0x20), "heading hold");
    // Variable 33 has a row but no name line, so it gives null.
    EXPECT_EQ(model->NameOf(33), nullptr);
}

// --print-model prints the built-in table for users to copy; it must load back
// with its names.
TEST(SimulatorModel, BuiltInTableNamesItsVariablesAndLoadsBack)
{
    std::string error;
    const std::optional<SimulatorModel> printed =
        SimulatorModel::Parse(SimulatorModel::DefaultText(), "printed.txt", error);
    ASSERT_TRUE(printed.has_value()) << error;
    // Compares only the number of rows, which is enough to catch a row lost in the text.
    EXPECT_EQ(printed->Rows().size(), SimulatorModel::Default().Rows().size());
    for (const auto& [variable, name] : {std::pair{103u, "autopilot master"},
                                         {106u, "heading hold"},
                                         {107u, "selected heading"},
                                         {45u, "selected course"}}) {
        ASSERT_NE(printed->NameOf(variable), nullptr) << variable;
        EXPECT_EQ(*printed->NameOf(variable), name);
    }
}

TEST(SimulatorModel, RefusesABadRowNamingTheFileAndLine)
{
    // Message is a fragment looked for anywhere in the error, so one case need not spell out the
    // whole sentence.
    const struct {
        const char* Row;
        const char* Message;
    } cases[] = {
        {"0x10157 107", "a row is EVENT VARIABLE"},
        {"heading 107 toggle", "the event \"heading\" is not a number"},
        {"1 -3 toggle", "the variable \"-3\" is not a number"},
        {"1 0x100000000 toggle", "the variable \"0x100000000\" is not a number"},
        {"1 2 flip", "\"flip\" is none of set, toggle, step"},
        {"1 2 toggle 1", "toggle takes nothing after it"},
        {"1 2 set", "set needs a number after it"},
        {"1 2 set one", "\"one\" is not a number"},
        {"1 2 set nan", "\"nan\" is not a number"},
        {"1 2 set 1 2", "set takes one value"},
        {"1 2 step 0", "a step of 0 changes nothing"},
        {"1 2 step 1 round 0 9", "wrap or limit, not \"round\""},
        {"1 2 step 1 wrap 0", "wrap needs MIN MAX"},
        {"1 2 step 1 limit 9 0", "MIN below MAX"},
        {"1 2 step 1 limit 0 inf", "limit needs MIN MAX"},
        {"1 5 toggle", "event 1 already has a row, on line 2"},
        {"name 2", "a name line is name VARIABLE WORDS"},
        {"name two x", "the variable \"two\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        std::string error;
        EXPECT_FALSE(SimulatorModel::Parse(std::string("# mine\n1 2 toggle\n\n") + c.Row + "\n", "mine.txt", error));
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind("mine.txt:4: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(SimulatorModel::Load("/nonexistent/model.txt", error));
    EXPECT_EQ(error, "cannot read the model /nonexistent/model.txt: No such file or directory");
    // The error string still holds the previous message; Load has to replace it, not add to it.
    EXPECT_FALSE(SimulatorModel::Load(::testing::TempDir(), error));
    EXPECT_EQ(error, "cannot read the model " + ::testing::TempDir() + ": it is a folder");
}

} // namespace
} // namespace gaugehost
