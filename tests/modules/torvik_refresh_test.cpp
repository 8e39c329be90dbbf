/*
 * Drives a gauge module through a test host and checks the service calls it makes, the texts and
 * colours of its displays, its lamp flags and its callback results. Apart from the first, the
 * tests begin with Start, then set host variables, run an entry such as Update or a text or icon
 * callback, and compare what the host recorded or what the elements now hold. The module remembers
 * the master's last state and the speed mode between calls, so the order of table rows and clicks
 * matters.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "torvik_fixture.h"
#include "x87_control.h"

namespace gaugehost {
namespace {

// What NaN gives depends on the path under test: it counts as "not 1.0" when initializing, as off
// for the master and the lamps, as "000" on the heading display and as dashes in Mach mode.
const double Nan = std::numeric_limits<double>::quiet_NaN();

TEST_F(Torvik, InitializeInitializesThirteenVariablesThenArmsTheAutothrottle)
{
    ASSERT_HOST(*host, Install(0));
    // Of these values 1.0 alone holds the key event back. 0.7 and NaN both arm, so the module
    // tests for "differs from 1.0", not for zero.
    for (const auto& [value, arms] : {std::pair{0.7, true}, std::pair{Nan, true}, std::pair{1.0, false}}) {
        SCOPED_TRACE(value);
        host->SetVar(123, value);
        // Drops the calls of Install and of the previous pass, so that the list below holds those
        // of one Initialize.
        host->ClearRecords();
        ASSERT_HOST(*host, Initialize());
        std::vector<ServiceCall> calls = {{Slot::InitializeElementList, {Word(&host->Root())}}};
        // The comparison is ordered, so this is the sequence the module must keep, with 123 last
        // and its lookup straight after it.
        for (uint32_t id : {108u, 105u, 106u, 112u, 115u, 117u, 113u, 116u, 118u, 107u, 120u, 103u, 123u}) {
            calls.push_back({Slot::InitializeVar, {VarWord(id)}});
        }
        calls.push_back({Slot::LookupVar, {VarWord(123)}});
        if (arms) calls.push_back({Slot::TriggerKeyEvent, {0x10144, 1}});
        EXPECT_EQ(host->Calls(), calls);
    }
}

TEST_F(Torvik, UpdateRecoloursOnlyWhenTheMasterChanges)
{
    Start();
    const uint32_t root = Word(&host->Root());
    std::vector<ServiceCall> lookups;
    // Ten lookups in the order Update makes them. The master, 103, must come first because any
    // recolouring happens before the other nine.
    for (uint32_t id : {103u, 105u, 115u, 106u, 112u, 113u, 117u, 108u, 104u, 114u}) {
        lookups.push_back({Slot::LookupVar, {VarWord(id)}});
    }
    // Twelve calls, a touch, begin and end for each of the four displays. They are built at call
    // time, in the order the module visits the displays.
    const auto recolour = [&] {
        std::vector<ServiceCall> calls;
        for (StringElement* d : {&SpeedDisplay(), &AltitudeDisplay(), &HeadingDisplay(), &VerticalSpeedDisplay()}) {
            calls.push_back({Slot::TouchElement, {Word(d)}});
            calls.push_back({Slot::BeginElementChange, {Word(d)}});
            calls.push_back({Slot::EndElementChange, {Word(d)}});
        }
        return calls;
    };
    const struct {
        double Master;
        bool Recolours;
        uint32_t Colour;
    } updates[] = {
        {1.0, false, 0x0000FFFF}, // lit at load: nothing to do
        {0.0, true, 0},           {-0.0, false, 0},          {Nan, false, 0}, {0.3, true, 0x0000FFFF},
        {0.3, false, 0x0000FFFF}, {-2.0, false, 0x0000FFFF}, {0.0, true, 0},
    };
    // Each row starts from the state the row before it left. After 0.0 has darkened the displays,
    // -0.0 and NaN still count as off and change nothing; 0.3 lights them, and -2.0 stays lit
    // because any nonzero number counts as on.
    for (const auto& u : updates) {
        SCOPED_TRACE(u.Master);
        host->SetVar(103, u.Master);
        host->ClearRecords();
        ASSERT_HOST(*host, Update());
        // Expected order: the element list update, the master lookup, the recolouring if there is
        // one, then the remaining nine lookups.
        std::vector<ServiceCall> calls = {{Slot::UpdateElementList, {root}}, lookups[0]};
        if (u.Recolours) {
            const auto r = recolour();
            calls.insert(calls.end(), r.begin(), r.end());
        }
        calls.insert(calls.end(), lookups.begin() + 1, lookups.end());
        EXPECT_EQ(host->Calls(), calls);
        for (StringElement* d : Displays())
            EXPECT_EQ(d->TextColour, u.Colour);
        EXPECT_TRUE(host->KeyEvents().empty());
    }
}

TEST_F(Torvik, FirstUpdateWithTheMasterOffDarkensTheDisplays)
{
    Start();
    // The displays are lit after Start although nothing has set 103, so the first Update has a
    // change to make.
    for (StringElement* d : Displays())
        EXPECT_EQ(d->TextColour, 0x0000FFFFu);
    ASSERT_HOST(*host, Update());
    for (StringElement* d : Displays())
        EXPECT_EQ(d->TextColour, 0u);
}

TEST_F(Torvik, LampsFollowTheirModesByTheExactTest)
{
    Start();
    // The lamps are held by reference, so each check reads the flags as the last Update left them.
    const struct {
        uint32_t Var;
        StaticImageElement& Lamp;
    } lamps[] = {{105, NavLamp()},  {115, KtsLamp()}, {106, HdgLamp()}, {112, AprLamp()}, {113, BcLamp()},
                 {117, MachLamp()}, {108, AltLamp()}, {104, LvlLamp()}, {114, YawLamp()}};
    // Before the first update every lamp is hidden, even for an engaged mode.
    for (const auto& l : lamps)
        host->SetVar(l.Var, 1.0);
    for (const auto& l : lamps)
        EXPECT_EQ(l.Lamp.Header.RenderFlags, 0x40000006u);

    const struct {
        double Value;
        bool Shown;
    } cases[] = {{1.0, true}, {0.0, false}, {0.5, true}, {-0.0, false}, {Nan, false}, {-1e-300, true}};
    // Any nonzero number shows a lamp, whatever its sign or size. -1e-300 would become zero if
    // narrowed to a float, so it also shows that the test is made on the full double.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        for (const auto& l : lamps)
            host->SetVar(l.Var, c.Value);
        ASSERT_HOST(*host, Update());
        for (const auto& l : lamps)
            EXPECT_EQ(l.Lamp.Header.RenderFlags, c.Shown ? 0x00000006u : 0x40000006u);
        EXPECT_EQ(IasMachLamp().Header.RenderFlags, 0x40000006u) << "follows the IAS/MACH button only";
    }
    // Each lamp follows its own variable.
    for (const auto& l : lamps)
        host->SetVar(l.Var, 0.0);
    for (const auto& lit : lamps) {
        host->SetVar(lit.Var, 1.0);
        ASSERT_HOST(*host, Update());
        for (const auto& l : lamps) {
            // The lamps are compared by address: the hidden bit must be clear on the lit lamp and
            // set on the eight others.
            EXPECT_EQ((l.Lamp.Header.RenderFlags & ImageHiddenFlag) == 0, &l.Lamp == &lit.Lamp) << l.Var;
        }
        // Back to zero before the next pass, or two lamps would be lit at once.
        host->SetVar(lit.Var, 0.0);
    }
}

TEST_F(Torvik, LampUpdatesChangeOnlyTheHiddenBit)
{
    Start();
    // Other bits the host may have set stay as they are.
    NavLamp().Header.RenderFlags = 0x40000006 | 0x00010000;
    // The flags go from 0x40010006 to 0x00010006 and back. Storing a fixed 0x00000006 or
    // 0x40000006 instead of changing one bit would lose 0x00010000.
    host->SetVar(105, 1.0);
    ASSERT_HOST(*host, Update());
    EXPECT_EQ(NavLamp().Header.RenderFlags, 0x00010006u);
    host->SetVar(105, 0.0);
    ASSERT_HOST(*host, Update());
    EXPECT_EQ(NavLamp().Header.RenderFlags, 0x40010006u);
}

TEST_F(Torvik, SwitchIconsShowTheirVariables)
{
    Start();
    // AUTO THROT: whatever the host put into its bound variable; no service call.
    AutothrottleSwitch().BoundVar.Value = 1.0;
    // No case here expects -1, so a callback that left the result unwritten would show up.
    double value = -1;
    ASSERT_HOST(*host, CallIcon(AutothrottleSwitch(), &value));
    EXPECT_EQ(value, 1.0);
    // Nothing clears the records in this test before this point, so Start must leave none behind
    // either.
    EXPECT_TRUE(host->Calls().empty());

    // AP ON: looks up the master and leaves it in its own bound variable.
    for (double master : {0.0, 1.0, 0.25}) {
        host->SetVar(103, master);
        host->ClearRecords();
        // 0.25 must come back as 0.25: the icon passes the value on and does not reduce it to on
        // or off.
        ASSERT_HOST(*host, CallIcon(AutopilotSwitch(), &value));
        EXPECT_EQ(value, master);
        EXPECT_EQ(AutopilotSwitch().BoundVar.Value, master);
        EXPECT_EQ(host->Calls(), (std::vector<ServiceCall>{{Slot::LookupVar, {VarWord(103)}}}));
    }
    // Through the host's own walk, the bound variable 124 reaches the icon.
    host->SetVar(124, 1.0);
    ASSERT_HOST(*host, RefreshElements());
    EXPECT_EQ(host->IconValue(AutothrottleSwitch()), 1.0);
}

// The same texts under every precision and rounding the host may have set,
// with the control word handed back as it was.
TEST_F(Torvik, DisplayTextsFitTheirCharacterCountsUnderEveryX87Setting)
{
    Start();
    const double inf = std::numeric_limits<double>::infinity();
    // The integer displays cut toward zero, so 7.9 gives 7 and -0.5 gives 0 without a sign.
    // Heading pads to three places with zeros, vertical speed to five with spaces, and speed to
    // three with spaces but may grow to six. A text too long for its display becomes dashes: -9999
    // fills five places, while -10000 needs six.
    const struct {
        StringElement& Display;
        uint32_t Var;
        double Value;
        const char* Text;
    } integers[] = {
        {HeadingDisplay(), 107, 7.9, "007"},
        {HeadingDisplay(), 107, -3.7, "-03"},
        {HeadingDisplay(), 107, -0.5, "000"},
        {HeadingDisplay(), 107, 359.0, "359"},
        {HeadingDisplay(), 107, 1000.0, "---"},
        {HeadingDisplay(), 107, -10.0, "-10"},
        {HeadingDisplay(), 107, -100.0, "---"},
        {HeadingDisplay(), 107, Nan, "000"},
        {HeadingDisplay(), 107, -2147483648.0, "---"},
        {VerticalSpeedDisplay(), 120, -1500.7, "-1500"},
        {VerticalSpeedDisplay(), 120, 700.0, "  700"},
        {VerticalSpeedDisplay(), 120, 0.0, "    0"},
        {VerticalSpeedDisplay(), 120, 99999.0, "99999"},
        {VerticalSpeedDisplay(), 120, -9999.9, "-9999"},
        {VerticalSpeedDisplay(), 120, -10000.0, "-----"},
        {AltitudeDisplay(), 109, 35000.0, "35000"},
        {AltitudeDisplay(), 109, 123456.0, "-----"},
        {AltitudeDisplay(), 109, 2147483648.0, "-----"},
        {AltitudeDisplay(), 109, -1e300, "-----"},
        {SpeedDisplay(), 116, 99.9, " 99"},
        {SpeedDisplay(), 116, 250.0, "250"},
        {SpeedDisplay(), 116, -0.5, "  0"},
        {SpeedDisplay(), 116, -99999.0, "-99999"},
        {SpeedDisplay(), 116, 1e6, "------"},
        {SpeedDisplay(), 116, 2147483647.0, "------"},
    };
    // As the platform's C runtime prints "%3.2f": the exact value rounded,
    // ties away from zero; what does not fit six places shows dashes.
    const std::pair<double, const char*> machs[] = {
        {0.8, "0.80"},      {1.0, "1.00"},       {0.785, "0.79"},    {0.125, "0.13"},     {0.625, "0.63"},
        {-0.125, "-0.13"},  {0.025, "0.03"},     {2.675, "2.67"},    {1.005, "1.00"},     {0.285, "0.28"},
        {-0.001, "-0.00"},  {-0.0, "-0.00"},     {99.995, "100.00"}, {999.994, "999.99"}, {999.995, "------"},
        {-99.99, "-99.99"}, {-99.995, "------"}, {4.9e-324, "0.00"}, {Nan, "------"},     {-inf, "------"},
    };
    for (const X87Setting& setting : X87Settings) {
        SCOPED_TRACE(setting.Name);
        for (const auto& c : integers) {
            SCOPED_TRACE(std::to_string(c.Var) + ": " + std::to_string(c.Value));
            host->SetVar(c.Var, c.Value);
            host->ClearRecords();
            {
                // The setting lasts for this block alone, so the text comparison below runs under
                // the restored control word. A failed ASSERT returns early, and the destructor
                // still restores it.
                X87Scope x87(setting.ControlWord);
                ASSERT_HOST(*host, CallText(c.Display, 0.0));
                // Must stay inside the block: once the scope has ended, the saved word is back and
                // a change made by the module would go unseen.
                ASSERT_EQ(X87ControlWord(), setting.ControlWord);
            }
            EXPECT_EQ(host->Text(c.Display), c.Text);
            EXPECT_EQ(host->Calls(), (std::vector<ServiceCall>{{Slot::LookupVar, {VarWord(c.Var)}}}));
        }

        // The speed display now reads 118 instead of 116 and prints two decimals.
        ASSERT_TRUE(ClickRecord(10)) << host->Failure(); // Mach mode
        // The length is judged after rounding: 99.995 becomes "100.00" and fills the six places,
        // while -99.995 would become "-100.00", seven characters, and shows dashes.
        for (const auto& [mach, text] : machs) {
            SCOPED_TRACE(mach);
            host->SetVar(118, mach);
            {
                X87Scope x87(setting.ControlWord);
                ASSERT_HOST(*host, CallText(SpeedDisplay(), 0.0));
                ASSERT_EQ(X87ControlWord(), setting.ControlWord);
            }
            EXPECT_EQ(host->Text(SpeedDisplay()), text);
        }
        // The click toggles the mode. Without this one, the speed rows of the next setting would
        // run in Mach mode and look up the wrong variable.
        ASSERT_TRUE(ClickRecord(10)) << host->Failure(); // back to IAS
    }
}

TEST_F(Torvik, TextCallbacksReturnExactlyWhatTheyReceived)
{
    Start();
    for (StringElement* d : Displays()) {
        for (double value : {0.0, -0.0, 1.5, -1e300, PayloadNan(), std::numeric_limits<double>::infinity()}) {
            double result = 0;
            ASSERT_HOST(*host, CallText(*d, value, &result));
            // Compares bits, since == would take -0.0 for 0.0 and would fail for a NaN even when
            // its payload came back intact.
            EXPECT_TRUE(SameBits(result, value)) << value;
        }
    }
}

TEST_F(Torvik, StateSurvivesKillAndANewInstall)
{
    Start();
    host->SetVar(103, 0.0);
    host->SetVar(106, 1.0);
    // Darkens the displays and lights the heading lamp, which gives the checks after the reinstall
    // something that differs from the state at load.
    ASSERT_HOST(*host, Update());
    ASSERT_TRUE(ClickRecord(10)) << host->Failure(); // Mach mode, lamp lit
    ASSERT_HOST(*host, Kill());
    ASSERT_HOST(*host, Install(0));
    ASSERT_HOST(*host, Initialize());

    EXPECT_EQ(IasMachLamp().Header.RenderFlags & ImageHiddenFlag, 0u);
    EXPECT_EQ(HdgLamp().Header.RenderFlags & ImageHiddenFlag, 0u);
    for (StringElement* d : Displays())
        EXPECT_EQ(d->TextColour, 0u);
    // No click follows the new install, so a two-decimal text from 118 shows that Mach mode itself
    // was kept, not just its lamp.
    host->SetVar(118, 0.82);
    ASSERT_HOST(*host, CallText(SpeedDisplay(), 0.0));
    EXPECT_EQ(host->Text(SpeedDisplay()), "0.82");
    // Still dark, so the first update after the new install recolours nothing.
    host->ClearRecords();
    ASSERT_HOST(*host, Update());
    // One element list update and ten lookups. A recolouring would add twelve calls and make it
    // 23.
    EXPECT_EQ(host->Calls().size(), 11u);
}

} // namespace
} // namespace gaugehost
