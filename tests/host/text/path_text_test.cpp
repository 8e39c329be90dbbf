// Names handed between UTF-8 and the system, and a console's writer cutting
// its text only between characters.
#include <gtest/gtest.h>

#include <string>

#include "host/text/path_text.h"

namespace gaugehost {
namespace {

TEST(PathText, AWriteEndsBeforeACharacterNotYetWhole)
{
    const struct {
        std::string Bytes;
        std::size_t Complete;
    } cases[] = {
        {"", 0},
        {"panel.cfg", 9},
        {"J\xC3\xBC", 3},            // ü whole
        {"J\xC3", 1},                // its first byte only
        {"\xE9\xA3\x9B\xE8\xA1", 3}, // 飛 whole, 行 two bytes of three
        {"\xE9", 0},
        {"a\xF0\x9F\x98", 1},                // four-byte character, three come
        {"a\xF0\x9F\x98\x80", 5},            // and the fourth
        {"\x80\x80", 2},                     // stray continuation bytes: nothing to wait for
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3", 6}, // only the last character waits
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompleteUtf8Length(c.Bytes), c.Complete) << c.Bytes;
}

// A name in any script reaches the system and comes back the same.
TEST(PathText, NamesRoundTripThroughThePlatformsPath)
{
    for (const std::string name : {"Jet \xC3\x84 2", "\xD0\xA1\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBB\xD1\x91\xD1\x82",
                                   "\xE9\xA3\x9B\xE8\xA1\x8C\xE6\xA9\x9F/Panel/panel.cfg"}) {
        EXPECT_EQ(TextOf(PathOf(name)), name);
        EXPECT_EQ(TextOf(PathOf(name).filename()), name.substr(name.rfind('/') + 1));
    }
#ifdef _WIN32
    EXPECT_EQ(WideText("\xD0\xA4\xD0\xBE\xD0\xBD"), L"\u0424\u043E\u043D");
    EXPECT_EQ(Utf8Text(L"\u98DB\u884C\u6A5F"), "\xE9\xA3\x9B\xE8\xA1\x8C\xE6\xA9\x9F");
#endif
}

} // namespace
} // namespace gaugehost
