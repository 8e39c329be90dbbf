// Names compared as Windows compares a folder's entries: case does not
// count in any alphabet, and nothing else is folded.
#include <gtest/gtest.h>

#include <string>

#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

struct NamePair {
    std::string A, B;
    bool Same;
};

TEST(WindowsName, MatchesAsTheFileSystemDoes)
{
    const NamePair pairs[] = {
        {"panel.CFG", "Panel.cfg", true},
        {"Jet \xC3\x84 2", "JET \xC3\xA4 2", true},                                             // Ä, ä
        {"J\xC3\xBCrgen", "J\xC3\x9CRGEN", true},                                               // ü, Ü
        {"\xC3\xBF", "\xC5\xB8", true},                                                         // ÿ, Ÿ
        {"\xC5\x93uvre", "\xC5\x92UVRE", true},                                                 // œ, Œ
        {"\xD0\xA1\xD0\xB0\xD0\xBC\xD0\xBE\xD0\xBB\xD1\x91\xD1\x82",                            // Самолёт
         "\xD0\xA1\xD0\x90\xD0\x9C\xD0\x9E\xD0\x9B\xD0\x81\xD0\xA2", true},                     // САМОЛЁТ
        {"\xCE\xB1\xCE\xAC", "\xCE\x91\xCE\x86", true},                                         // αά, ΑΆ
        {"\xEF\xBD\x81", "\xEF\xBC\xA1", true},                                                 // full-width a, A
        {"\xE9\xA3\x9B\xE8\xA1\x8C\xE6\xA9\x9F", "\xE9\xA3\x9B\xE8\xA1\x8C\xE6\xA9\x9F", true}, // 飛行機
        {"\xE9\xA3\x9B", "\xE8\xA1\x8C", false},
        {"a\xC3\xA4", "a\xC3\xA5", false}, // ä is not å
        {"e", "\xC3\xA9", false},          // no accent folded away
        {"Gauges", "Gauge", false},
        {"\xE4", "\xC3\x84", false}, // a lone cp1252 byte is not the character it spells
        {"\xE4", "\xE4", true},
        {"\xE4", "\xC4", false},
        {"\xC3", "\xC3", true}, // a cut character matches only its own bytes
        {"", "", true},
    };
    for (const NamePair& pair : pairs) {
        EXPECT_EQ(SameWindowsName(pair.A, pair.B), pair.Same) << pair.A << " / " << pair.B;
        EXPECT_EQ(SameWindowsName(pair.B, pair.A), pair.Same) << pair.B << " / " << pair.A;
    }
}

} // namespace
} // namespace gaugehost
