// torvik with one word of its file changed, as a module damaged elsewhere
// comes to a panel builder: what the checks of a module must find.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "program_run.h"

namespace gaugehost {

// The mouse table's first record: kind 1, an empty box, cursor -1, help id
// 0xA402; the next record's kind is MouseRecordBytes on.
inline std::string TorvikMouseTableStart()
{
    return std::string("\x01\0\0\0", 4) + std::string(16, '\0') + "\xFF\xFF\xFF\xFF" + std::string("\x02\xA4\0\0", 4);
}
inline constexpr int MouseRecordBytes = 44;

// torvik with the word `offset` bytes from `landmark`, a run of bytes that
// occurs once in the module, set to `value`; written to `path`, which it returns.
inline std::string DamagedTorvikAt(const std::string& path, const std::string& landmark, int offset, uint32_t value)
{
    std::string file = Slurp(std::string(GAUGE_DIST_DIR) + "/torvik.gau");
    const std::size_t found = file.find(landmark);
    EXPECT_NE(found, std::string::npos);
    EXPECT_EQ(file.find(landmark, found + 1), std::string::npos);
    for (int i = 0; i < 4; ++i)
        file.at(found + offset + i) = static_cast<char>(value >> (8 * i));
    std::ofstream(PathOf(path), std::ios::binary) << file;
    return path;
}

// The same in the test's temporary folder, under `name`.
inline std::string DamagedTorvik(const std::string& name, const std::string& landmark, int offset, uint32_t value)
{
    return DamagedTorvikAt(TempPath(name), landmark, offset, value);
}

// torvik whose install refuses its mouse table: its second record has kind 9,
// which `check` reports as routines' failure.
inline std::string TorvikWithUnknownMouseKind(const std::string& path)
{
    return DamagedTorvikAt(path, TorvikMouseTableStart(), MouseRecordBytes, 9);
}

} // namespace gaugehost
