// The panel.cfg reader: what it takes from a file as panel builders write
// them, and what it reports and skips.
#include <gtest/gtest.h>

#include "host/panel_config/panel_config.h"

namespace gaugehost {
namespace {

TEST(PanelConfig, ReadsWindowsTitlesAndPlacementsWhateverTheCaseAndSpacing)
{
    const PanelConfig config = ParsePanelConfig("// an aircraft's panel\r\n"
                                                "[Window Titles]\r\n"
                                                "Window00 = Main panel\r\n"
                                                "WINDOW01=Autopilot ; the popup\r\n"
                                                "\r\n"
                                                "[WINDOW00]\r\n"
                                                "FILE = panel.bmp\r\n"
                                                "Size_MM=640 // units across\r\n"
                                                "position=7\r\n"
                                                "ident = 10\r\n"
                                                "gauge00 = Torvik!TAVO_TORVIK ,0,  10\r\n"
                                                "Gauge01=selvane!selvane, -5, 20, 25\r\n"
                                                "gauge02=selvane, 1, 2, 100, 40\r\n"
                                                "[window01]\n"
                                                "visible=0\n"
                                                "size_mm = 320, 100\n",
                                                "panel.cfg");
    EXPECT_EQ(config.Problems, std::vector<std::string>{});
    ASSERT_EQ(config.Windows.size(), 2u);
    // `main` and `popup` refer into `config.Windows`, so the lookups at the end can be checked by
    // address: they must return the stored windows, not copies.
    const PanelWindow& main = config.Windows[0];
    EXPECT_EQ(main.Number, 0);
    EXPECT_EQ(main.Title, "Main panel");
    EXPECT_EQ(main.File, "panel.bmp");
    EXPECT_EQ(main.SizeWidth, 640);
    // A single number in size_mm is the width; the height stays unset instead of becoming 0 or
    // repeating the width.
    EXPECT_EQ(main.SizeHeight, std::nullopt);
    EXPECT_EQ(main.Position, "7");
    EXPECT_EQ(main.Ident, "10");
    // Window00 has no `visible` line, so this is the default.
    EXPECT_TRUE(main.Visible);
    ASSERT_EQ(main.Gauges.size(), 3u);

    // Keys come back in lower case ("Gauge01" as "gauge01"), but module and gauge names keep the
    // file's spelling ("Torvik"). An entry without '!' has an empty gauge name, and a missing
    // width or height stays unset.
    const struct {
        const char *Key, *Module, *Gauge;
        int X, Y;
        std::optional<int> Width, Height;
        int Line;
    } expected[] = {
        {"gauge00", "Torvik", "TAVO_TORVIK", 0, 10, std::nullopt, std::nullopt, 11},
        {"gauge01", "selvane", "selvane", -5, 20, 25, std::nullopt, 12},
        {"gauge02", "selvane", "", 1, 2, 100, 40, 13},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const GaugePlacement& gauge = main.Gauges[i];
        SCOPED_TRACE(gauge.Key);
        EXPECT_EQ(gauge.Key, expected[i].Key);
        EXPECT_EQ(gauge.Module, expected[i].Module);
        EXPECT_EQ(gauge.Gauge, expected[i].Gauge);
        EXPECT_EQ(gauge.X, expected[i].X);
        EXPECT_EQ(gauge.Y, expected[i].Y);
        EXPECT_EQ(gauge.Width, expected[i].Width);
        EXPECT_EQ(gauge.Height, expected[i].Height);
        // The line is kept with the placement and counts from 1 over the whole file, not within
        // its section.
        EXPECT_EQ(gauge.Line, expected[i].Line);
    }
    const PanelWindow& popup = config.Windows[1];
    // The title was read before any window section existed, so titles are matched to windows by
    // number. The `; the popup` comment and the space before it are cut off.
    EXPECT_EQ(popup.Title, "Autopilot");
    EXPECT_FALSE(popup.Visible);
    EXPECT_EQ(popup.SizeWidth, 320);
    EXPECT_EQ(popup.SizeHeight, 100);
    EXPECT_EQ(config.FirstVisible(), &main);
    EXPECT_EQ(config.Window(1), &popup);
    // A number no section declared gives null, so callers must check before use.
    EXPECT_EQ(config.Window(2), nullptr);
}

TEST(PanelConfig, ReportsEachUnreadableLineWithItsPlaceAndKeepsTheRest)
{
    const PanelConfig config = ParsePanelConfig("[Window00]\n"
                                                "file=panel.bmp\n"
                                                "gauge00=torvik!TAVO_TORVIK, 0\n"
                                                "gauge01=torvik!TAVO_TORVIK, 0, x10\n"
                                                "gauge02=!selvane, 0, 0\n"
                                                "gauge03=selvane!selvane, 0, 0, 0\n"
                                                "gauge04 selvane!selvane, 0, 0\n"
                                                "size_mm=wide\n"
                                                "visible=yes\n"
                                                "gauge05=selvane!selvane, 1, 2\n"
                                                "[Window01\n"
                                                "gauge00=selvane!selvane, 1, 2\n",
                                                "Panel/panel.cfg");
    const std::vector<std::string> expected = {
        "Panel/panel.cfg:3: gauge00: expected MODULE!GAUGE, X, Y[, WIDTH[, HEIGHT]]; line skipped",
        "Panel/panel.cfg:4: gauge01: \"x10\" is not a whole number; line skipped",
        "Panel/panel.cfg:5: gauge02: no module named before the '!'; line skipped",
        "Panel/panel.cfg:6: gauge03: a gauge's width and height must be above 0; line skipped",
        "Panel/panel.cfg:7: expected KEY=VALUE or [SECTION]; line skipped",
        "Panel/panel.cfg:8: size_mm must be a width, or a width and a height, above 0; line skipped",
        "Panel/panel.cfg:9: visible must be 0 or 1; line skipped",
        "Panel/panel.cfg:11: a section name without its closing ']'; line skipped",
    };
    EXPECT_EQ(config.Problems, expected);
    ASSERT_EQ(config.Windows.size(), 1u);
    // Only gauge05 is left. The gauge00 below the unclosed "[Window01" must not slip into
    // Window00, which was the last section properly opened.
    ASSERT_EQ(config.Windows[0].Gauges.size(), 1u);
    EXPECT_EQ(config.Windows[0].Gauges[0].Key, "gauge05");
    // The refused `visible=yes` leaves the default in place.
    EXPECT_TRUE(config.Windows[0].Visible);
}

TEST(PanelConfig, KeepsWhatItDoesNotKnowAside)
{
    // Two kinds of unknown are mixed here: a whole section, and a single key inside a section the
    // reader does know.
    const PanelConfig config = ParsePanelConfig("[Views]\n"
                                                "VIEW_FORWARD_WINDOWS=MAIN_PANEL\n"
                                                "[Window00]\n"
                                                "pixel_size=1024,768\n"
                                                "gauge00=selvane!selvane, 1, 2\n",
                                                "panel.cfg");
    // Unknown entries are kept apart from problems; a panel made for another program is not
    // reported as faulty.
    EXPECT_TRUE(config.Problems.empty());
    // An unknown section is one entry with an empty key, whatever lines it holds:
    // VIEW_FORWARD_WINDOWS gets no entry of its own. An unknown key in a known section is entered
    // under its own name and line.
    ASSERT_EQ(config.Unknown.size(), 2u);
    EXPECT_EQ(config.Unknown[0].Section, "Views");
    EXPECT_EQ(config.Unknown[0].Key, "");
    EXPECT_EQ(config.Unknown[1].Section, "Window00");
    EXPECT_EQ(config.Unknown[1].Key, "pixel_size");
    EXPECT_EQ(config.Unknown[1].Line, 4);
    ASSERT_EQ(config.Windows.size(), 1u);
    EXPECT_EQ(config.Windows[0].Gauges.size(), 1u);
}

TEST(PanelConfig, ReadsTheGaugeEntriesOfEveryVersion)
{
    // Only '!' parts module from gauge, so the dot in Glider.Compass belongs to the module's name.
    // Whatever follows the fourth number is the parameter, commas included: "a, b" stays one text.
    const PanelConfig config = ParsePanelConfig("[Window00]\n"
                                                "gauge00=Minicontrols, 0, 0\n"
                                                "gauge01=Glider.Compass,0,165\n"
                                                "gauge02=selvane!selvane, 700, 100, 50, 20, engine2\n"
                                                "gauge03=selvane!selvane, 1, 2, 3, 4, a, b\n"
                                                "gauge04=torvik!, 5, 6\n",
                                                "panel.cfg");
    EXPECT_EQ(config.Problems, std::vector<std::string>{});
    ASSERT_EQ(config.Windows.size(), 1u);
    // Name joins module and gauge with '!' only when a gauge is given, so "torvik!" and a plain
    // "torvik" would both be called "torvik".
    const struct {
        const char *Module, *Gauge, *Parameter, *Name;
    } expected[] = {
        {"Minicontrols", "", "", "Minicontrols"},
        {"Glider.Compass", "", "", "Glider.Compass"},
        {"selvane", "selvane", "engine2", "selvane!selvane"},
        {"selvane", "selvane", "a, b", "selvane!selvane"},
        {"torvik", "", "", "torvik"},
    };
    const std::vector<GaugePlacement>& gauges = config.Windows[0].Gauges;
    ASSERT_EQ(gauges.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(gauges[i].Key);
        EXPECT_EQ(gauges[i].Module, expected[i].Module);
        EXPECT_EQ(gauges[i].Gauge, expected[i].Gauge);
        EXPECT_EQ(gauges[i].Parameter, expected[i].Parameter);
        EXPECT_EQ(gauges[i].Name(), expected[i].Name);
    }
    // A trailing parameter must not shift the size: 50 and 20 are still read as width and height.
    EXPECT_EQ(gauges[2].Width, 50);
    EXPECT_EQ(gauges[2].Height, 20);
}

// The ANSI code page of the files of the era, UTF-8 behind a byte-order mark,
// and control bytes shown as \xNN: every text the reader keeps prints as it is.
TEST(PanelConfig, ReadsTheCodePageOrUtf8AndKeepsNoControlBytes)
{
    // Titles are expected in UTF-8 whichever way the file was written. Without the mark, byte E9
    // becomes C3 A9. Behind it, a broken sequence becomes U+FFFD (EF BF BD) and the '(' after it
    // is kept. C2 85 is well-formed but encodes a control character, so it is shown as \x85. A tab
    // turns into a space.
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Title;
    } cases[] = {
        {"Windows-1252", "[Window Titles]\nWindow00=Tableau de bord \xE9quipage\n", "Tableau de bord \xC3\xA9quipage"},
        {"the code page's own letters", "[Window Titles]\nWindow00=\x80 \x8A\x9F \x85\n",
         "\xE2\x82\xAC \xC5\xA0\xC5\xB8 \xE2\x80\xA6"},
        {"its five undefined bytes, control bytes and a tab",
         "[Window Titles]\nWindow00=a\x81\x8D\x8F\x90\x9D\x07\x1B[2J\x7F\tb\r\n",
         "a\\x81\\x8D\\x8F\\x90\\x9D\\x07\\x1B[2J\\x7F b"},
        {"UTF-8 behind its mark, the section on line 1",
         "\xEF\xBB\xBF[Window Titles]\r\nWindow00=Tableau de bord \xC3\xA9quipage\r\n",
         "Tableau de bord \xC3\xA9quipage"},
        {"malformed UTF-8 behind the mark", "\xEF\xBB\xBF[Window Titles]\nWindow00=a\xC3(\xF0\x9F\x98\x80\xC2\x85\n",
         "a\xEF\xBF\xBD(\xF0\x9F\x98\x80\\x85"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case ends in a line feed, so the window section added here starts on its own line.
        // It gives the title a window to belong to.
        const PanelConfig config = ParsePanelConfig(c.Bytes + "[Window00]\ngauge00=selvane, 1, 2\n", "panel.cfg");
        EXPECT_EQ(config.Problems, std::vector<std::string>{});
        ASSERT_EQ(config.Windows.size(), 1u);
        EXPECT_EQ(config.Windows[0].Title, c.Title);
    }
    // What a problem quotes from the file is text too.
    const PanelConfig quoted = ParsePanelConfig("[Window00]\ngauge00=m\xE9ter, 1\xE9, 2\n", "panel.cfg");
    EXPECT_EQ(quoted.Problems,
              std::vector<std::string>{"panel.cfg:2: gauge00: \"1\xC3\xA9\" is not a whole number; line skipped"});
}

TEST(PanelConfig, RefusesAbsurdNumbersAndReadsABackgroundColour)
{
    // Coordinates and sizes are held to 32767 either way. 2147483647 still fits a 32-bit int and
    // is called beyond the limit, while 99999999999 does not fit and is reported as not a whole
    // number. gauge03 sits exactly on the limits and must pass.
    const PanelConfig config = ParsePanelConfig("[Window00]\n"
                                                "size_mm=99999\n"
                                                "background_color=0,64,128\n"
                                                "gauge00=selvane, 2147483647, 0\n"
                                                "gauge01=selvane, 0, 0, 40000\n"
                                                "gauge02=selvane, 0, 99999999999\n"
                                                "gauge03=selvane, -32767, 32767, 32767, 32767\n"
                                                "gauge04=, 1, 2\n"
                                                "[Window01]\n"
                                                "background_color=0,64\n"
                                                "background_color=0,256,0\n",
                                                "panel.cfg");
    const std::vector<std::string> expected = {
        "panel.cfg:2: size_mm must be at most 32767 either way; line skipped",
        "panel.cfg:4: gauge00: \"2147483647\" is beyond 32767 either way; line skipped",
        "panel.cfg:5: gauge01: \"40000\" is beyond 32767 either way; line skipped",
        "panel.cfg:6: gauge02: \"99999999999\" is not a whole number; line skipped",
        "panel.cfg:8: gauge04: no gauge named before the first ','; line skipped",
        "panel.cfg:10: background_color must be R,G,B, each from 0 to 255; line skipped",
        "panel.cfg:11: background_color must be R,G,B, each from 0 to 255; line skipped",
    };
    EXPECT_EQ(config.Problems, expected);
    ASSERT_EQ(config.Windows.size(), 2u);
    // Red is the highest byte: 0, 64, 128 gives 0x00, 0x40, 0x80.
    EXPECT_EQ(config.Windows[0].BackgroundColour, 0x004080u);
    // Two values are too few and 256 is out of range, so both lines are refused. The window itself
    // remains, with its colour unset rather than black.
    EXPECT_EQ(config.Windows[1].BackgroundColour, std::nullopt);
    ASSERT_EQ(config.Windows[0].Gauges.size(), 1u);
    // The X value shows that the one placement left is gauge03.
    EXPECT_EQ(config.Windows[0].Gauges[0].X, -32767);
}

TEST(PanelConfig, AMissingFileIsAnErrorNotAnEmptyPanel)
{
    // The same string serves both calls, so the exact comparison after the second also shows that
    // the message is replaced and not appended to.
    std::string error;
    EXPECT_FALSE(ReadPanelConfig("/nonexistent/panel.cfg", error));
    EXPECT_EQ(error, "cannot read the panel configuration /nonexistent/panel.cfg: No such file or directory");
    // A folder opens as a file on Linux and fails only when read.
    EXPECT_FALSE(ReadPanelConfig(::testing::TempDir(), error));
    // TempDir's text is put in just as it was passed, so the expected message holds with or
    // without a trailing slash.
    EXPECT_EQ(error, "cannot read the panel configuration " + ::testing::TempDir() + ": it is a folder");
}

} // namespace
} // namespace gaugehost
