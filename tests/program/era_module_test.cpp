// A gauge built as the era's authors built theirs (tests/fixtures/era_module): C++ on
// msvcrt with the C runtime's start-up, importing dozens of KERNEL32 and
// msvcrt functions. gaugehost.exe, on the Windows loader, checks and draws it
// like ours; the Linux gaugehost, which stands in for one system function,
// hands it to gaugehost.exe under Wine (gaugehost_platforms_test), and where
// Wine cannot run says what it imports and what to use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loader_landmarks.h"
#include "program_run.h"

namespace gaugehost {
namespace {

ProgramRun RunGaugehost(const std::string& args, const std::string& environment = "")
{
    return RunProgram(environment + GaugehostCommand(args));
}

const std::string EraModule = Quoted(ERA_MODULE);

// The Linux gaugehost would hand these modules to gaugehost.exe under Wine;
// kept here, it has only the face to show of them.
#ifdef _WIN32
const std::string Here = "";
#else
const std::string Here = "--no-wine ";
#endif

std::string FaceModule(const std::string& name) { return Quoted(std::string(FACE_MODULE_DIR) + "/" + name); }

// A module that does not run here: run shows its face and its elements,
// and fails with the reason.
TEST(FaceOnlyRuns, ShowTheFaceAndItsElementsAndFailWithTheReason)
{
#ifdef _WIN32
    const char* kindsReason = "its gauge uses element kinds 1 and 5, which gaugehost does not run";
    const char* refusingReason = "the Windows loader refused it";
#else
    const char* kindsReason = "unresolved import \"KERNEL32.dll!";
    const char* refusingReason = kindsReason;
#endif
    const struct {
        std::string Module;
        std::string Options;
        std::vector<std::string> Out;
        const char* Reason;
    } runs[] = {
        {"kinds.gau",
         "--state",
         {"\nroot: static image at 0,0, bitmap 100\n", "\nchild 1: static image at 2,2, bitmap 101, lit\n",
          "\nchild 3: icon at 30,2, value 0, image 102\n", "\nchild 4: text at 2,20, kind 2, not run\n",
          "\nchild 5: kind 1 at 2,12, not run\n", "\nchild 6: kind 5 at 40,14, not run\n"},
         kindsReason},
        {"kinds.gau", "--json", {"\"kind\": \"kind 5\",\n", "\"kind_number\": 2,\n", "\"run\": false\n"}, kindsReason},
        {"pair.gau",
         "--gauge right --state",
         {", gauge \"right\"\n", "\nroot: static image at 0,0, bitmap 110\n"},
         Here.empty() ? nullptr : kindsReason},
        {"refusing.gau",
         "--set 45=3 --click 3,3 --state",
         {"\nchild 1: static image at 2,2, bitmap 101, lit\n"},
         refusingReason},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.Module + " " + run.Options);
        const std::string png = TempPath("face.png");
        const ProgramRun ran =
            RunGaugehost(Here + FaceModule(run.Module) + " " + run.Options + " --png " + Quoted(png));
        const std::string out = Lines(ran.Out);
        for (const std::string& line : run.Out)
            EXPECT_NE(out.find(line), std::string::npos) << out;
        EXPECT_TRUE(Slurp(png).starts_with("\x89PNG")) << ran.Err;
        std::remove(png.c_str());
        if (run.Reason == nullptr) {
            EXPECT_EQ(ran.Status, 0) << ran.Err; // gaugehost.exe runs both gauges of the pair
            continue;
        }
        EXPECT_EQ(ran.Status, 1) << ran.Err;
        EXPECT_NE(ran.Err.find(" does not run here: " + std::string(run.Reason)), std::string::npos) << ran.Err;
        EXPECT_NE(ran.Err.find("; only its face is shown\n"), std::string::npos) << ran.Err;
    }
}

// check tells a module that does not run here from a damaged one: its
// records are checked without running it and pass; the checks that would
// run it are skipped with the reason, or fail where the loader refused it.
TEST(FaceOnlyRuns, CheckSaysNotRunNotDamaged)
{
#ifdef _WIN32
    const char* kindsSkipped = "\nskipped routines: gauge \"kinds\": its gauge uses element kinds 1 and 5, which "
                               "gaugehost does not run\n";
    const char* refused = "FAILED  module-loads: the Windows loader refused it";
#else
    // Kept here (--no-wine), neither is called unusable for its imports:
    // what needs it loaded is skipped with the reason.
    const char* kindsSkipped = "\nskipped routines: not loaded here: it imports KERNEL32.dll!";
    const char* refused = "skipped module-loads: not loaded here: it imports KERNEL32.dll!";
#endif
    const struct {
        const char* Module;
        int Status;
        std::vector<std::string> Lines;
        const char* Summary;
    } checks[] = {
#ifdef _WIN32
        {"kinds.gau", 0, {"passed  records: gauges: \"kinds\"\n", kindsSkipped}, "2 passed, 0 failed, 9 skipped\n"},
        {"pair.gau", 0, {"passed  records: gauges: \"left\", \"right\"\n"}, "7 passed, 0 failed, 4 skipped\n"},
        {"refusing.gau",
         1,
         {refused, "\npassed  records: gauges: \"left\", \"right\"\n"},
         "1 passed, 1 failed, 9 skipped\n"},
#else
        {"kinds.gau", 0, {"passed  records: gauges: \"kinds\"\n", kindsSkipped}, "1 passed, 0 failed, 10 skipped\n"},
        {"refusing.gau",
         0,
         {refused, "\npassed  records: gauges: \"left\", \"right\"\n"},
         "1 passed, 0 failed, 10 skipped\n"},
#endif
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(check.Module);
        const ProgramRun run = RunGaugehost("check " + Here + FaceModule(check.Module));
        EXPECT_EQ(run.Status, check.Status) << run.Out << run.Err;
        const std::string out = Lines(run.Out);
        for (const std::string& line : check.Lines)
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        EXPECT_TRUE(out.ends_with(check.Summary)) << out;
    }
}

// In a panel, a gauge that does not run is listed with its face's elements,
// and stderr says that only its face is shown; the panel itself succeeds.
TEST(FaceOnlyRuns, APanelListsTheFaceAndSaysWhy)
{
    const std::string folder = TempPath("face_panel");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/panel.cfg") << "[Window00]\nsize_mm=200,100\ngauge00=kinds!kinds, 10, 20, 128\n";
    const std::string gauges = Quoted(std::string(FACE_MODULE_DIR));
    const ProgramRun state = RunGaugehost("panel " + Here + Quoted(folder + "/panel.cfg") + " --gauges " + gauges +
                                          " --state --png " + Quoted(folder + "/panel.png"));
    EXPECT_EQ(state.Status, 0) << state.Err;
    const std::string out = Lines(state.Out);
    EXPECT_NE(out.find("\ngauge00: kinds!kinds at 10,20, 128 x 64, not run, its face shown: "), std::string::npos)
        << out;
    EXPECT_NE(out.find("\n  child 6: kind 5 at 40,14, not run\n"), std::string::npos) << out;
    EXPECT_NE(state.Err.find("gaugehost: gauge00 (kinds!kinds): does not run: "), std::string::npos) << state.Err;
    EXPECT_NE(state.Err.find("; only its face is shown\n"), std::string::npos) << state.Err;
    EXPECT_EQ(state.Err.find("drawn as a box"), std::string::npos) << state.Err;
    EXPECT_TRUE(Slurp(folder + "/panel.png").starts_with("\x89PNG"));
    const ProgramRun json =
        RunGaugehost("panel " + Here + Quoted(folder + "/panel.cfg") + " --gauges " + gauges + " --json");
    EXPECT_EQ(json.Status, 0) << json.Err;
    EXPECT_NE(json.Out.find("\"shown\": false,"), std::string::npos) << json.Out;
    EXPECT_NE(json.Out.find("\"face\": {"), std::string::npos) << json.Out;
    EXPECT_NE(json.Out.find("\"gauge\": \"kinds\","), std::string::npos) << json.Out;
    std::filesystem::remove_all(folder);
}

// A panel that places a module on a C runtime is checked whole: on the
// Windows loader its module passes its own checks; where the Linux
// gaugehost cannot hand it to Wine, the panel is checked here all the same
// and the module's own checks are one warning that says why.
TEST(EraModulePanel, IsCheckedWholeWhereverItRuns)
{
    const std::filesystem::path folder = TempPath("era_checked_panel");
    std::filesystem::create_directories(folder);
    const std::string panel = (folder / "panel.cfg").string();
    std::ofstream(panel) << "[Window Titles]\nWindow00=Main\n\n[Window00]\nsize_mm=100,50\ngauge00=era!era, 0, 0\n";
    std::filesystem::copy_file(ERA_MODULE, folder / "era.gau");
    const std::string args = "check " + Quoted(panel) + " --gauges " + Quoted(folder.string());
#ifdef _WIN32
    const ProgramRun run = RunGaugehost(args);
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_EQ(Lines(run.Out), "10 passed, 0 failed, 0 warned\n");
#else
    const ProgramRun run = RunGaugehost(args, "PATH=/nonexistent ");
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_NE(run.Err.find("Wine is not installed here (no wine on PATH); checking the panel here"), std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Out, "warning module-checks: " + panel +
                           ":6: gauge00: era.gau is not loaded here: it imports "
                           "KERNEL32.dll!DeleteCriticalSection and 28 more functions the Linux gaugehost has no "
                           "stand-ins for; gaugehost.exe loads it; the checks that run it were skipped\n"
                           "9 passed, 0 failed, 1 warned\n");
#endif
    std::filesystem::remove_all(folder);
}

#ifdef _WIN32

TEST(EraModuleOnWindows, PassesEveryCheck)
{
    const ProgramRun run = RunGaugehost("check " + EraModule);
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_TRUE(Lines(run.Out).ends_with("10 passed, 0 failed, 1 skipped\n")) << run.Out;
    EXPECT_NE(run.Out.find("passed  entry-points"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("passed  text-callbacks: gauge \"era\": 1 text callback"), std::string::npos) << run.Out;
}

TEST(EraModuleOnWindows, DrawsTheNumberTheCRuntimeFormatted)
{
    const struct {
        const char* Value;
        const char* Text; // %+7.0f, or dashes where that is wider than the readout
    } cases[] = {
        {"-1500", "  -1500"},
        {"250.4", "   +250"},
        {"-0.2", "     -0"},
        {"123456789", "-------"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        const std::string png = TempPath("era.png");
        const ProgramRun run =
            RunGaugehost(EraModule + " --set 120=" + c.Value + " --click 30,10 --state --png " + Quoted(png));
        EXPECT_EQ(run.Status, 0) << run.Err;
        const std::string out = Lines(run.Out);
        EXPECT_NE(out.find("key event 0x10054 value 0\n"), std::string::npos) << out;
        EXPECT_NE(out.find(", version 1.2, gauge \"era\"\n"), std::string::npos) << out;
        EXPECT_NE(out.find("text \"" + std::string(c.Text) + "\""), std::string::npos) << out;
        const std::string picture = Slurp(png);
        EXPECT_TRUE(picture.starts_with("\x89PNG")) << png;
        std::remove(png.c_str());
    }
}

#else

// A wine on PATH that does not start, as on a kernel that runs no 32-bit
// programs; it says so if anything asks it to run a program.
class BrokenWine : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ + "/wine") << "#!/bin/sh\necho wine ran \"$@\" >&2\nexit 126\n";
        std::filesystem::permissions(folder_ + "/wine", std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path() const { return "PATH=" + Quoted(folder_) + ":/usr/bin:/bin "; }

private:
    std::string folder_ = TempPath("broken_wine");
};

// Where Wine cannot run, every command that would run the module ends with a
// status and says what it imports and what to use, and nothing else.
TEST_F(BrokenWine, WithoutWineEachCommandSaysWhatItImportsAndWhatToUse)
{
    const std::string panelFolder = TempPath("era_panel");
    std::filesystem::create_directories(panelFolder);
    const std::string panel = panelFolder + "/panel.cfg";
    std::ofstream(panel) << "[Window00]\nsize_mm=100\ngauge00=selvane!selvane, 0, 0\n\n"
                            "[Window01]\nsize_mm=100\ngauge00=era!era, 0, 0\n";
    std::filesystem::copy_file(std::string(GAUGE_DIST_DIR) + "/selvane.gau", panelFolder + "/selvane.gau");
    std::filesystem::copy_file(ERA_MODULE, panelFolder + "/era.gau");
    const std::string commands[] = {
        "check " + EraModule,
        EraModule + " --state",
        "panel " + Quoted(panel) + " --gauges " + Quoted(panelFolder),
        "serve " + EraModule + " --port 0",
    };
    const struct {
        std::string Environment;
        const char* Why;
    } wines[] = {
        {"PATH=/nonexistent ", "Wine is not installed here (no wine on PATH)"},
        {Path(), "Wine does not start here ("},
    };
    for (const auto& wine : wines) {
        for (const std::string& command : commands) {
            SCOPED_TRACE(wine.Environment + command);
            const ProgramRun run = RunGaugehost(command, wine.Environment);
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Out, "");
            EXPECT_NE(run.Err.find("era.gau imports what the Linux gaugehost has no stand-ins for: KERNEL32.dll ("),
                      std::string::npos)
                << run.Err;
            EXPECT_NE(run.Err.find("), msvcrt.dll ("), std::string::npos) << run.Err;
            EXPECT_NE(run.Err.find(", _snprintf, "), std::string::npos) << run.Err;
            EXPECT_NE(run.Err.find(wine.Why), std::string::npos) << run.Err;
            EXPECT_NE(run.Err.find("; run it with gaugehost.exe on Windows, or here under Wine"), std::string::npos)
                << run.Err;
            EXPECT_EQ(run.Err.find("wine ran"), std::string::npos) << run.Err;
        }
    }
    std::filesystem::remove_all(panelFolder);
}

// Modules whose every import has a stand-in stay on this bench.
TEST_F(BrokenWine, OursAreNeverHandedOver)
{
    const ProgramRun run =
        RunGaugehost(Quoted(std::string(GAUGE_DIST_DIR) + "/selvane.gau") + " --set 45=7 --state", Path());
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_NE(run.Out.find("text \"007\""), std::string::npos) << run.Out;
}

// Whether `text` is one for a terminal: printable ASCII and line ends only,
// which is what escaping makes of anything a module holds.
bool OnlyPrintableLines(const std::string& text)
{
    return std::ranges::all_of(text, [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); });
}

// A damaged import table names a DLL in bytes no terminal should get raw; the
// fuzz of damaged modules found them in the hand-over line. Every message
// that names it, handed over or not, shows them escaped.
TEST(EraModuleOnLinux, AnImportNamedInRawBytesIsShownEscapedInEveryMessage)
{
    std::vector<uint8_t> bytes = pe_test::ReadBytes(ERA_MODULE);
    const std::string dll("msvcrt.dll\0", 11);
    const auto at = std::search(bytes.begin(), bytes.end(), dll.begin(), dll.end());
    ASSERT_NE(at, bytes.end());
    *at = 0x83;
    *(at + 1) = 0x1B;
    const std::string folder = TempPath("raw_import");
    std::filesystem::create_directories(folder);
    const std::string module = folder + "/m.gau";
    std::ofstream(module, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A wine that starts, so that the hand-over line is said, and then says
    // only that it ran.
    std::ofstream(folder + "/wine") << "#!/bin/sh\n[ \"$1\" = --version ] && exit 0\necho wine ran >&2\nexit 2\n";
    std::filesystem::permissions(folder + "/wine", std::filesystem::perms::owner_all);
    // A build without gaugehost.exe beside it (the sanitizers') says that
    // instead of handing over; either line names the DLL.
    const struct {
        std::string Environment;
        std::string Options;
        std::vector<std::string> SaysOneOf;
    } runs[] = {
        {"PATH=/nonexistent ", "", {"no stand-ins for: KERNEL32.dll ("}},
        {"", "--no-wine", {"no stand-ins for: KERNEL32.dll ("}},
        {"PATH=" + Quoted(folder) + ":/usr/bin:/bin ",
         "",
         {"; running it with gaugehost.exe under Wine", "gaugehost.exe is neither beside gaugehost nor in its build"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.Environment + run.Options);
        const ProgramRun ran = RunGaugehost("check " + run.Options + " " + Quoted(module), run.Environment);
        EXPECT_TRUE(std::ranges::any_of(run.SaysOneOf, [&](const std::string& says) {
            return ran.Err.find(says) != std::string::npos;
        })) << ran.Err;
        EXPECT_NE(ran.Err.find("\\x83\\x1Bvcrt.dll"), std::string::npos) << ran.Err;
        EXPECT_TRUE(OnlyPrintableLines(ran.Err)) << ran.Err;
        EXPECT_TRUE(OnlyPrintableLines(ran.Out)) << ran.Out;
    }
    std::filesystem::remove_all(folder);
}

// Kept here, a sound module on a C runtime is not called unusable: what
// needs it loaded is skipped for the imports this build cannot bind, its
// records are checked all the same, and none of it fails.
TEST(EraModuleOnLinux, NoWineKeepsItHereAndSkipsWhatNeedsItLoaded)
{
    const ProgramRun run = RunGaugehost("check --no-wine " + EraModule);
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    const std::string reason = "not loaded here: it imports KERNEL32.dll!DeleteCriticalSection";
    for (const char* check : {"module-loads", "entry-points", "routines", "mouse-handlers"}) {
        EXPECT_NE(run.Out.find(std::string("skipped ") + check + ": " + reason), std::string::npos) << check << "\n"
                                                                                                    << run.Out;
    }
    EXPECT_NE(run.Out.find(reason + " and 28 more functions the Linux gaugehost has no stand-ins for; gaugehost.exe "
                                    "loads it\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("passed  records: gauges: "), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find(" passed, 0 failed, "), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("FAILED"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Err.find("not a usable gauge module"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("era.gau imports what the Linux gaugehost has no stand-ins for: "), std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("--no-wine"), std::string::npos) << run.Err;
    EXPECT_TRUE(OnlyPrintableLines(run.Out)) << run.Out;
}

#endif

} // namespace
} // namespace gaugehost
