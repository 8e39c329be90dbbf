// gaugehost.exe under Wine, on the Windows loader and the system DLLs, and the
// Linux gaugehost, on the bench's loader and stand-ins: for the same arguments
// they must send the same key events and draw the same picture, pixel for
// pixel. A difference is a stand-in that has drifted from the platform.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "program_run.h"

namespace gaugehost {
namespace {

struct Pixels {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgba;
};

Pixels ReadPng(const std::string& path)
{
    Pixels pixels;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &pixels.Width, &pixels.Height, &channels, 4);
    if (data == nullptr) return pixels;
    pixels.Rgba.assign(data, data + static_cast<std::size_t>(pixels.Width) * pixels.Height * 4);
    stbi_image_free(data);
    return pixels;
}

// Both pictures there, the same size and the same pixels; both removed.
void ExpectSamePixels(const std::string& linuxPng, const std::string& windowsPng)
{
    const Pixels linuxPicture = ReadPng(linuxPng), windowsPicture = ReadPng(windowsPng);
    std::remove(linuxPng.c_str());
    std::remove(windowsPng.c_str());
    ASSERT_FALSE(linuxPicture.Rgba.empty());
    ASSERT_EQ(windowsPicture.Width, linuxPicture.Width);
    ASSERT_EQ(windowsPicture.Height, linuxPicture.Height);
    int differing = 0, firstX = -1, firstY = -1;
    for (std::size_t at = 0; at < linuxPicture.Rgba.size(); at += 4) {
        if (std::equal(&linuxPicture.Rgba[at], &linuxPicture.Rgba[at] + 4, &windowsPicture.Rgba[at])) continue;
        if (differing++ == 0) {
            firstX = static_cast<int>(at / 4) % linuxPicture.Width;
            firstY = static_cast<int>(at / 4) / linuxPicture.Width;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ, the first at " << firstX << "," << firstY;
}

// The same run on each host; `windowsPaths` spells file names for Wine.
std::string Arguments(const std::string& module, const std::string& options, const std::string& png, bool windowsPaths)
{
    const std::string prefix = windowsPaths ? "Z:" : "";
    return Quoted(prefix + GAUGE_DIST_DIR + "/" + module) + " " + options + " --png " + Quoted(prefix + png);
}

TEST(GaugehostOnBothHosts, SameKeyEventsAndSamePixels)
{
    const struct {
        const char* Module;
        const char* Options;
    } runs[] = {
        {"torvik.gau", "--set 103=0 124=0 116=250 107=275 120=-1500 109=24000"},
        {"torvik.gau", "--set 103=1 106=1 108=1 115=1 124=1 116=250 107=275 120=-1500 109=24000 --boxes"},
        {"torvik.gau", "--set 103=1 115=0 117=1 118=0.78 109=35000 --click 18,102 --click 137,87 --click 300,60"},
        {"torvik.gau", "--set 103=1 117=1 118=0.125 120=-99999 109=123456 107=-7 --update 3"},
        {"selvane.gau", "--set 45=127 --click 10,10 --click 40,10"},
        {"selvane.gau", "--set 45=-5"},
        {"selvane.gau", "--set 45=-55"},
    };
    int index = 0;
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.Module) + " " + run.Options);
        const std::string linuxPng = TempPath("linux_" + std::to_string(index) + ".png");
        const std::string windowsPng = TempPath("windows_" + std::to_string(index) + ".png");
        ++index;
        const ProgramRun onLinux =
            RunProgram(Quoted(LINUX_GAUGEHOST) + " " + Arguments(run.Module, run.Options, linuxPng, false));
        const ProgramRun onWindows = RunProgram(Quoted(WINE) + " " + Quoted(WINDOWS_GAUGEHOST) + " " +
                                                Arguments(run.Module, run.Options, windowsPng, true));
        EXPECT_EQ(onLinux.Status, 0) << onLinux.Err;
        EXPECT_EQ(onWindows.Status, 0) << onWindows.Err;
        EXPECT_EQ(onWindows.Out, onLinux.Out);

        ExpectSamePixels(linuxPng, windowsPng);
    }
}

// A module that imports what the Linux bench has no stand-ins for (the
// era-style test module): the Linux gaugehost hands the same command line to
// gaugehost.exe under Wine, says so in one line, and what comes back is
// gaugehost.exe's own output, status and picture.
TEST(GaugehostOnBothHosts, HandsAModuleOnACRuntimeToGaugehostExe)
{
    const std::string era = ERA_MODULE;
    const std::string handedOver = era + " imports KERNEL32.dll, msvcrt.dll; running it with gaugehost.exe under Wine";
    const struct {
        const char* Command;
        const char* Options;
        bool Draws;
    } runs[] = {
        {"", "--set 120=-1500 --click 30,10 --state", true},
        {"", "--set 120=77.7 --json", true},
        {"check ", "", false},
        {"check ", "--only variables", false},
    };
    int index = 0;
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.Command) + run.Options);
        const std::string linuxPng = TempPath("era_linux_" + std::to_string(index) + ".png");
        const std::string windowsPng = TempPath("era_windows_" + std::to_string(index) + ".png");
        ++index;
        const auto arguments = [&](const std::string& png) {
            return run.Command + Quoted(era) + " " + run.Options + (run.Draws ? " --png " + Quoted(png) : "");
        };
        const ProgramRun onLinux = RunProgram(Quoted(LINUX_GAUGEHOST) + " " + arguments(linuxPng));
        const ProgramRun onWindows =
            RunProgram(Quoted(WINE) + " " + Quoted(WINDOWS_GAUGEHOST) + " " + arguments(windowsPng));
        EXPECT_EQ(onWindows.Status, 0) << onWindows.Out << onWindows.Err;
        EXPECT_EQ(onLinux.Status, onWindows.Status);
        EXPECT_EQ(onLinux.Out, onWindows.Out);
        EXPECT_EQ(onLinux.Err, "gaugehost: " + handedOver + "\n" + onWindows.Err);
        if (run.Draws) ExpectSamePixels(linuxPng, windowsPng);
    }
}

// At a terminal, as a builder on Linux runs either: Wine gives gaugehost.exe
// a console of its own there too, which is no Explorer window to keep open
// for a key (the Linux gaugehost hands this module to it).
TEST(GaugehostOnBothHosts, AtATerminalNeitherWaitsForAKey)
{
    const std::string check = " check " + Quoted(ERA_MODULE);
    for (const std::string& program : {Quoted(LINUX_GAUGEHOST), Quoted(WINE) + " " + Quoted(WINDOWS_GAUGEHOST)}) {
        SCOPED_TRACE(program);
        // script runs it on a terminal of its own; the end of script's input
        // would answer a wait for a key.
        const ProgramRun run = RunProgram("script -qec \"" + program + check + "\" /dev/null </dev/null");
        EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
        EXPECT_NE(run.Out.find("passed"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Out.find("Press a key"), std::string::npos) << run.Out;
    }
}

// The face of a gauge that does not run, read by the host's own PE loader on
// both: the Linux gaugehost kept off Wine, gaugehost.exe beside the Windows
// loader, which refuses the kinds; the same pixels, and both end with 1.
TEST(GaugehostOnBothHosts, DrawTheSameFaceOfAGaugeThatDoesNotRun)
{
    const std::string kinds = std::string(FACE_MODULE_DIR) + "/kinds.gau";
    const std::string linuxPng = TempPath("face_linux.png"), windowsPng = TempPath("face_windows.png");
    const ProgramRun onLinux =
        RunProgram(Quoted(LINUX_GAUGEHOST) + " --no-wine " + Quoted(kinds) + " --state --png " + Quoted(linuxPng));
    const ProgramRun onWindows = RunProgram(Quoted(WINE) + " " + Quoted(WINDOWS_GAUGEHOST) + " " +
                                            Quoted("Z:" + kinds) + " --state --png " + Quoted("Z:" + windowsPng));
    EXPECT_EQ(onLinux.Status, 1) << onLinux.Err;
    EXPECT_EQ(onWindows.Status, 1) << onWindows.Err;
    EXPECT_NE(onWindows.Err.find("does not run here: its gauge uses element kinds 1 and 5"), std::string::npos)
        << onWindows.Err;
    const auto elements = [](const std::string& out) { return Lines(out).substr(Lines(out).find("\nroot: ")); };
    EXPECT_EQ(elements(onWindows.Out), elements(onLinux.Out));
    ExpectSamePixels(linuxPng, windowsPng);
}

} // namespace
} // namespace gaugehost
