// Which requests gaugehost serve takes: only those that name it by its
// loopback address.
#include <gtest/gtest.h>

#include "host/workbench/request_rules.h"

namespace gaugehost {
namespace {

TEST(RequestRules, TakeOnlyTheServersOwnLocalAddress)
{
    const struct {
        const char* Host;
        const char* Origin;
        bool Taken;
    } cases[] = {
        {"127.0.0.1:8098", "http://127.0.0.1:8098", true},
        {"localhost:8098", "http://localhost:8098", true},
        {"127.0.0.1:8099", "http://127.0.0.1:8099", false}, // another port
        {"127.0.0.1", "http://127.0.0.1", false},
        {"attacker.example:8098", "http://attacker.example:8098", false}, // a rebound name
        {"127.0.0.1:8098.attacker.example", "http://127.0.0.1:8098.attacker.example", false},
        {"[::1]:8098", "http://[::1]:8098", false}, // it listens on IPv4 only
        {"", "null", false},
        {"127.0.0.1:8098 ", "https://127.0.0.1:8098", false},
        {"LOCALHOST:8098", "http://127.0.0.1:8098/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Host);
        EXPECT_EQ(IsLocalHost(c.Host, 8098), c.Taken);
        EXPECT_EQ(IsLocalOrigin(c.Origin, 8098), c.Taken) << c.Origin;
    }
}

} // namespace
} // namespace gaugehost
