// The bench's stand-ins for the system formatters keep the Windows
// originals' rules, since the modules are written against those.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/loader/stand_ins/windows_stand_ins.h"
#include "host/panel/module_fault.h"

namespace bench {
namespace {

using Wsprintf = int(__attribute__((cdecl)) *)(char*, const char*, ...);
using Snprintf = int(__attribute__((cdecl)) *)(char*, unsigned, const char*, ...);

template <typename T>
T StandInFor(const char* name)
{
    for (const StandIn& standIn : WindowsStandIns()) {
        if (standIn.Name == name) return reinterpret_cast<T>(standIn.Address);
    }
    ADD_FAILURE() << "no stand-in for " << name;
    return nullptr;
}

TEST(WindowsStandIns, SnprintfKeepsTheWindowsReturnConventions)
{
    const auto snprintf = StandInFor<Snprintf>("_snprintf");
    ASSERT_NE(snprintf, nullptr);
    const struct {
        unsigned Count;
        const char* Format;
        double Value;
        int Result;
        const char* Text; // what the buffer holds after the call, up to the first '#'
    } cases[] = {
        {16, "%3.2f", 0.8, 4, "0.80"},      // room to spare: terminated
        {4, "%3.2f", 0.8, 4, "0.80####"},   // exactly full: not terminated
        {3, "%3.2f", 0.8, -1, "0.8#####"},  // too long: cut, -1, not terminated
        {16, "%5d ", -1500.0, 6, "-1500 "}, // (an int, passed below)
    };
    for (const auto& c : cases) {
        // Three rows share one format, so the count is needed to tell which one failed.
        SCOPED_TRACE(c.Format + std::to_string(c.Count));
        // One byte more than the largest Count. The '#' fill shows which bytes a call left alone:
        // with Count 3, "0.8" is followed by five untouched marks.
        char buffer[17];
        std::memset(buffer, '#', sizeof buffer);
        // A variadic call passes its argument by its own type, so a %d row must hand over an int,
        // not the double the table holds.
        const bool integer = std::strchr(c.Format, 'd') != nullptr;
        const int result = integer ? snprintf(buffer, c.Count, c.Format, static_cast<int>(c.Value))
                                   : snprintf(buffer, c.Count, c.Format, c.Value);
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(std::string(buffer, std::strlen(c.Text)), c.Text);
        // A terminator is due only if the text left room for it: 4 of 16 has one at buffer[4], 4
        // of 4 and -1 have none.
        if (result >= 0 && static_cast<unsigned>(result) < c.Count) {
            EXPECT_EQ(buffer[result], '\0');
        }
    }
}

TEST(WindowsStandIns, WsprintfFormatsIntegersWithinItsLimit)
{
    const auto wsprintf = StandInFor<Wsprintf>("wsprintfA");
    ASSERT_NE(wsprintf, nullptr);
    char buffer[2048];
    EXPECT_EQ(wsprintf(buffer, "%.3d", 45), 3);
    EXPECT_STREQ(buffer, "045");
    // Precision counts digits, not the sign: three digits and the minus make 4.
    EXPECT_EQ(wsprintf(buffer, "%.3d", -5), 4);
    EXPECT_STREQ(buffer, "-005");
    EXPECT_EQ(wsprintf(buffer, "%ld|%lx|%s", -2147483647 - 1, 0xBEEF, "ok"), 19);
    EXPECT_STREQ(buffer, "-2147483648|beef|ok");
    // Never more than 1024 bytes, the terminating zero included.
    const std::string wide(1500, 'w');
    // 1023 characters and the zero make 1024; the larger buffer leaves room to see an overrun.
    EXPECT_EQ(wsprintf(buffer, "%s", wide.c_str()), 1023);
    EXPECT_EQ(std::strlen(buffer), 1023u);
}

TEST(WindowsStandIns, AFormatTheOriginalCannotServeIsAModuleFault)
{
    const auto wsprintf = StandInFor<Wsprintf>("wsprintfA");
    ASSERT_NE(wsprintf, nullptr);
    std::string failure;
    char buffer[64];
    // The fault comes back as false with its message in failure, so the test itself goes on.
    EXPECT_FALSE(CallIntoModule([&] { wsprintf(buffer, "%3.2f", 0.8); }, failure));
    EXPECT_EQ(failure, "wsprintfA: unsupported format \"%3.2f\"");
    EXPECT_FALSE(CallIntoModule([&] { wsprintf(buffer, "%n", buffer); }, failure));
    EXPECT_NE(failure.find("unsupported format"), std::string::npos);
}

} // namespace
} // namespace bench
