// A panel.cfg's window in the stand-in host: the test panel's gauges in
// place and at their sizes, on shared variables, each with its own state;
// clicks in window pixels reaching the gauge under them; gauges that cannot
// be shown boxed and reported, never stopping the rest.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "era_panel.h"
#include "gauge_fixture.h"
#include "host/panel_window/gauges_folder.h"
#include "host/panel_window/window_picture.h"
#include "host/resources/bmp_file.h"
#include "picture_checks.h"

namespace gaugehost {
namespace {

const std::string PanelFolder = std::string(PANEL_FIXTURE_DIR) + "/Aircraft/Fixture/Panel";
const std::string PanelFile = PanelFolder + "/panel.cfg";

// Mouse records counted from 1, as the tables list them.
constexpr int HdgButtonRecord = 4;
// RecordCentre takes one off to index the registered table, and WindowClick reports records from
// 0, so both sides of the count meet in the click test.
constexpr int CourseLeftRecord = 3, CourseRightRecord = 4; // after the two open regions
constexpr uint32_t HdgEngage = 0x1010F;
constexpr uint32_t CourseDown = 0x1007E, CourseUp = 0x1007F;

// ADD_FAILURE is used because a fatal assertion needs a function returning void. After a failed
// read the caller goes on with an empty panel, so it has to check the number of windows before it
// uses one.
PanelConfig MustRead(const std::string& path)
{
    std::string error;
    std::optional<PanelConfig> config = ReadPanelConfig(path, error);
    if (!config) ADD_FAILURE() << error;
    return config.value_or(PanelConfig{});
}

// Gives each test the panel's first visible window with its gauges loaded, a few variables set and
// one update done. Tests then change variables, update and draw, or click and read what the gauges
// recorded.
class FixturePanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before FirstVisible() is dereferenced: a panel that could not be read has no
        // windows. A fatal failure in SetUp also keeps the test's body from running.
        ASSERT_EQ(config.Windows.size(), 2u);
        window = std::make_unique<PanelWindowHost>(config, *config.FirstVisible(), GAUGE_DIST_DIR);
        // The tests index gauges 0 to 4 without checking again, so this count is what keeps
        // Gauge() within range.
        ASSERT_EQ(window->Gauges().size(), 5u);
        for (auto [id, value] : {std::pair{103u, 1.0}, {107u, 275.0}, {109u, 24000.0}, {45u, 127.0}})
            window->SetVar(id, value);
        // The variables are set first, because the gauges take them up in the update. Variable 45
        // is the 127 that gauges 1 and 3 show in the shared-variables test.
        window->Update();
        for (PlacedGauge& gauge : window->Gauges()) {
            // A gauge whose module was not found has no Host. Clearing the others drops what
            // loading and updating recorded, so a test's KeyEvents hold only what its own clicks
            // caused.
            if (gauge.Host) gauge.Host->ClearRecords();
        }
    }

    PlacedGauge& Gauge(std::size_t index) { return window->Gauges()[index]; }

    Picture Draw()
    {
        std::vector<std::string> problems;
        std::string error;
        std::optional<Picture> picture = DrawPanelWindow(*window, renderer, problems, error);
        EXPECT_TRUE(picture) << error;
        // The gauge that cannot be shown is no drawing problem: it is listed in the window's
        // Problems() and drawn as a box, so this list has to stay empty.
        EXPECT_EQ(problems, std::vector<std::string>{});
        // On failure the caller gets a picture of 0 x 0; a test that goes on to read pixels checks
        // the size first.
        return picture.value_or(Picture(0, 0));
    }

    // Window pixel at the centre of a gauge's mouse record, through its place.
    std::pair<int, int> RecordCentre(const PlacedGauge& gauge, int record)
    {
        // Records count from 1 and the table from 0. The box is in the gauge's own pixels, and
        // Place turns it into window pixels, so the same record can be clicked on a gauge of any
        // scale.
        const MouseRect& rect = gauge.Host->RegisteredMouseTable()[record - 1];
        const PixelRect box = gauge.Place.WindowRect({rect.BoxX, rect.BoxY, rect.BoxWidth, rect.BoxHeight});
        return {box.X + box.Width / 2, box.Y + box.Height / 2};
    }

    // Declared before window, so it is built first and destroyed last, and the window never
    // outlives the panel it was made from.
    PanelConfig config = MustRead(PanelFile);
    std::unique_ptr<PanelWindowHost> window;
    PanelRenderer renderer;
};

TEST_F(FixturePanel, PlacesEachGaugeAtItsSizeAndReportsWhatItCannotShow)
{
    // The line of gauge05 is skipped with its file and line number, which is why the panel has two
    // windows and five gauges, and not a sixth.
    EXPECT_EQ(config.Problems,
              std::vector<std::string>{PanelFile +
                                       ":22: gauge05: expected MODULE!GAUGE, X, Y[, WIDTH[, HEIGHT]]; line skipped"});
    EXPECT_EQ(window->Width(), 800);
    EXPECT_EQ(window->Height(), 320);

    // 331 x 70 is gauge00's 661 x 140 halved, the odd width rounded up, and gauge03's 100 x 40 is
    // gauge01's 50 x 20 doubled. The gauge that does not run still has its place and size, as the
    // box is drawn there.
    const struct {
        const char* Key;
        PixelRect Window;
        bool Running;
    } expected[] = {
        {"gauge00", {20, 40, 661, 140}, true},   {"gauge01", {700, 40, 50, 20}, true},
        {"gauge02", {20, 200, 331, 70}, true},   {"gauge03", {400, 200, 100, 40}, true},
        {"gauge04", {550, 200, 120, 60}, false},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PlacedGauge& gauge = Gauge(i);
        SCOPED_TRACE(gauge.Label());
        EXPECT_EQ(gauge.Placement.Key, expected[i].Key);
        EXPECT_EQ(gauge.Place.Window.X, expected[i].Window.X);
        EXPECT_EQ(gauge.Place.Window.Y, expected[i].Window.Y);
        EXPECT_EQ(gauge.Place.Window.Width, expected[i].Window.Width);
        EXPECT_EQ(gauge.Place.Window.Height, expected[i].Window.Height);
        EXPECT_EQ(gauge.Running(), expected[i].Running) << gauge.Problem;
    }
    EXPECT_EQ(window->Problems(),
              std::vector<std::string>{"gauge04 (bendix!ADF): no module bendix in " + std::string(GAUGE_DIST_DIR)});
}

TEST_F(FixturePanel, EachGaugeHasItsOwnModuleInstanceAndAllShareTheVariables)
{
    // Different base addresses mean that the module was loaded once for each gauge, so data inside
    // it is not shared between two gauges of the same kind.
    EXPECT_NE(Gauge(0).Host->Image().Base(), Gauge(2).Host->Image().Base());
    EXPECT_NE(Gauge(1).Host->Image().Base(), Gauge(3).Host->Image().Base());
    for (std::size_t i : {1u, 3u}) {
        const auto& text = *As<StringElement>(Gauge(i).Host->Children()[0]);
        EXPECT_EQ(Gauge(i).Host->Text(text), "127") << Gauge(i).Label();
    }
    // Set once on the window, not on a gauge. Both displays must follow after the update, and 9 is
    // shown with leading zeros as 009.
    window->SetVar(45, 9);
    window->Update();
    for (std::size_t i : {1u, 3u}) {
        const auto& text = *As<StringElement>(Gauge(i).Host->Children()[0]);
        EXPECT_EQ(Gauge(i).Host->Text(text), "009") << Gauge(i).Label();
    }
}

TEST_F(FixturePanel, TheBackgroundFillsTheWindowAtItsScaleAndAFullSizeGaugeIsItsOwnPicture)
{
    const Picture picture = Draw();
    // Stops the test when drawing failed and the picture is empty; the loops below would then
    // check nothing and pass.
    ASSERT_EQ(picture.Width(), 800);
    std::string error;
    const std::optional<Dib> background = ReadBmpFile(PanelFolder + "/panel.bmp", error);
    ASSERT_TRUE(background) << error;
    // size_mm is twice the bitmap's width: every bitmap pixel is two by two.
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // Pixels under a gauge's place are left out, the missing gauge's box included, since
            // the background is covered there.
            if (std::ranges::any_of(window->Gauges(),
                                    [&](const PlacedGauge& g) { return g.Place.Window.Contains(x, y); }))
                continue;
            // Integer division maps two window pixels to one of the bitmap: columns 6 and 7 both
            // read column 3. The first wrong pixel ends the test, as a wrong scale would otherwise
            // report thousands.
            ASSERT_EQ(picture.At(x, y), background->Rgb(x / 2, y / 2)) << "at " << x << "," << y;
        }
    }
    // The gauge drawn by itself must match its place in the window pixel for pixel, from 20, 40
    // on. At full size any smoothing or shift by a pixel would show here.
    const Picture alone = MustRender(renderer, *Gauge(0).Host);
    for (int y = 0; y < alone.Height(); ++y) {
        for (int x = 0; x < alone.Width(); ++x)
            ASSERT_EQ(picture.At(20 + x, 40 + y), alone.At(x, y)) << "torvik's pixel " << x << "," << y;
    }
}

TEST_F(FixturePanel, AHalfSizeGaugeLightsItsLampAndDisplaysInsideTheirScaledBoxes)
{
    PlacedGauge& half = Gauge(2);
    // Drawn before the variable changes. The lamp is found by comparing this picture with the
    // next, so nothing else may be set between the two.
    const Picture dark = Draw();
    window->SetVar(106, 1);
    window->Update();
    const Picture lit = Draw();

    const StaticImageElement& lamp = *As<StaticImageElement>(half.Host->Children()[5]);
    const PixelRect lampBox = half.Place.WindowRect(BitmapRect(*half.Host, lamp.Header, lamp.Header.BitmapId));
    // Half the lamp's own width, rounded up: a width of 21 gives (21 + 1) / 2 = 11 and one of 20
    // gives 10.
    EXPECT_EQ(lampBox.Width, (BitmapRect(*half.Host, lamp.Header, lamp.Header.BitmapId).Width + 1) / 2);
    int changed = 0;
    for (int y = half.Place.Window.Y; y < half.Place.Window.Y + half.Place.Window.Height; ++y) {
        for (int x = half.Place.Window.X; x < half.Place.Window.X + half.Place.Window.Width; ++x) {
            if (dark.At(x, y) == lit.At(x, y)) continue;
            ASSERT_TRUE(lampBox.Contains(x, y)) << "pixel " << x << "," << y << " changed outside the HDG lamp";
            ++changed;
        }
    }
    // The loop shows that no pixel outside the lamp changed, which a lamp that never lights would
    // pass too. More than a quarter of its box must differ; not the whole box, since parts of the
    // lit picture may equal the dark one.
    EXPECT_GT(changed, lampBox.Width * lampBox.Height / 4);

    const auto& heading = *As<StringElement>(half.Host->Children()[14]);
    EXPECT_GT(CountLit(lit, half.Place.WindowRect(TextBox(heading))), 0);
}

// The height of the lit text's rows in an area.
int LitRows(const Picture& picture, const PixelRect& area)
{
    // The bounds start crossed, top below the area and bottom above it, so the first lit row sets
    // both. With no lit row the result is minus the area's height, -20 for one 20 high, which the
    // caller's lower limit rejects.
    int top = area.Y + area.Height, bottom = area.Y - 1;
    for (int y = area.Y; y < area.Y + area.Height; ++y) {
        // Looks at a strip one pixel high. Dark rows between lit ones still count in the result,
        // as it is the distance from the first lit row to the last.
        if (CountLit(picture, {area.X, y, area.Width, 1}) == 0) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return bottom - top + 1;
}

TEST_F(FixturePanel, ADoubleSizeGaugeSetsItsTextAtTheScaledHeight)
{
    const Picture picture = Draw();
    const int natural = LitRows(picture, Gauge(1).Place.Window);
    const int doubled = LitRows(picture, Gauge(3).Place.Window);
    // Makes sure there is text to measure. With nothing lit both heights would be negative, and
    // the comparison after this would say nothing.
    EXPECT_GT(natural, 4);
    // Two rows of play for the rounding of the font's height: text 12 rows high must come out at
    // 22 or more. Text drawn at its natural height in the larger box would fail.
    EXPECT_GE(doubled, natural * 2 - 2);
}

TEST_F(FixturePanel, AGaugeThatCannotBeShownIsAnOutlinedBoxWithItsName)
{
    const Picture picture = Draw();
    const PixelRect box = Gauge(4).Place.Window;
    for (int x = box.X; x < box.X + box.Width; ++x) {
        EXPECT_EQ(picture.At(x, box.Y), MissingGaugeColour);
        EXPECT_EQ(picture.At(x, box.Y + box.Height - 1), MissingGaugeColour);
    }
    // Counted one pixel inside the outline, so the frame cannot add to it. The shift leaves a
    // colour's red byte, and a value above A0 is taken as part of the name.
    int named = 0; // the name's pixels, inside the outline
    for (int y = box.Y + 1; y < box.Y + box.Height - 1; ++y) {
        for (int x = box.X + 1; x < box.X + box.Width - 1; ++x)
            named += (picture.At(x, y) >> 16) > 0xA0 ? 1 : 0;
    }
    EXPECT_GT(named, 20);
}

TEST_F(FixturePanel, AClickInWindowPixelsReachesTheGaugeUnderItScaledBoxesIncluded)
{
    const struct {
        std::size_t Gauge;
        int Record;
        uint32_t Event;
    } cases[] = {{0, HdgButtonRecord, HdgEngage},  {2, HdgButtonRecord, HdgEngage},   {1, CourseLeftRecord, CourseDown},
                 {1, CourseRightRecord, CourseUp}, {3, CourseLeftRecord, CourseDown}, {3, CourseRightRecord, CourseUp}};
    for (const auto& c : cases) {
        PlacedGauge& gauge = Gauge(c.Gauge);
        SCOPED_TRACE(gauge.Label() + " record " + std::to_string(c.Record));
        // The point goes through the gauge's place to window pixels, and Click has to go back the
        // same way. A wrong scale would hit another record or none.
        const auto [x, y] = RecordCentre(gauge, c.Record);
        const WindowClick click = window->Click(x, y);
        EXPECT_EQ(click.Gauge, static_cast<int>(c.Gauge));
        // Counted from 0 here: record 4 of the table is reported as 3.
        EXPECT_EQ(click.Record, c.Record - 1);
        // All gauges are looked at, not only the one clicked. Gauges 0 and 2 send the same event
        // for the same record, so a click that reached both or the wrong one would not show in the
        // clicked gauge alone.
        for (std::size_t i = 0; i < window->Gauges().size(); ++i) {
            PlacedGauge& other = Gauge(i);
            if (!other.Host) continue;
            const std::vector<KeyEvent> expected =
                i == c.Gauge ? std::vector<KeyEvent>{{c.Event, 0}} : std::vector<KeyEvent>{};
            EXPECT_EQ(other.Host->KeyEvents(), expected) << other.Label();
            // Emptied after each case, or the next one would find this event again.
            other.Host->ClearRecords();
        }
    }
    // Just past the half-size gauge's right edge, and on the missing gauge's box.
    for (auto [x, y] : {std::pair{351, 230}, {600, 230}}) {
        // Gauge 2 starts at 20 and is 331 wide, so its last column is 350 and 351 is the first
        // outside. The point 600, 230 lies in gauge 4's box, 550 to 669 across and 200 to 259
        // down, where no module can take the click.
        window->Click(x, y);
        for (PlacedGauge& gauge : window->Gauges())
            EXPECT_TRUE(!gauge.Host || gauge.Host->KeyEvents().empty()) << gauge.Label();
    }
}

TEST(PanelWindow, WhereGaugesOverlapTheLastListedTakesTheClick)
{
    const PanelConfig config = ParsePanelConfig("[Window00]\n"
                                                "gauge00=selvane!selvane, 0, 0\n"
                                                "gauge01=selvane!selvane, 25, 0\n",
                                                "panel.cfg");
    PanelWindowHost window(config, config.Windows[0], GAUGE_DIST_DIR);
    // Each gauge is 50 x 20 and the second starts at 25, so the window ends at 25 + 50 = 75.
    EXPECT_EQ(window.Width(), 75);
    EXPECT_EQ(window.Height(), 20);
    // Column 30 lies in both gauges, 0 to 49 and 25 to 74. The click belongs to the one listed
    // last, and its own column there is 30 - 25 = 5; the gauge beneath must not hear of it.
    const WindowClick click = window.Click(30, 10);
    EXPECT_EQ(click.Gauge, 1);
    EXPECT_EQ(click.GaugeX, 5);
    EXPECT_EQ(window.Gauges()[1].Host->KeyEvents(), (std::vector<KeyEvent>{{CourseDown, 0}}));
    EXPECT_TRUE(window.Gauges()[0].Host->KeyEvents().empty());
}

TEST(PanelWindow, NamesEveryReasonAGaugeCannotBeShown)
{
    const PanelConfig config = ParsePanelConfig("[Window00]\n"
                                                "file=nothere.bmp\n"
                                                "gauge00=torvik!NO_SUCH_GAUGE, 0, 0\n"
                                                "gauge01=panel.bmp!gauge, 0, 0, 40\n"
                                                "gauge02=TORVIK.GAU!TAVO_TORVIK, 0, 0, 100, 10\n",
                                                PanelFolder + "/panel.cfg");
    // The panel's own folder holds torvik under no name, and a bitmap that
    // is no module; dist holds no bitmap.
    PanelWindowHost fromPanel(config, config.Windows[0], PanelFolder);
    // The same panel is opened on two gauges folders, as the reasons exclude each other: here the
    // modules are not found or are no modules, and in the second the module is there but lacks the
    // named gauge. The background's problem comes before the gauges'.
    const std::vector<std::string> problems = fromPanel.Problems();
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "background: no file nothere.bmp in " + PanelFolder);
    EXPECT_EQ(problems[1], "gauge00 (torvik!NO_SUCH_GAUGE): no module torvik in " + PanelFolder);
    EXPECT_TRUE(problems[2].starts_with("gauge01 (panel.bmp!gauge): not a gauge module of this format: "))
        << problems[2];
    // With its own size unknown a gauge is taken as twice as wide as high, so a width of 40 gives
    // a height of 20.
    EXPECT_EQ(fromPanel.Gauges()[1].Place.Window.Height, 20); // the unknown size's proportions

    PanelWindowHost fromDist(config, config.Windows[0], GAUGE_DIST_DIR);
    EXPECT_EQ(fromDist.Gauges()[0].Problem, "no gauge named \"NO_SUCH_GAUGE\"; the module has: \"TAVO_TORVIK\"");
    // The entry's capitals and its extension do not keep the module from being found.
    EXPECT_TRUE(fromDist.Gauges()[2].Running()) << fromDist.Gauges()[2].Problem;
    // Without a background the window reaches as far as its gauges.
    EXPECT_EQ(fromDist.Width(), 100);
    // The boxes of gauges that do not run count too. The width is gauge02's 100, but that is only
    // 10 high; the 32 comes from gauge00, which has neither a module's size nor one in its line
    // and gets 64 x 32.
    EXPECT_EQ(fromDist.Height(), 32);
}

// Gauges that do not run show their faces at their places and sizes, in a
// dashed frame; the box stays for a gauge whose face cannot be read either.
// On the Windows loader the pair runs; on the bench's, which has no
// stand-ins for the C runtime, none of the three does.
TEST(PanelWindow, AGaugeThatDoesNotRunShowsItsFaceInADashedFrame)
{
    const PanelConfig config = ParsePanelConfig("[Window00]\n"
                                                "size_mm=200,100\n"
                                                "gauge00=kinds!kinds, 0, 0\n"
                                                "gauge01=pair!right, 70, 0\n"
                                                "gauge02=refusing, 0, 40, 128, 64\n"
                                                "gauge03=nothere, 140, 40\n",
                                                "panel.cfg");
    PanelWindowHost window(config, config.Windows[0], FACE_MODULE_DIR);
    const struct {
        PixelRect Place;
        // False in two different cases: the gauge runs and needs no face, as the pair does on
        // Windows, or there is no face to read, as for the module not found.
        bool Face;
    } gauges[] = {
        {{0, 0, 64, 32}, true},
#ifdef _WIN32
        {{70, 0, 40, 20}, false},
#else
        {{70, 0, 40, 20}, true},
#endif
        {{0, 40, 128, 64}, true},
        {{140, 40, 64, 32}, false},
    };
    ASSERT_EQ(window.Gauges().size(), std::size(gauges));
    for (std::size_t i = 0; i < std::size(gauges); ++i) {
        SCOPED_TRACE(i);
        const PlacedGauge& gauge = window.Gauges()[i];
        EXPECT_EQ(gauge.Place.Window.X, gauges[i].Place.X);
        EXPECT_EQ(gauge.Place.Window.Y, gauges[i].Place.Y);
        EXPECT_EQ(gauge.Place.Window.Width, gauges[i].Place.Width);
        EXPECT_EQ(gauge.Place.Window.Height, gauges[i].Place.Height);
        EXPECT_EQ(gauge.FaceShown(), gauges[i].Face) << gauge.Problem;
    }
#ifdef _WIN32
    EXPECT_EQ(window.Gauges()[0].Problem, "its gauge uses element kinds 1 and 5, which gaugehost does not run");
    EXPECT_TRUE(window.Gauges()[2].Problem.starts_with("the Windows loader refused it")) << window.Gauges()[2].Problem;
#else
    EXPECT_TRUE(window.Gauges()[0].Problem.starts_with("unresolved import")) << window.Gauges()[0].Problem;
#endif
    const std::vector<std::string> problems = window.Problems();
    ASSERT_FALSE(problems.empty());
    // The window's problem wraps the gauge's own reason between its label and how it is shown, so
    // the reason is read from the gauge here and may differ by platform.
    EXPECT_EQ(problems[0],
              "gauge00 (kinds!kinds): does not run: " + window.Gauges()[0].Problem + "; only its face is shown");
    EXPECT_EQ(WithHowShown(problems[0], false), problems[0]);
    // The module not found comes last and does not say how it is shown, so the words are added.
    // The face's problem above already says so and must stay as it is.
    EXPECT_EQ(WithHowShown(problems.back(), false), problems.back() + "; drawn as a box");

    PanelRenderer renderer;
    std::vector<std::string> drawProblems;
    std::string error;
    const std::optional<Picture> picture = DrawPanelWindow(window, renderer, drawProblems, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(drawProblems, std::vector<std::string>{});
    // In window pixels. The gauge named refusing lies at 0, 40 at twice its size, so 5, 45 is its
    // own pixel 2, 2 and the lamp's far corner 27, 59 is 13, 9; one step further, 28, 60 is 14, 10
    // and shows the ground again. The pixels of right are the same whether it runs or only shows
    // its face.
    const struct {
        int X, Y;
        uint32_t Rgb;
        const char* What;
    } pixels[] = {
        {0, 0, FaceFrameColour, "kinds' frame, its first dash"},
        {4, 0, 0x000000, "kinds' frame, its first gap"},
        {1, 1, FaceFrameColour, "kinds' frame, its inner ring"},
        {56, 31, FaceFrameColour, "kinds' frame, a dash of its bottom edge"},
        {63, 31, 0x000000, "kinds' frame, a gap at the far corner"},
        {14, 3, 0x303030, "kinds' ground inside the frame"},
        {3, 3, 0xFF2000, "kinds' lit lamp"},
        {31, 3, 0x00C000, "kinds' icon, its first image"},
        {41, 15, 0x303030, "kinds' kind-5 element, not drawn"},
        {89, 8, 0x008080, "right's ground"},
        {91, 9, 0xFF2000, "right's lamp"},
        {2, 42, 0x303030, "refusing's ground at twice its size"},
        {5, 45, 0xFF2000, "refusing's lamp at twice its size"},
        {27, 59, 0xFF2000, "refusing's lamp's far corner, scaled"},
        {28, 60, 0x303030, "past refusing's lamp"},
        {140, 40, MissingGaugeColour, "the box of the gauge not found"},
    };
    for (const auto& pixel : pixels)
        EXPECT_EQ(picture->At(pixel.X, pixel.Y), pixel.Rgb) << pixel.What;
}

TEST(PanelWindow, GaugesAreLookedForThreeFoldersUpFromThePanel)
{
    // From Aircraft/Fixture/Panel three steps up lead to the fixture's root, where Gauges stands
    // beside Aircraft.
    EXPECT_EQ(std::filesystem::path(DefaultGaugesFolder(PanelFile)),
              std::filesystem::path(std::string(PANEL_FIXTURE_DIR) + "/Gauges").lexically_normal());
}

// A panel as builders have it (era_panel.h): every file found whatever its
// case, each entry form read, each background drawn to its pixels.
TEST(EraPanel, FindsEveryFileAndDrawsEveryBackgroundAsTheSimulatorDoes)
{
    const EraPanel era = MakeEraPanel(::testing::TempDir() + "era_panel_window", GAUGE_DIST_DIR);
    const PanelConfig config = MustRead(era.Panel.string());
    EXPECT_EQ(config.Problems, std::vector<std::string>{});
    ASSERT_EQ(config.Windows.size(), 3u);
    EXPECT_EQ(config.Windows[0].Title, EraTitleUtf8);
    const std::string gauges = DefaultGaugesFolder(era.Panel.string());
    // The folder is given as it is spelled on the disk, not as the default name has it.
    EXPECT_EQ(std::filesystem::path(gauges).filename(), "GAUGES");

    const auto draw = [&](const PanelWindowHost& window) {
        // Every gauge has to run here, so a file missed because of its case is named by its label
        // before the pictures are compared.
        for (const PlacedGauge& gauge : window.Gauges())
            EXPECT_TRUE(gauge.Running()) << gauge.Label() << ": " << gauge.Problem;
        EXPECT_EQ(window.Problems(), std::vector<std::string>{});
        PanelRenderer renderer;
        std::vector<std::string> problems;
        std::string error;
        std::optional<Picture> picture = DrawPanelWindow(window, renderer, problems, error);
        EXPECT_TRUE(picture) << error;
        return picture.value_or(Picture(0, 0));
    };

    {
        // Windows keeps a loaded module's file until its host is gone.
        const PanelWindowHost main(config, config.Windows[0], gauges);
        ASSERT_EQ(main.Gauges().size(), 4u);
        EXPECT_STREQ(main.Gauges()[0].Host->Gauge().GaugeName, "TAVO_TORVIK") << "a bare module: its first gauge";
        // The name has a dot of its own. What follows it must not be taken for the extension, or
        // .gau would never be added and the file not found.
        EXPECT_EQ(std::filesystem::path(main.Gauges()[1].ModulePath).filename(), "Glider.Compass.gau");
        EXPECT_EQ(std::filesystem::path(main.Gauges()[2].ModulePath).filename(), "Selvane.gau");
        EXPECT_EQ(main.Gauges()[3].Placement.Parameter, "engine2");
        EXPECT_EQ(main.Gauges()[3].Place.Window.Width, 50);
        const Picture mainPicture = draw(main);
        // A failed draw gives an empty picture, so the size is settled before single pixels are
        // read.
        ASSERT_EQ(mainPicture.Width(), 800);
        ASSERT_EQ(mainPicture.Height(), 200);
        const struct {
            int X, Y;
            uint32_t Rgb;
        } pixels[] = {
            {755, 5, 0x000000}, {790, 5, EraRed},    {790, 70, EraBlue},
            {765, 90, EraRed},  {795, 90, EraGreen}, {300, 180, EraGreen},
        };
        for (const auto& pixel : pixels)
            EXPECT_EQ(mainPicture.At(pixel.X, pixel.Y), pixel.Rgb) << pixel.X << "," << pixel.Y;

        const PanelWindowHost topDown(config, config.Windows[1], gauges);
        const Picture topDownPicture = draw(topDown);
        EXPECT_EQ(topDownPicture.Width(), 60);
        // The colours near the top and the bottom differ, so rows read in the wrong order would
        // swap them.
        EXPECT_EQ(topDownPicture.At(58, 2), EraDarkRed);
        EXPECT_EQ(topDownPicture.At(58, 38), EraDarkGreen);

        const PanelWindowHost coloured(config, config.Windows[2], gauges);
        const Picture colouredPicture = draw(coloured);
        EXPECT_EQ(colouredPicture.Width(), 100);
        EXPECT_EQ(colouredPicture.Height(), 50);
        // Two points near opposite corners, so the colour must fill the whole window and not a
        // part of it.
        EXPECT_EQ(colouredPicture.At(2, 2), EraColour);
        EXPECT_EQ(colouredPicture.At(97, 47), EraColour);
    }
    std::filesystem::remove_all(era.Sim);
}

} // namespace
} // namespace gaugehost
