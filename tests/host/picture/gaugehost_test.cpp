// What gaugehost draws and where its clicks go, checked on the real modules
// through the renderer and the stand-in host.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "picture_checks.h"
#include "torvik_fixture.h"

namespace gaugehost {
namespace {

class TorvikPicture : public Torvik {
protected:
    void SetUp() override
    {
        Torvik::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check Start would run on a host that was not set up.
        if (HasFatalFailure()) return;
        Start();
        for (auto [id, value] : {std::pair{116u, 250.0}, {107u, 275.0}, {120u, -1500.0}, {109u, 24000.0}}) {
            host->SetVar(id, value);
        }
    }

    // One pass of the host: the gauge's update, then its elements' refresh.
    void Step()
    {
        ASSERT_HOST(*host, Update());
        ASSERT_HOST(*host, RefreshElements());
    }

    // Renders the host as it stands and advances nothing, so a variable set since the last Step
    // has not yet been through an update.
    Picture Draw() { return MustRender(renderer, *host); }

    PanelRenderer renderer;
};

TEST_F(TorvikPicture, AnEngagedModeChangesOnlyItsLampsRectangle)
{
    const struct {
        const char* Mode;
        uint32_t Var;
        StaticImageElement& Lamp;
    } cases[] = {
        {"KTS", 115, KtsLamp()}, {"MACH", 117, MachLamp()}, {"NAV", 105, NavLamp()},
        {"HDG", 106, HdgLamp()}, {"APR", 112, AprLamp()},   {"BC", 113, BcLamp()},
        {"ALT", 108, AltLamp()}, {"LVL", 104, LvlLamp()},   {"YAW", 114, YawLamp()},
    };
    // Held at 1 through all the cases, none of which changes variable 103 itself, so the two
    // pictures of a case differ by the mode's variable alone.
    host->SetVar(103, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        host->SetVar(c.Var, 0);
        Step();
        const Picture before = Draw();
        host->SetVar(c.Var, 1);
        Step();
        const Picture after = Draw();
        // Put back without a Step of its own: the next case's first Step takes it up before that
        // case's first picture, so this lamp going out is not counted as a change there.
        host->SetVar(c.Var, 0);

        const PixelRect lamp = BitmapRect(*host, c.Lamp.Header, c.Lamp.Header.BitmapId);
        int changedInside = 0;
        for (int y = 0; y < after.Height(); ++y) {
            for (int x = 0; x < after.Width(); ++x) {
                if (before.At(x, y) == after.At(x, y)) continue;
                // Fatal, so the first stray pixel ends the test instead of reporting thousands.
                ASSERT_TRUE(lamp.Contains(x, y)) << "pixel " << x << "," << y << " changed outside the lamp";
                ++changedInside;
            }
        }
        // A lamp pixel may have the same colour lit and unlit, so a share of the area is enough: a
        // 12 by 8 lamp gives 96 / 4 = 24 and needs at least 25 changed pixels.
        EXPECT_GT(changedInside, lamp.Width * lamp.Height / 4);
        EXPECT_TRUE(ShowsBitmap(*host, after, c.Lamp.Header, c.Lamp.Header.BitmapId));
    }
}

TEST_F(TorvikPicture, DisplaysShowLitTextOnlyWhileTheMasterIsOn)
{
    // The second 1 checks that the text comes back after the master has been off.
    for (double master : {1.0, 0.0, 1.0}) {
        SCOPED_TRACE("master " + std::to_string(master));
        host->SetVar(103, master);
        Step();
        const Picture picture = Draw();
        int litInBoxes = 0;
        for (StringElement* display : Displays()) {
            SCOPED_TRACE(host->Text(*display));
            const int lit = CountLit(picture, TextBox(*display));
            litInBoxes += lit;
            if (master == 0) {
                EXPECT_EQ(lit, 0);
            } else {
                EXPECT_GT(lit, 15);
            }
        }
        // The whole picture's count must equal the sum over the boxes, so one lit pixel elsewhere
        // breaks it. With the master off that sum should be 0, which leaves no lit pixel anywhere.
        EXPECT_EQ(CountLit(picture, picture.Bounds()), litInBoxes) << "lit pixels outside the display boxes";
    }
}

// DrawText with DT_CENTER | DT_VCENTER | DT_SINGLELINE: the digits sit in the
// middle of the box; a trailing space in the text moves them half its width left.
TEST_F(TorvikPicture, DisplayTextIsCentredInItsBox)
{
    host->SetVar(103, 1);
    Step();
    const Picture picture = Draw();
    for (StringElement* display : Displays()) {
        SCOPED_TRACE(host->Text(*display));
        const PixelRect box = TextBox(*display);
        // The extents start inside out: a box at X 10, 40 wide, gives left 50 and right 9. The
        // first lit pixel sets both ends; with none they stay crossed and the assertion after the
        // loops fails.
        int left = box.X + box.Width, right = box.X - 1, top = box.Y + box.Height, bottom = box.Y - 1;
        for (int y = box.Y; y < box.Y + box.Height; ++y) {
            for (int x = box.X; x < box.X + box.Width; ++x) {
                if (!IsLitText(picture.At(x, y))) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        ASSERT_LE(left, right);
        EXPECT_NEAR((left + right) / 2.0, box.X + box.Width / 2.0, 4.0);
        EXPECT_NEAR((top + bottom) / 2.0, box.Y + box.Height / 2.0, 2.5);
        // Both ends count, hence the + 1. The half is rounded down, so a box 15 high asks for
        // digits at least 7 high.
        EXPECT_GE(bottom - top + 1, box.Height / 2) << "digits far smaller than the box";
    }
}

TEST_F(TorvikPicture, SwitchShowsTheImageForItsValue)
{
    const struct {
        const char* Name;
        IconElement& Icon;
        uint32_t Var;
    } cases[] = {{"AUTO THROT", AutothrottleSwitch(), 124}, {"AP ON", AutopilotSwitch(), 103}};
    for (const auto& c : cases) {
        // Going back to 0 checks that the switch returns to its first image as well as leaving it.
        for (int value : {0, 1, 0}) {
            SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(value));
            host->SetVar(c.Var, value);
            Step();
            const Picture picture = Draw();
            const int32_t shown = c.Icon.Header.BitmapId + 3 * value;
            EXPECT_TRUE(ShowsBitmap(*host, picture, c.Icon.Header, shown));
            // The other state's image must not match: for value 1 that is the base id, for value 0
            // the base id plus 3. This also fails if the two images cannot be told apart.
            EXPECT_FALSE(ShowsBitmap(*host, picture, c.Icon.Header, c.Icon.Header.BitmapId + 3 * (1 - value)));
        }
    }
}

TEST(IconBitmapId, PicksTheStateImageThreeIdsApart)
{
    IconElement icon;
    icon.Header.BitmapId = 5888;
    icon.StateCount = 2;
    const struct {
        double Value;
        int32_t Id;
    } cases[] = {{0, 5888}, {1, 5891}, {0.99, 5888}, {1.5, 5891}, {7, 5891}, {-1, 5888}, {NAN, 5888}, {1e300, 5891}};
    for (const auto& c : cases)
        EXPECT_EQ(IconBitmapId(icon, c.Value), c.Id) << c.Value;
    icon.StateCount = 4;
    // 5888 + 3 * 3 = 5897; the upper limit follows StateCount, since with two states the same
    // value would stop at 5891.
    EXPECT_EQ(IconBitmapId(icon, 3), 5897);
}

TEST_F(TorvikPicture, BoxesOutlineEveryChildMouseBoxAndNothingElse)
{
    // Both pictures are drawn after this one Step, so the mouse box option is the only difference
    // between them.
    Step();
    const Picture plain = Draw();
    PanelRenderer boxed({.MouseBoxes = true});
    const Picture picture = MustRender(boxed, *host);
    std::vector<PixelRect> boxes;
    for (const MouseRect* rect = host->RegisteredMouseTable(); rect->RectKind != MouseTableEnd; ++rect) {
        if (rect->RectKind == MouseChild) boxes.push_back({rect->BoxX, rect->BoxY, rect->BoxWidth, rect->BoxHeight});
    }
    // Pins the count, so that a table read as empty or cut short cannot pass with too few
    // outlines.
    ASSERT_EQ(boxes.size(), 20u);
    const auto onOutline = [&](int x, int y) {
        for (const PixelRect& box : boxes) {
            const bool inside = box.Contains(x, y);
            // The last column is X + Width - 1: a box at 10, 5 wide, ends at 14. This test alone
            // holds along a whole row or column of the picture, so it counts only together with
            // inside.
            const bool edge = x == box.X || y == box.Y || x == box.X + box.Width - 1 || y == box.Y + box.Height - 1;
            if (inside && edge) return true;
        }
        return false;
    };
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (onOutline(x, y)) {
                ASSERT_EQ(picture.At(x, y), MouseBoxColour) << x << "," << y;
            } else {
                ASSERT_EQ(picture.At(x, y), plain.At(x, y)) << x << "," << y;
            }
        }
    }
}

// Each child box's centre belongs to that box: the click reaches the record's
// own handler, which tells the simulator something.
TEST_F(Torvik, AClickAtEachChildBoxCentreReachesItsOwnHandler)
{
    Start();
    std::set<ClickRoutine> handlers;
    int childBoxes = 0;
    for (int i = 0; host->RegisteredMouseTable()[i].RectKind != MouseTableEnd; ++i) {
        const MouseRect& rect = host->RegisteredMouseTable()[i];
        if (rect.RectKind != MouseChild) continue;
        SCOPED_TRACE("mouse record " + std::to_string(i + 1));
        ++childBoxes;
        ASSERT_NE(rect.ClickHandler, nullptr);
        EXPECT_TRUE(handlers.insert(rect.ClickHandler).second) << "shares its handler with another box";
        // Drops what earlier clicks recorded, so the check below sees this click's effects alone.
        host->ClearRecords();
        int hit = -1;
        ASSERT_HOST(*host, Click(rect.BoxX + rect.BoxWidth / 2, rect.BoxY + rect.BoxHeight / 2, &hit));
        // The hit is the index in the whole table, records of other kinds included, whereas the
        // trace message counts from 1.
        EXPECT_EQ(hit, i);
        EXPECT_FALSE(host->KeyEvents().empty() && host->Calls().empty()) << "the handler did nothing";
    }
    EXPECT_EQ(childBoxes, 20);
}

TEST(SelvaneClicks, AClickAtEachChildBoxCentreSendsItsOwnKeyEvent)
{
    auto host = LoadGauge("selvane.gau");
    ASSERT_NE(host, nullptr);
    ASSERT_HOST(*host, Install(0));
    std::set<uint32_t> events;
    for (int i = 0; host->RegisteredMouseTable()[i].RectKind != MouseTableEnd; ++i) {
        const MouseRect& rect = host->RegisteredMouseTable()[i];
        if (rect.RectKind != MouseChild) continue;
        SCOPED_TRACE("mouse record " + std::to_string(i + 1));
        EXPECT_TRUE(events.insert(rect.KeyEventId).second);
        host->ClearRecords();
        int hit = -1;
        ASSERT_HOST(*host, Click(rect.BoxX + rect.BoxWidth / 2, rect.BoxY + rect.BoxHeight / 2, &hit));
        EXPECT_EQ(hit, i);
        // Exactly one event, with the record's own id and the value 0; a second event or another
        // value fails.
        EXPECT_EQ(host->KeyEvents(), (std::vector<KeyEvent>{{rect.KeyEventId, 0}}));
    }
    EXPECT_EQ(events.size(), 2u);
}

TEST(SelvanePicture, CourseIsCentredAndYellowOnItsGround)
{
    auto host = LoadGauge("selvane.gau");
    ASSERT_NE(host, nullptr);
    ASSERT_HOST(*host, Install(0));
    ASSERT_HOST(*host, Initialize());
    PanelRenderer renderer;
    const Picture blank = MustRender(renderer, *host);
    EXPECT_EQ(CountLit(blank, blank.Bounds()), 0) << "text before any update";
    EXPECT_TRUE(ShowsBitmap(*host, blank, host->Root().Header, host->Root().Header.BitmapId));

    host->SetVar(45, 127);
    ASSERT_HOST(*host, Update());
    ASSERT_HOST(*host, RefreshElements());
    const Picture picture = MustRender(renderer, *host);
    // Fatal, because the loops below read pixels by these fixed sizes.
    ASSERT_EQ(picture.Width(), 50);
    ASSERT_EQ(picture.Height(), 20);
    int left = 50, right = -1;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 50; ++x) {
            if (IsLitText(picture.At(x, y))) left = std::min(left, x), right = std::max(right, x);
        }
    }
    ASSERT_LE(left, right);
    // Text from column 10 to 39 has its middle at 24.5, which passes; the division by 2.0 keeps
    // the half.
    EXPECT_NEAR((left + right) / 2.0, 25.0, 1.5);
    EXPECT_GT(right - left, 20) << "three Courier digits span most of the box";
}

TEST(PanelRendererErrors, AMissingFontIsAnErrorNotACrash)
{
    auto host = LoadGauge("selvane.gau");
    ASSERT_NE(host, nullptr);
    ASSERT_HOST(*host, Install(0));
    host->SetVar(45, 1);
    ASSERT_HOST(*host, RefreshElements());
    PanelRenderer renderer({.Fonts = {"/nonexistent-fonts"}});
    std::string error;
    // The failure comes back as an empty result with a message, which must name the full path of
    // the font file that was looked for.
    EXPECT_FALSE(renderer.Render(*host, error).has_value());
    EXPECT_NE(error.find("/nonexistent-fonts/LiberationMono-Regular.ttf"), std::string::npos) << error;
}

} // namespace
} // namespace gaugehost
