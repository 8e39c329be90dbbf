/*
 * Loads the gauge module selvane.gau into a test host and checks it from outside: its import
 * table, the records in its image, the services it calls and the text it shows. The fixture gives
 * each test a fresh host. Tests that run the module or read its mouse table call Install first,
 * while the import and element tests read the image just as it was loaded. The course test takes
 * its expected text from the running system's own formatter, so the answer for a negative course
 * follows the machine it runs on.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gauge_fixture.h"
#include "system_formatter.h"

namespace gaugehost {
namespace {

class Selvane : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test goes on to
        // use a null host.
        host = LoadGauge("selvane.gau");
        ASSERT_NE(host, nullptr);
    }

    // at(0) throws when the root has no child, so a missing display fails the test instead of
    // reading past the list.
    StringElement& Display() const { return *As<StringElement>(host->Children().at(0)); }

    std::unique_ptr<PanelHost> host;
};

TEST_F(Selvane, ImportsOnlyWsprintf)
{
    ASSERT_EQ(host->Image().Imports().size(), 1u);
    EXPECT_EQ(host->Image().Imports()[0].Dll, "USER32.dll");
    EXPECT_EQ(host->Image().Imports()[0].Name, "wsprintfA");
}

TEST_F(Selvane, ElementsReadInPlace)
{
    EXPECT_STREQ(host->Gauge().GaugeName, "selvane");
    const StaticImageElement& ground = host->Root();
    EXPECT_EQ(ground.Header.ElementKind, StaticImageKind);
    EXPECT_EQ(ground.Header.BitmapId, 4096);
    EXPECT_EQ(ground.Header.PosX, 0);
    EXPECT_EQ(ground.Header.PosY, 0);
    EXPECT_EQ(ground.Header.OwnerGauge, &host->Gauge());
    EXPECT_EQ(ground.Header.Failures, nullptr);
    EXPECT_EQ(ground.Header.RenderFlags, 1u);
    EXPECT_EQ(ground.LoadedImage, nullptr);
    ASSERT_EQ(host->Children().size(), 1u);

    const StringElement& text = Display();
    EXPECT_EQ(text.Header.ElementKind, StringKind);
    EXPECT_EQ(text.Header.BitmapId, -1);
    EXPECT_EQ(text.Header.PosX, 0);
    EXPECT_EQ(text.Header.PosY, 0);
    EXPECT_EQ(text.Header.OwnerGauge, &host->Gauge());
    EXPECT_EQ(text.Header.Children, nullptr);
    EXPECT_EQ(text.Header.RenderFlags, 6u);
    ASSERT_NE(text.Header.Failures, nullptr);
    EXPECT_EQ(text.Header.Failures[0].FailureId, 1u);
    EXPECT_EQ(text.Header.Failures[0].FailureMode, 3u);
    // OR-ing the two words checks the closing record in one step: the result is zero only when
    // both are.
    EXPECT_EQ(text.Header.Failures[1].FailureId | text.Header.Failures[1].FailureMode, 0u);
    EXPECT_EQ(text.BoundVars[0].VarId, 45u);
    EXPECT_EQ(text.BoundVars[1].VarId, 0u);
    EXPECT_EQ(text.BoundVars[2].VarId, 0u);
    EXPECT_EQ(text.TextBuffer, nullptr);
    EXPECT_EQ(text.BoxWidth, 50u);
    EXPECT_EQ(text.BoxHeight, 20u);
    EXPECT_EQ(text.TextColour, 0x0000FFFFu);
    EXPECT_EQ(text.SecondColour, 0u);
    EXPECT_EQ(text.ThirdColour, 0x005C5C5Cu);
    // The name is compared over the whole field: 11 characters and 21 zeros make 32, so stray
    // bytes behind the name fail too.
    EXPECT_EQ(std::string(text.FontFace, FontFaceBytes), std::string("Courier New") + std::string(21, '\0'));
    EXPECT_EQ(text.FontWeight, 400u);
    EXPECT_EQ(text.FontCharset, 1u);
    EXPECT_EQ(text.TextLayout, 0x25u);
    EXPECT_EQ(text.CharCount, 3u);
}

TEST_F(Selvane, MouseTableReadInPlace)
{
    ASSERT_HOST(*host, Install(0));
    const MouseRect* table = host->RegisteredMouseTable();
    ASSERT_NE(table, nullptr);
    struct Row {
        uint32_t Kind;
        int32_t X, Y, W, H, Cursor;
        uint32_t Help, Flags, Event;
    };
    // The two boxes that carry a key event split the 50 pixel width in half: x 0 to 24 and x 25 to
    // 49.
    const Row expected[] = {
        {1, 0, 0, 0, 0, -1, 0, 0, 0},
        {1, 0, 0, 50, 20, -1, 0xA42E, 0, 0},
        {2, 0, 0, 25, 20, 2, 0, 0x20200000, 0x1007E},
        {2, 25, 0, 25, 20, 1, 0, 0x20200000, 0x1007F},
        {3, 0, 0, 0, 0, -1, 0, 0, 0},
        {3, 0, 0, 0, 0, -1, 0, 0, 0},
        {0, 0, 0, 0, 0, -1, 0, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("mouse record " + std::to_string(i + 1));
        const MouseRect& rect = table[i];
        const Row& row = expected[i];
        EXPECT_EQ(rect.RectKind, row.Kind);
        EXPECT_EQ(rect.BoxX, row.X);
        EXPECT_EQ(rect.BoxY, row.Y);
        EXPECT_EQ(rect.BoxWidth, row.W);
        EXPECT_EQ(rect.BoxHeight, row.H);
        EXPECT_EQ(rect.CursorCode, row.Cursor);
        EXPECT_EQ(rect.HelpId, row.Help);
        EXPECT_EQ(rect.ClickFlags, row.Flags);
        EXPECT_EQ(rect.KeyEventId, row.Event);
        // With no handler in the module, a click is answered from the record's own KeyEventId, as
        // the click test below shows.
        EXPECT_EQ(rect.ClickHandler, nullptr);
        EXPECT_EQ(rect.HostWord28, 0u);
    }
}

TEST_F(Selvane, InitializeAndUpdateAddNothing)
{
    const uint32_t root = Word(&host->Root());
    ASSERT_HOST(*host, Install(0));
    // Drops what Install recorded, so the list below holds only the calls of Initialize and
    // Update.
    host->ClearRecords();
    ASSERT_HOST(*host, Initialize());
    ASSERT_HOST(*host, Update());
    EXPECT_EQ(host->Calls(),
              (std::vector<ServiceCall>{{Slot::InitializeElementList, {root}}, {Slot::UpdateElementList, {root}}}));
}

// The module's promise: the system formatter's text of the truncated course
// when it fits the three characters, a row of dashes when it does not, never
// a byte past the buffer (the host's guard bytes check that). How a negative
// course comes out ("-05" or "-005" for -5) is the system's to say.
TEST_F(Selvane, CourseTextFitsItsThreeCharacters)
{
    ASSERT_HOST(*host, Install(0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    constexpr int32_t max = std::numeric_limits<int32_t>::max(), min = std::numeric_limits<int32_t>::min();
    // Formatted is the value cut toward zero and held to the 32-bit range: -9.5 gives -9, 1e300
    // gives the largest int, and NaN gives 0.
    const struct {
        double Value;
        int32_t Formatted; // what the module hands the formatter
        const char* Text;  // what every Windows shows, or null: the system's text
    } cases[] = {
        {0.0, 0, "000"},
        {7.9, 7, "007"},
        {45.0, 45, "045"},
        {359.99, 359, "359"},
        {-0.5, 0, "000"},
        {-0.0, 0, "000"},
        {nan, 0, "000"},
        {999.0, 999, "999"},
        {999.99, 999, "999"},
        {4.9e-324, 0, "000"},
        {0.999999, 0, "000"},
        // Longer than three characters: never a cut, different number.
        {1000.0, 1000, "---"},
        {1e300, max, "---"},
        {inf, max, "---"},
        {2147483647.0, max, "---"},
        {-100.0, -100, "---"},
        {-1e300, min, "---"},
        {-inf, min, "---"},
        {-2147483648.0, min, "---"},
        // Negative courses that may fit, depending on the system.
        {-5.0, -5, nullptr},
        {-1.0, -1, nullptr},
        {-9.5, -9, nullptr},
        {-55.0, -55, nullptr},
        {-99.0, -99, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        // Measures the system's text instead of assuming it. For -5, "-05" has three characters
        // and must be shown as it is, while "-005" has four and must become dashes.
        const std::string system = SystemWsprintf("%.3d", c.Formatted);
        const std::string promised = system.size() <= Display().CharCount ? system : "---";
        if (c.Text != nullptr) {
            EXPECT_EQ(promised, c.Text) << "the system formats " << c.Formatted << " as " << system;
        }
        double result = 0;
        ASSERT_HOST(*host, CallText(Display(), c.Value, &result));
        EXPECT_EQ(host->Text(Display()), promised);
        // Compares bits, because == takes -0.0 for 0.0 and fails on a NaN that came back
        // unchanged.
        EXPECT_TRUE(SameBits(result, c.Value));
    }
    double result = 0;
    ASSERT_HOST(*host, CallText(Display(), PayloadNan(), &result));
    EXPECT_TRUE(SameBits(result, PayloadNan()));
}

TEST_F(Selvane, HostUpdateWalkShowsVariable45)
{
    ASSERT_HOST(*host, Install(0));
    // 271.6 must come out as 271; rounding to nearest would give 272.
    host->SetVar(45, 271.6);
    ASSERT_HOST(*host, RefreshElements());
    EXPECT_EQ(host->Text(Display()), "271");
}

TEST_F(Selvane, ClicksOnEitherHalfSendTheirKeyEvents)
{
    ASSERT_HOST(*host, Install(0));
    // The points sit on the edges: x 24 is the last column of the left half and 25 the first of
    // the right, while x 50 and y 20 lie just outside the box and must send nothing.
    const struct {
        int X, Y;
        std::vector<KeyEvent> Events;
    } cases[] = {
        {0, 0, {{0x1007E, 0}}},
        {24, 19, {{0x1007E, 0}}},
        {25, 0, {{0x1007F, 0}}},
        {49, 19, {{0x1007F, 0}}},
        {50, 10, {}},
        {10, 20, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        host->ClearRecords();
        ASSERT_HOST(*host, Click(c.X, c.Y));
        EXPECT_EQ(host->KeyEvents(), c.Events);
        EXPECT_TRUE(host->Calls().empty());
    }
}

} // namespace
} // namespace gaugehost
