// Gauge lines pasted from elsewhere read as the panel.cfg reader reads them,
// line by line, whatever ends the lines, with why each other line adds nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/panel_edit/pasted_gauge_lines.h"

namespace gaugehost {
namespace {

// Blank lines and comments vanish without a result, while a refused line keeps its place in the
// result with its text and a reason, so whoever pasted it can find it again.
TEST(PastedGaugeLines, EachLineIsAGaugeOrSaysWhyNotAndBlankAndCommentLinesAreLeftOut)
{
    const std::vector<PastedLine> lines = ReadPastedGaugeLines("\xEF\xBB\xBF"
                                                               "; a comment\r\n"
                                                               "gauge03=selvane!selvane, 400, 200, 100, 40, engine2\r\n"
                                                               "\n"
                                                               "  GAUGE07 = torvik , 5 , 6\r"
                                                               "[Window01]\n"
                                                               "file=panel.bmp\n"
                                                               "gauge05=selvane!selvane 700, 260\n"
                                                               "// the other kind\n"
                                                               "gauge01=Glider.Compass, 1, 2");
    ASSERT_EQ(lines.size(), 6u);
    const struct {
        // Counted from 1 over the pasted text, dropped lines included, so 3 and 8 are skipped
        // here.
        int Line;
        std::string Name; // empty: refused
        int X, Y;
        std::string Says;
    } expected[] = {
        {2, "selvane!selvane", 400, 200, ""},
        {4, "torvik", 5, 6, ""},
        {5, "", 0, 0, "a section's name"},
        {6, "", 0, 0, "not a gauge line"},
        {7, "", 0, 0, "expected MODULE!GAUGE, X, Y"},
        {9, "Glider.Compass", 1, 2, ""},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].Text);
        EXPECT_EQ(lines[i].Line, expected[i].Line);
        if (expected[i].Name.empty()) {
            EXPECT_FALSE(lines[i].Gauge);
            EXPECT_NE(lines[i].Problem.find(expected[i].Says), std::string::npos) << lines[i].Problem;
            // The panel.cfg reader ends its problem with these words; a reason given here must
            // not.
            EXPECT_EQ(lines[i].Problem.find("line skipped"), std::string::npos) << lines[i].Problem;
            continue;
        }
        ASSERT_TRUE(lines[i].Gauge);
        EXPECT_EQ(lines[i].Gauge->Name(), expected[i].Name);
        EXPECT_EQ(lines[i].Gauge->X, expected[i].X);
        EXPECT_EQ(lines[i].Gauge->Y, expected[i].Y);
    }
    EXPECT_EQ(lines[0].Gauge->Width, 100);
    EXPECT_EQ(lines[0].Gauge->Height, 40);
    EXPECT_EQ(lines[0].Gauge->Parameter, "engine2");
    EXPECT_EQ(lines[4].Text, "gauge05=selvane!selvane 700, 260");
}

} // namespace
} // namespace gaugehost
