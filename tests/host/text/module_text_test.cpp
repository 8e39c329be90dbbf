// A module's strings as reports show them: plain ASCII, one line, and the
// original bytes readable from it.
#include <gtest/gtest.h>

#include <string>

#include "host/text/module_text.h"

namespace gaugehost {
namespace {

TEST(ModuleText, PrintableAsciiAsItselfEveryOtherByteEscaped)
{
    const struct {
        std::string Bytes;
        std::string Shown;
    } cases[] = {
        {"TAVO_TORVIK", "\"TAVO_TORVIK\""},
        {"", "\"\""},
        {"TA\xC3O", "\"TA\\xC3O\""},
        {std::string("a\0b\n\x7F\x1B[2J", 9), "\"a\\x00b\\x0A\\x7F\\x1B[2J\""},
        // A quote or backslash of the module's own cannot pass for an escape.
        {"say \"\\x41\"", "\"say \\\"\\\\x41\\\"\""},
        {"~ }", "\"~ }\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModuleText(c.Bytes), c.Shown);
        EXPECT_EQ(EscapedModuleText(c.Bytes), c.Shown.substr(1, c.Shown.size() - 2));
    }
}

TEST(ShownFileText, WellFormedUtf8AsItselfControlAndMalformedBytesEscaped)
{
    const struct {
        std::string Bytes;
        std::string Shown;
    } cases[] = {
        {"/home/pilot/Gauges/torvik.gau", "/home/pilot/Gauges/torvik.gau"},
        {"Jar\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x9B\xA9.gau",
         "Jar\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x9B\xA9.gau"},
        {"USER32.dll\x83", "USER32.dll\\x83"},
        {"a\nb\x1B[2J\x7F", "a\\x0Ab\\x1B[2J\\x7F"},
        // Cut short, overlong, a surrogate, past U+10FFFF: each byte escaped.
        {"\xC3", "\\xC3"},
        {"\xC0\xAF", "\\xC0\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"\xE6\x97", "\\xE6\\x97"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownFileText(c.Bytes), c.Shown) << c.Shown;
    }
}

} // namespace
} // namespace gaugehost
