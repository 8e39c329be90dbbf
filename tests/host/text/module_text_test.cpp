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

} // namespace
} // namespace gaugehost
