// The panel.cfg reader: what it takes from a file as panel builders write
// them, and what it reports and skips.
#include <gtest/gtest.h>

#include "host/panel_config/panel_config.h"

namespace bench {
namespace {

TEST(PanelConfig, ReadsWindowsTitlesAndPlacementsWhateverTheCaseAndSpacing)
{
    // Mixes what the reader must accept: CRLF and bare LF line ends, // and ; comments, a blank
    // line, keys and sections in any case, and spaces around '=' and the commas.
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
    // Compared with an empty list rather than tested with empty(), so a failure prints the
    // problems found.
    EXPECT_EQ(config.Problems, std::vector<std::string>{});
    ASSERT_EQ(config.Windows.size(), 2u);
    // A reference into config.Windows, which lets the FirstVisible check below compare addresses.
    const PanelWindow& main = config.Windows[0];
    EXPECT_EQ(main.Number, 0);
    // Titles come from their own section, matched to the window by number; here they are read
    // before the window sections appear.
    EXPECT_EQ(main.Title, "Main panel");
    EXPECT_EQ(main.File, "panel.bmp");
    EXPECT_EQ(main.SizeWidth, 640);
    // A single size_mm number sets the width and leaves the height unset, not zero.
    EXPECT_EQ(main.SizeHeight, std::nullopt);
    EXPECT_EQ(main.Position, "7");
    EXPECT_EQ(main.Ident, "10");
    // Window00 has no visible key, so this is the default.
    EXPECT_TRUE(main.Visible);
    ASSERT_EQ(main.Gauges.size(), 3u);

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
        EXPECT_EQ(gauge.Line, expected[i].Line);
    }
    const PanelWindow& popup = config.Windows[1];
    EXPECT_EQ(popup.Title, "Autopilot");
    EXPECT_FALSE(popup.Visible);
    EXPECT_EQ(popup.SizeWidth, 320);
    EXPECT_EQ(popup.SizeHeight, 100);
    // Window 0 is the first that is not hidden; window 1 has visible=0.
    EXPECT_EQ(config.FirstVisible(), &main);
    EXPECT_EQ(config.Window(1), &popup);
    // An unknown window number gives null, so callers have to check the result.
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
    // The header without its ']' opens no window. The gauge00 after it is not added to Window00
    // either, so gauge05 stays the single gauge there.
    ASSERT_EQ(config.Windows.size(), 1u);
    ASSERT_EQ(config.Windows[0].Gauges.size(), 1u);
    EXPECT_EQ(config.Windows[0].Gauges[0].Key, "gauge05");
    // The rejected visible=yes leaves the default in place.
    EXPECT_TRUE(config.Windows[0].Visible);
}

TEST(PanelConfig, KeepsWhatItDoesNotKnowAside)
{
    // Covers both kinds of unknown entry: a whole section, and a single key inside a known
    // section.
    const PanelConfig config = ParsePanelConfig("[Views]\n"
                                                "VIEW_FORWARD_WINDOWS=MAIN_PANEL\n"
                                                "[Window00]\n"
                                                "background_color=0,0,0\n"
                                                "gauge00=selvane!selvane, 1, 2\n",
                                                "panel.cfg");
    EXPECT_TRUE(config.Problems.empty());
    // Two entries from three unfamiliar lines: an unknown section is noted once with an empty key,
    // and the keys inside it get no entries of their own.
    ASSERT_EQ(config.Unknown.size(), 2u);
    EXPECT_EQ(config.Unknown[0].Section, "Views");
    EXPECT_EQ(config.Unknown[0].Key, "");
    EXPECT_EQ(config.Unknown[1].Section, "Window00");
    EXPECT_EQ(config.Unknown[1].Key, "background_color");
    EXPECT_EQ(config.Unknown[1].Line, 4);
    ASSERT_EQ(config.Windows.size(), 1u);
    // The unknown key does not end its section, so the gauge on the next line is still read.
    EXPECT_EQ(config.Windows[0].Gauges.size(), 1u);
}

TEST(PanelConfig, AMissingFileIsAnErrorNotAnEmptyPanel)
{
    std::string error;
    // The result tests as false and the reason is left in error, with the path as given. An empty
    // configuration here would look just like a panel without windows.
    EXPECT_FALSE(ReadPanelConfig("/nonexistent/panel.cfg", error));
    EXPECT_EQ(error, "cannot read the panel configuration /nonexistent/panel.cfg");
}

} // namespace
} // namespace bench
