// The one whole-string integer reader, at each type its callers read (a
// command line's long long, a panel.cfg's int, a child's count), and the one
// hex writer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "host/text/hex_text.h"
#include "host/text/number_parse.h"

namespace gaugehost {
namespace {

// Gives text to ParseWholeInteger and ParseId, which return no value rather than a partial or
// wrapped number, and gives integers to Hex, which writes them with a 0x prefix.
TEST(NumberParse, WholeIntegerTakesTheWholeTextInTheTypesRange)
{
    const struct {
        const char* Text;
        std::optional<long long> Value;
    } cases[] = {
        {"12", 12},
        {"-5", -5},
        {"0", 0},
        {"", std::nullopt},
        {"12x", std::nullopt},
        {" 1", std::nullopt},
        {"+1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
    };
    // Compares optionals, so refused text cannot pass for a 0.
    for (const auto& c : cases)
        EXPECT_EQ(ParseWholeInteger(c.Text), c.Value) << '"' << c.Text << '"';

    EXPECT_EQ(ParseWholeInteger("fF", 16), 255);
    EXPECT_EQ(ParseWholeInteger<int>("2147483647"), 2147483647);
    // One past the top of int, though it would fit a long long: the range follows the type asked
    // for.
    EXPECT_EQ(ParseWholeInteger<int>("2147483648"), std::nullopt);
    EXPECT_EQ(ParseWholeInteger<std::size_t>("3"), 3u);
    EXPECT_EQ(ParseWholeInteger<std::size_t>("-1"), std::nullopt);
}

TEST(NumberParse, IdIsDecimalOrHexNeverOctal)
{
    EXPECT_EQ(ParseId("0x1F"), 31u);
    EXPECT_EQ(ParseId("0X1f"), 31u);
    // A leading zero does not change the base: 010 is 10, not 8.
    EXPECT_EQ(ParseId("010"), 10u);
    EXPECT_EQ(ParseId("4294967295"), 4294967295u);
    EXPECT_EQ(ParseId("4294967296"), std::nullopt);
    EXPECT_EQ(ParseId("-1"), std::nullopt);
    EXPECT_EQ(ParseId("0x"), std::nullopt);
    // The prefix is taken off once; the 0x1F left over is not all hex digits.
    EXPECT_EQ(ParseId("0x0x1F"), std::nullopt);
}

TEST(HexText, UpperCaseWithAtLeastTheDigitsAsked)
{
    EXPECT_EQ(Hex(0), "0x0");
    EXPECT_EQ(Hex(0x1F), "0x1F");
    // The width counts digits after 0x, so FF gets six zeros.
    EXPECT_EQ(Hex(0xFF, 8), "0x000000FF");
    EXPECT_EQ(Hex(0x123456789ABCDEF0ULL), "0x123456789ABCDEF0");
}

} // namespace
} // namespace gaugehost
