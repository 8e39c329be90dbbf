// torvik's number writer, built into the bench from the module's own source
// and given a display wide enough that nothing is cut: every text must be the
// C conversion's, as the Windows C runtime prints it. What a display of the
// panel shows of those texts is the torvik suites' business.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact_decimal.h"
#include "torvik/display_format.h"

namespace gaugehost {
namespace {

class NumberWriter : public ::testing::Test {
protected:
    NumberWriter()
    {
        display.TextBuffer = buffer;
        display.CharCount = sizeof buffer - 1;
    }

    std::string Integer(const NumberFormat& format, int32_t value)
    {
        WriteInteger(display, format, value);
        return buffer;
    }

    std::string Decimal(double value)
    {
        WriteDecimal(display, MachFormat, value);
        return buffer;
    }

    char buffer[41] = {};
    StringElement display{};
};

TEST_F(NumberWriter, IntegersPrintAsC)
{
    const struct {
        const NumberFormat& Format;
        const char* C;
    } formats[] = {{IasFormat, "%3d"}, {HeadingFormat, "%03d "}, {VerticalSpeedFormat, "%5d "}};
    std::vector<int32_t> values = {0,     1,     -1,    7,      -7,      42,        -42,       99,
                                   -99,   100,   -100,  999,    -999,    1000,      -1000,     9999,
                                   -9999, 99999, -9999, 100000, -100000, INT32_MAX, INT32_MIN, INT32_MIN + 1};
    std::mt19937 random(1998);
    for (int i = 0; i < 100000; ++i)
        values.push_back(static_cast<int32_t>(random()) >> (random() % 32));
    for (const auto& f : formats) {
        for (int32_t value : values) {
            char expected[40];
            std::snprintf(expected, sizeof expected, f.C, value);
            ASSERT_EQ(Integer(f.Format, value), expected) << f.C << " of " << value;
        }
    }
}

TEST_F(NumberWriter, MachRoundsTheExactValueHalfAwayFromZero)
{
    // As the platform's msvcrt printed them.
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {0.125, "0.13"},
        {0.625, "0.63"},
        {-0.125, "-0.13"},
        {0.025, "0.03"},
        {2.675, "2.67"},
        {1.005, "1.00"},
        {-0.001, "-0.00"},
        {-0.0, "-0.00"},
        {0.0, "0.00"},
        {99.995, "100.00"},
        {999.994, "999.99"},
        {999.995, "1000.00"},
        {0.285, "0.28"},
        {0.78, "0.78"},
        {0.8, "0.80"},
        {1.0, "1.00"},
        {0.004999, "0.00"},
        {0.005, "0.01"},
        {-0.005, "-0.01"},
        {4294967.29, "4294967.29"},
        {std::numeric_limits<double>::denorm_min(), "0.00"},
        {-std::numeric_limits<double>::denorm_min(), "-0.00"},
        {std::numeric_limits<double>::min(), "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal(c.Value), c.Text) << c.Value;
}

TEST_F(NumberWriter, MachShowsNoNumberItCannotPrint)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::string dashes(display.CharCount, '-');
    for (double value :
         {inf, -inf, std::nan(""), -std::nan(""), 42949672.96, -1e300, 1e300, std::numeric_limits<double>::max()})
        EXPECT_EQ(Decimal(value), dashes) << value;
}

// Every two-decimal tie the display can show, with its neighbours on either
// side, and a spread of values across the range that fits.
std::vector<double> MachSamples()
{
    std::vector<double> values;
    const auto around = [&values](double tie) {
        double below = tie, above = tie;
        values.push_back(tie);
        for (int i = 0; i < 2; ++i) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            values.push_back(below);
            values.push_back(above);
        }
    };
    for (int k = 0; k < 100000; ++k)
        around((2.0 * k + 1) / 200.0); // 0.005 to 999.995
    for (int k = 0; k < 10000; ++k)
        around(-(2.0 * k + 1) / 200.0); // -0.005 to -99.995
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> fits(-100.0, 1000.0);
    for (int i = 0; i < 450000; ++i)
        values.push_back(fits(random));
    return values;
}

TEST_F(NumberWriter, MachMatchesTheExactReferenceAcrossTheRangeAndEveryTie)
{
    const std::vector<double> values = MachSamples();
    ASSERT_GE(values.size(), 1000000u);
    for (double value : values)
        ASSERT_EQ(Decimal(value), ExactTwoDecimalText(value)) << std::hexfloat << value;
}

} // namespace
} // namespace gaugehost
