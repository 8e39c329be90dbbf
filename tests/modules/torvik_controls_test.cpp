/*
 * Clicks the mouse records of the torvik module and checks which key events it sends, in what
 * order it calls the host, and what its speed display and lamps show afterwards. A variable has
 * two copies here: host->SetVar changes the host's value, while Var(n).Value is the module's own
 * record as last refreshed. Giving the two different values shows which one a control reads, and
 * LookupVar in the recorded calls marks a fresh read. Each test calls Start first, and those that
 * compare whole call lists clear the records just before the action.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "torvik_fixture.h"
#include "x87_control.h"

namespace gaugehost {
namespace {

const double Nan = std::numeric_limits<double>::quiet_NaN();

// The values every test of a variable against zero is tried with, and how
// each test reads them.
const struct {
    double Value;
    // The module's exact test counts NaN as zero, although in C++ NaN == 0.0 is false.
    bool ExactZero;
    // True when the value cut to an integer is 0, so 0.5 is zero here but not under the exact
    // test.
    bool TruncatedZero;
} ZeroCases[] = {
    {0.0, true, true}, {-0.0, true, true}, {0.5, false, true}, {Nan, true, true}, {1.0, false, false},
};

TEST_F(Torvik, ExactTestButtonsToggleTheirMode)
{
    Start();
    // A button sends Engage when its variable is exactly zero and Disengage otherwise. With 0.5 in
    // variable 105, record 3 must send 0x1011B, where a truncating test would send 0x10113.
    const struct {
        int Record;
        uint32_t Var, Engage, Disengage;
    } buttons[] = {
        {3, 105, 0x10113, 0x1011B},  {4, 106, 0x1010F, 0x10117}, {5, 112, 0x1010E, 0x10116},
        {6, 113, 0x10112, 0x1011A},  {8, 108, 0x10110, 0x10118}, {12, 104, 0x10111, 0x10119},
        {11, 114, 0x10215, 0x10216},
    };
    for (const auto& button : buttons) {
        for (const auto& c : ZeroCases) {
            SCOPED_TRACE("record " + std::to_string(button.Record) + " value " + std::to_string(c.Value));
            host->SetVar(button.Var, c.Value);
            host->ClearRecords();
            ASSERT_TRUE(ClickRecord(button.Record)) << host->Failure();
            const uint32_t event = c.ExactZero ? button.Engage : button.Disengage;
            EXPECT_EQ(host->Calls(), (std::vector<ServiceCall>{{Slot::LookupVar, {VarWord(button.Var)}},
                                                               {Slot::TriggerKeyEvent, {event, 0}}}));
        }
    }
}

// Values whose answer a rounding x87 would flip: just below 1 in magnitude
// (1.0 at 24 bits) and the smallest non-zero magnitudes.
TEST_F(Torvik, ZeroTestsHoldUnderEveryX87Setting)
{
    Start();
    for (const X87Setting& setting : X87Settings) {
        SCOPED_TRACE(setting.Name);
        host->SetVar(105, 4.9e-324);       // NAV: exactly non-zero
        host->SetVar(115, 0.99999999999);  // KTS: truncates to zero
        host->SetVar(123, -0.99999999999); // autothrottle: truncates to zero
        host->ClearRecords();
        {
            X87Scope x87(setting.ControlWord);
            ASSERT_TRUE(ClickRecord(3)) << host->Failure();
            ASSERT_TRUE(ClickRecord(2)) << host->Failure();
            ASSERT_HOST(*host, Update());
            // The module has to leave the control word as it found it, and this can only be seen
            // inside the block, while the scope object still exists.
            ASSERT_EQ(X87ControlWord(), setting.ControlWord);
        }
        // 0.99999999999 in variable 115 must count as zero and send 0x1022D; rounded to 1.0 first,
        // it would truncate to 1 and send 0x1022E. The tiny value in 105 must still count as
        // non-zero, hence 0x1011B.
        EXPECT_EQ(host->KeyEvents(), (std::vector<KeyEvent>{{0x1011B, 0}, {0x1022D, 0}, {0x10144, 1}}));
        // The lamps take the exact test: both values are non-zero.
        EXPECT_EQ(NavLamp().Header.RenderFlags & ImageHiddenFlag, 0u);
        EXPECT_EQ(KtsLamp().Header.RenderFlags & ImageHiddenFlag, 0u);
    }
}

TEST_F(Torvik, KtsButtonEngagesWritesTheIasAndArmsTheAutothrottle)
{
    Start();
    const uint32_t speed = Word(&SpeedDisplay());
    for (const auto& mode : ZeroCases) {
        for (const auto& autothrottle : ZeroCases) {
            SCOPED_TRACE("mode " + std::to_string(mode.Value) + " autothrottle " + std::to_string(autothrottle.Value));
            host->SetVar(115, mode.Value);
            host->SetVar(123, autothrottle.Value);
            Var(116).Value = 85.9; // as last refreshed; the host holds another value
            host->SetVar(116, 300.0);
            ASSERT_HOST(*host, CallText(SpeedDisplay(), 0.0)); // a text the click must replace or keep
            // The text call has fetched 300 from the host into this record, so the stale 85.9 must
            // be put back before the click.
            Var(116).Value = 85.9;
            const std::string before = host->Text(SpeedDisplay());
            host->ClearRecords();
            ASSERT_TRUE(ClickRecord(2)) << host->Failure();

            // The mode is looked up first, and only the engaging path brackets a text change with
            // Begin and End. The autothrottle lookup follows on both paths, and the arm event goes
            // out when that value truncates to zero, even if the click disengages the mode.
            std::vector<ServiceCall> calls = {{Slot::LookupVar, {VarWord(115)}}};
            if (mode.TruncatedZero) {
                calls.push_back({Slot::TriggerKeyEvent, {0x1022D, 0}});
                calls.push_back({Slot::BeginElementChange, {speed}});
                calls.push_back({Slot::EndElementChange, {speed}});
            } else {
                calls.push_back({Slot::TriggerKeyEvent, {0x1022E, 0}});
            }
            calls.push_back({Slot::LookupVar, {VarWord(123)}});
            if (autothrottle.TruncatedZero) calls.push_back({Slot::TriggerKeyEvent, {0x10144, 1}});
            EXPECT_EQ(host->Calls(), calls);
            // The text " 85" shows that the speed came from the module's record, cut from 85.9 and
            // padded to three characters; a fresh read would have shown 300.
            EXPECT_EQ(host->Text(SpeedDisplay()), mode.TruncatedZero ? " 85" : before);
        }
    }
}

TEST_F(Torvik, MachButtonTestsTheAutothrottleAsLastRefreshed)
{
    Start();
    const uint32_t speed = Word(&SpeedDisplay());
    for (const auto& mode : ZeroCases) {
        for (const auto& autothrottle : ZeroCases) {
            SCOPED_TRACE("mode " + std::to_string(mode.Value) + " autothrottle " + std::to_string(autothrottle.Value));
            host->SetVar(117, mode.Value);
            Var(123).Value = autothrottle.Value;
            // The host gets a value with the opposite answer, so a fresh read would flip the arm
            // event.
            host->SetVar(123, autothrottle.TruncatedZero ? 1.0 : 0.0); // the host's newer value is not read
            Var(118).Value = 0.8;
            host->ClearRecords();
            ASSERT_TRUE(ClickRecord(7)) << host->Failure();

            std::vector<ServiceCall> calls = {{Slot::LookupVar, {VarWord(117)}}};
            if (mode.TruncatedZero) {
                calls.push_back({Slot::TriggerKeyEvent, {0x10230, 0}});
                calls.push_back({Slot::BeginElementChange, {speed}});
                calls.push_back({Slot::EndElementChange, {speed}});
            } else {
                calls.push_back({Slot::TriggerKeyEvent, {0x10231, 0}});
            }
            if (autothrottle.TruncatedZero) calls.push_back({Slot::TriggerKeyEvent, {0x10144, 1}});
            EXPECT_EQ(host->Calls(), calls);
            if (mode.TruncatedZero) {
                EXPECT_EQ(host->Text(SpeedDisplay()), "0.80");
            }
        }
    }
}

TEST_F(Torvik, AutothrottleSwitchArmsWhenOffAndAlwaysToggles)
{
    Start();
    for (const auto& c : ZeroCases) {
        SCOPED_TRACE(c.Value);
        host->SetVar(123, c.Value);
        host->ClearRecords();
        ASSERT_TRUE(ClickRecord(9)) << host->Failure();
        // The toggle is sent either way, and the arm event must come before it: 0.5 gives lookup,
        // 0x10144, 0x10145, while 1.0 gives lookup, 0x10145.
        std::vector<ServiceCall> calls = {{Slot::LookupVar, {VarWord(123)}}};
        if (c.TruncatedZero) calls.push_back({Slot::TriggerKeyEvent, {0x10144, 1}});
        calls.push_back({Slot::TriggerKeyEvent, {0x10145, 1}});
        EXPECT_EQ(host->Calls(), calls);
    }
}

TEST_F(Torvik, KnobAndWheelHalvesStepTheirValue)
{
    Start();
    // Only records 13 and 14 differ between the modes; the other rows repeat one event to show
    // that the mode does not reach them.
    const struct {
        int Record;
        uint32_t IasEvent, MachEvent;
    } halves[] = {
        {13, 0x10169, 0x1017D}, {14, 0x10168, 0x1017C}, {15, 0x10158, 0x10158}, {16, 0x10157, 0x10157},
        {17, 0x10167, 0x10167}, {18, 0x10166, 0x10166}, {19, 0x10165, 0x10165}, {20, 0x10164, 0x10164},
    };
    for (int mode = 0; mode < 2; ++mode) {
        for (const auto& half : halves) {
            SCOPED_TRACE("record " + std::to_string(half.Record) + " mode " + std::to_string(mode));
            host->ClearRecords();
            ASSERT_TRUE(ClickRecord(half.Record)) << host->Failure();
            EXPECT_EQ(host->Calls(), (std::vector<ServiceCall>{
                                         {Slot::TriggerKeyEvent, {mode == 0 ? half.IasEvent : half.MachEvent, 0}}}));
        }
        // Start leaves the module in IAS mode, which pass 0 checks; this click turns it to Mach
        // for pass 1.
        ASSERT_TRUE(ClickRecord(10)) << host->Failure(); // IAS/MACH: the speed knob follows the mode
    }
}

TEST_F(Torvik, IasMachButtonSwitchesModeLampAndFormatOverTwoClicks)
{
    Start();
    const uint32_t speed = Word(&SpeedDisplay());
    host->SetVar(118, 0.8);
    host->SetVar(116, 85.9);
    // Notes the flags other than the hidden bit, since the click may change that bit alone.
    const uint32_t otherBits = IasMachLamp().Header.RenderFlags & ~ImageHiddenFlag;

    const struct {
        uint32_t Refreshed;
        bool LampShown;
        const char* Text;
        uint32_t KnobLeft;
    } clicks[] = {{118, true, "0.80", 0x1017D}, {116, false, " 85", 0x10169}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.Text);
        host->ClearRecords();
        ASSERT_TRUE(ClickRecord(10)) << host->Failure();
        // The lookup must come before the text is written, or the display would show the value of
        // an earlier refresh. Each click fetches only the quantity it switches to.
        EXPECT_EQ(host->Calls(), (std::vector<ServiceCall>{{Slot::BeginElementChange, {speed}},
                                                           {Slot::LookupVar, {VarWord(click.Refreshed)}},
                                                           {Slot::TouchElement, {speed}},
                                                           {Slot::EndElementChange, {speed}}}));
        EXPECT_EQ((IasMachLamp().Header.RenderFlags & ImageHiddenFlag) == 0, click.LampShown);
        EXPECT_EQ(IasMachLamp().Header.RenderFlags & ~ImageHiddenFlag, otherBits);
        EXPECT_EQ(host->Text(SpeedDisplay()), click.Text);
        // The text callback now writes the same quantity.
        ASSERT_HOST(*host, CallText(SpeedDisplay(), 0.0));
        EXPECT_EQ(host->Text(SpeedDisplay()), click.Text);
        host->ClearRecords();
        ASSERT_TRUE(ClickRecord(13)) << host->Failure();
        EXPECT_EQ(host->KeyEvents(), (std::vector<KeyEvent>{{click.KnobLeft, 0}}));
    }
}

TEST_F(Torvik, KtsAndMachButtonsWriteTheirOwnQuantityWhateverTheMode)
{
    Start();
    host->SetVar(116, 250.0);
    host->SetVar(118, 0.78);
    // IAS mode: a MACH click shows a Mach number, stale from the last refresh.
    ASSERT_TRUE(ClickRecord(7)) << host->Failure();
    // Variable 118 has not been fetched yet, so the module's copy is still 0 although the host
    // holds 0.78.
    EXPECT_EQ(host->Text(SpeedDisplay()), "0.00");
    EXPECT_NE(IasMachLamp().Header.RenderFlags & ImageHiddenFlag, 0u);
    // The text callback goes by the mode instead. This call also brings 250 into the module's
    // record of variable 116, which the KTS click below then shows.
    ASSERT_HOST(*host, CallText(SpeedDisplay(), 0.0));
    EXPECT_EQ(host->Text(SpeedDisplay()), "250");

    // Mach mode: a KTS click shows the IAS as last refreshed, the lamp stays lit.
    ASSERT_TRUE(ClickRecord(10)) << host->Failure();
    EXPECT_EQ(host->Text(SpeedDisplay()), "0.78");
    ASSERT_TRUE(ClickRecord(2)) << host->Failure();
    EXPECT_EQ(host->Text(SpeedDisplay()), "250");
    EXPECT_EQ(IasMachLamp().Header.RenderFlags & ImageHiddenFlag, 0u);
    ASSERT_HOST(*host, CallText(SpeedDisplay(), 0.0));
    EXPECT_EQ(host->Text(SpeedDisplay()), "0.78");
}

TEST_F(Torvik, SpeedButtonsWriteTheEdgeCasesOfTheirFormats)
{
    Start();
    // The display takes six characters: 999999 and -99999 just fit, while 1000000, -100000 and
    // 1000.00 need seven and become a row of dashes. NaN depends on the format: the integer
    // conversion makes it 0, the Mach format shows dashes.
    const struct {
        int Record;
        uint32_t Var;
        double Value;
        const char* Text;
    } cases[] = {
        {2, 116, 85.9, " 85"},       {2, 116, -0.5, "  0"},        {2, 116, 999999.0, "999999"},
        {2, 116, 1e6, "------"},     {2, 116, -99999.0, "-99999"}, {2, 116, -100000.0, "------"},
        {2, 116, Nan, "  0"},        {7, 118, 0.8, "0.80"},        {7, 118, 1.0, "1.00"},
        {7, 118, 999.994, "999.99"}, {7, 118, 1000.0, "------"},   {7, 118, -0.004, "-0.00"},
        {7, 118, Nan, "------"},     {7, 118, 1e300, "------"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Record) + ": " + std::to_string(c.Value));
        // Written straight into the module's record, because both buttons show the value as last
        // refreshed and do not look it up.
        Var(c.Var).Value = c.Value;
        ASSERT_TRUE(ClickRecord(c.Record)) << host->Failure();
        // The cases share one display without a reset, so "  0" after a row of six dashes also
        // checks that nothing of the longer text remains.
        EXPECT_EQ(host->Text(SpeedDisplay()), c.Text);
    }
}

TEST_F(Torvik, AutopilotSwitchSendsItsEventAndRelightsAtOnce)
{
    Start();
    host->SetVar(103, 0.0);
    ASSERT_HOST(*host, Update()); // dark
    // The host already sees the master on: the displays light during the click.
    host->SetVar(103, 1.0);
    host->ClearRecords();
    ASSERT_TRUE(ClickRecord(21)) << host->Failure();
    // The event goes out before the lookup, so a host that acts on it at once is seen in the same
    // click. One lookup serves all the displays, and each is touched and bracketed only because
    // its colour changes.
    std::vector<ServiceCall> calls = {{Slot::TriggerKeyEvent, {0x1002C, 0}}, {Slot::LookupVar, {VarWord(103)}}};
    for (StringElement* d : Displays()) {
        calls.push_back({Slot::TouchElement, {Word(d)}});
        calls.push_back({Slot::BeginElementChange, {Word(d)}});
        calls.push_back({Slot::EndElementChange, {Word(d)}});
    }
    EXPECT_EQ(host->Calls(), calls);
    for (StringElement* display : Displays())
        EXPECT_EQ(display->TextColour, 0x0000FFFFu);
    host->ClearRecords();
    ASSERT_HOST(*host, Update());
    // Eleven calls make up an update without recolouring; recolouring would add three for each
    // display.
    EXPECT_EQ(host->Calls().size(), 11u) << "the next update finds nothing to recolour";

    // The host has not seen it yet: nothing changes until the update that does.
    host->ClearRecords();
    ASSERT_TRUE(ClickRecord(21)) << host->Failure();
    // The host still holds 1.0 and the displays are already lit, so the click ends after the
    // lookup.
    EXPECT_EQ(host->Calls(),
              (std::vector<ServiceCall>{{Slot::TriggerKeyEvent, {0x1002C, 0}}, {Slot::LookupVar, {VarWord(103)}}}));
    host->SetVar(103, 0.0);
    ASSERT_HOST(*host, Update());
    for (StringElement* display : Displays())
        EXPECT_EQ(display->TextColour, 0u);
}

TEST_F(Torvik, OnlyKtsSeesAnAutothrottleThatWentOffSinceTheLastRefresh)
{
    Start();
    // With both modes on, neither click engages its mode, and the arm event is the only thing the
    // autothrottle value can change.
    host->SetVar(115, 1.0);
    host->SetVar(117, 1.0);
    Var(123).Value = 1.0;   // as last refreshed
    host->SetVar(123, 0.0); // the host's value now
    ASSERT_TRUE(ClickRecord(7)) << host->Failure();
    EXPECT_EQ(host->KeyEvents(), (std::vector<KeyEvent>{{0x10231, 0}}));
    host->ClearRecords();
    ASSERT_TRUE(ClickRecord(2)) << host->Failure();
    // KTS looks variable 123 up, finds 0.0 and adds 0x10144, which MACH left out because it went
    // by the record's 1.0.
    EXPECT_EQ(host->KeyEvents(), (std::vector<KeyEvent>{{0x1022E, 0}, {0x10144, 1}}));
}

TEST_F(Torvik, GsVsAndFdHaveNoBoxOfTheirOwn)
{
    Start();
    // Points on the picture's GS and VS buttons and FD switch lie in no box,
    // except the OFF legend under FD inside the altitude knob's right half.
    int hit = 0;
    // The point (641, 38) shares its column with the altitude knob's right half, whose box starts
    // at y 56, so a box set too high would be hit here.
    for (const auto& [x, y] : {std::pair{147, 25}, std::pair{433, 25}, std::pair{641, 38}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        host->ClearRecords();
        ASSERT_HOST(*host, Click(x, y, &hit));
        EXPECT_EQ(hit, -1);
        EXPECT_TRUE(host->Calls().empty());
    }
}

} // namespace
} // namespace gaugehost
