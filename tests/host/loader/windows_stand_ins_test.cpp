// The bench's stand-in for USER32's formatter keeps the Windows original's
// rules, since the modules are written against those.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/guard/module_fault.h"
#include "system_formatter.h"

namespace gaugehost {
namespace {

TEST(WindowsStandIns, WsprintfFormatsIntegersWithinItsLimit)
{
    const auto wsprintf = StandInWsprintf();
    ASSERT_NE(wsprintf, nullptr);
    char buffer[2048];
    EXPECT_EQ(wsprintf(buffer, "%.3d", 45), 3);
    EXPECT_STREQ(buffer, "045");
    // The precision counts the minus sign, as USER32's does.
    EXPECT_EQ(wsprintf(buffer, "%.3d", -5), 3);
    EXPECT_STREQ(buffer, "-05");
    EXPECT_EQ(wsprintf(buffer, "%5.3d|%.3d|%.1d", -5, -55, -5), 12);
    EXPECT_STREQ(buffer, "  -05|-55|-5");
    EXPECT_EQ(wsprintf(buffer, "%ld|%lx|%s", -2147483647 - 1, 0xBEEF, "ok"), 19);
    EXPECT_STREQ(buffer, "-2147483648|beef|ok");
    // Never more than 1024 bytes, the terminating zero included.
    const std::string wide(1500, 'w');
    EXPECT_EQ(wsprintf(buffer, "%s", wide.c_str()), 1023);
    EXPECT_EQ(std::strlen(buffer), 1023u);
}

TEST(WindowsStandIns, AFormatTheOriginalCannotServeIsAModuleFault)
{
    const auto wsprintf = StandInWsprintf();
    ASSERT_NE(wsprintf, nullptr);
    std::string failure;
    char buffer[64];
    EXPECT_FALSE(CallIntoModule([&] { wsprintf(buffer, "%3.2f", 0.8); }, failure));
    EXPECT_EQ(failure, "wsprintfA: unsupported format \"%3.2f\"");
    EXPECT_FALSE(CallIntoModule([&] { wsprintf(buffer, "%n", buffer); }, failure));
    EXPECT_NE(failure.find("unsupported format"), std::string::npos);
    // The format is the module's: shown escaped, whatever its bytes.
    EXPECT_FALSE(CallIntoModule([&] { wsprintf(buffer, "%\xC3\n"); }, failure));
    EXPECT_EQ(failure, "wsprintfA: unsupported format \"%\\xC3\\x0A\"");
}

} // namespace
} // namespace gaugehost
