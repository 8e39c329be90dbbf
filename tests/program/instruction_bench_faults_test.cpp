// The instruction benchmark on copies of selvane with one record changed: it
// serves a module as the panel host does, so what the host serves it serves
// and what the host refuses it refuses, and what it cannot read in its
// emulator it says, by the emulator's call, instead of measuring on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/module_host/panel_host.h"
#include "loader_landmarks.h"
#include "program_run.h"

namespace gaugehost {
namespace {

using pe_test::PeLandmarks;

const std::string Selvane = std::string(GAUGE_DIST_DIR) + "/selvane.gau";

// selvane with the word at `address` (in `host`'s loaded copy) set to `word`.
std::string PatchedCopy(const PanelHost& host, const void* address, uint32_t word, const std::string& name)
{
    std::vector<uint8_t> bytes = pe_test::ReadBytes(Selvane);
    const auto rva = static_cast<uint32_t>(static_cast<const uint8_t*>(address) - host.Image().Base());
    const std::optional<std::size_t> at = PeLandmarks(bytes).FileOffset(bytes, rva);
    EXPECT_TRUE(at.has_value()) << name;
    if (at) pe_test::Put32(bytes, *at, word);
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

ProgramRun Bench(const std::string& module) { return RunProgram(Quoted(INSTRUCTION_BENCH) + " " + Quoted(module)); }

// Both give a display buffers up to the same length, and refuse a longer
// one.
TEST(InstructionBenchFaults, BothHostsServeTheSameDisplayLengths)
{
    PanelHost original;
    std::string error;
    ASSERT_TRUE(original.Load(Selvane, error)) << error;
    auto* course = reinterpret_cast<StringElement*>(original.Children().at(0));
    ASSERT_EQ(course->Header.ElementKind, StringKind);
    struct Case {
        uint32_t CharCount;
        const char* HostRefusal; // null where the host serves it
        const char* BenchRefusal;
    };
    const Case cases[] = {
        {240, nullptr, nullptr},
        {MaxCharCount, nullptr, nullptr},
        {MaxCharCount + 1, "CharCount 257 is not between 1 and 256",
         "the display at child 1 declares 257 characters, more than the host offers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.CharCount);
        const std::string copy =
            PatchedCopy(original, &course->CharCount, c.CharCount, "chars" + std::to_string(c.CharCount) + ".gau");
        PanelHost host;
        const bool loaded = host.Load(copy, error);
        if (c.HostRefusal == nullptr) {
            ASSERT_TRUE(loaded) << error;
            ASSERT_TRUE(host.Install() && host.Initialize() && host.RefreshElements()) << host.Failure();
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_NE(error.find(c.HostRefusal), std::string::npos) << error;
        }
        const ProgramRun run = Bench(copy);
        EXPECT_EQ(run.Status, c.BenchRefusal == nullptr ? 0 : 1) << run.Out << run.Err;
        if (c.BenchRefusal != nullptr) {
            EXPECT_NE(run.Err.find(c.BenchRefusal), std::string::npos) << run.Err;
        }
    }
}

TEST(InstructionBenchFaults, AGaugeNameItCannotReadIsNamedByTheEmulatorsCall)
{
    PanelHost original;
    std::string error;
    ASSERT_TRUE(original.Load(Selvane, error)) << error;
    // Far from the image and the benchmark's own pages, wherever it is placed.
    const std::string wild = PatchedCopy(original, &original.Gauge().GaugeName, 0x01000000, "wild-name.gau");

    PanelHost host;
    EXPECT_FALSE(host.Load(wild, error));
    EXPECT_NE(error.find("the gauge name is not a terminated string inside the image"), std::string::npos) << error;

    const ProgramRun run = Bench(wild);
    EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
    EXPECT_NE(run.Err.find("reading the module's first gauge: uc_mem_read of 1 bytes at"), std::string::npos)
        << run.Err;
}

} // namespace
} // namespace gaugehost
