// The gaugehost program itself, run as a user runs it: exit status, messages
// and the files it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "program_run.h"

namespace bench {
namespace {

// The program, behind the runner this build needs (none, qemu-i386).
ProgramRun RunGaugehost(const std::string& args)
{
    // An empty runner adds nothing, not even a pair of quotes, which the shell would take for the
    // command to run. The arguments are appended as they stand, so a caller quotes its own paths,
    // as Dist does.
    const std::string runner = GAUGEHOST_RUNNER;
    return RunProgram((runner.empty() ? "" : Quoted(runner) + " ") + Quoted(GAUGEHOST_PROGRAM) + " " + args);
}

std::string Dist(const std::string& file) { return Quoted(std::string(GAUGE_DIST_DIR) + "/" + file); }

TEST(GaugehostProgram, RefusesWhatItCannotRunWithAMessageAndAStatus)
{
    const std::string text = TempPath("cli_notes.txt");
    std::ofstream(text) << "not a module\n";
    // Status 2 means the command line itself was refused; 1 means it was understood, but the
    // module, the gauge or the picture's path could not be used. Message is only a part of the
    // error output, which leaves room for a reason worded by the system.
    const struct {
        std::string Args;
        int Status;
        std::string Message;
    } cases[] = {
        {"", 2, "gaugehost: no module file given\nusage: gaugehost FILE.gau"},
        {Dist("torvik.gau") + " --update many", 2, "--update needs a whole number"},
        {Dist("torvik.gau") + " --wobble", 2, "unknown option --wobble"},
        {Quoted(text), 1, text + " is not a usable gauge module: "},
        {Quoted(GAUGEHOST_PROGRAM), 1, " is not a usable gauge module: "},
        {"/nonexistent/x.gau", 1, "cannot read /nonexistent/x.gau: No such file or directory"},
        {Quoted(::testing::TempDir()), 1, "is a directory, not a gauge module"},
        {Dist("torvik.gau") + " --gauge nope", 1, "no gauge named \"nope\"; the module has: TAVO_TORVIK"},
        {Dist("selvane.gau") + " --png /nonexistent/x.png", 1, "cannot write /nonexistent/x.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const ProgramRun run = RunGaugehost(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    std::remove(text.c_str());
}

TEST(GaugehostProgram, HelpExplainsTheStepsAndSucceeds)
{
    const ProgramRun run = RunGaugehost("--help");
    EXPECT_EQ(run.Status, 0);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the help begins with the usage.
    EXPECT_EQ(run.Out.rfind("usage: gaugehost FILE.gau", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("each followed by one more update"), std::string::npos);
    EXPECT_EQ(run.Err, "");
}

TEST(GaugehostProgram, PrintsKeyEventsAndWritesThePicture)
{
    const std::string png = TempPath("cli_torvik.png");
    // Variables are set after initialize, which arms the autothrottle it
    // finds off; then the KTS button engages its mode.
    const ProgramRun run = RunGaugehost(Dist("torvik.gau") + " --set 103=1 123=1 --click 18,24 --png " + Quoted(png));
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The whole output is compared, so an extra event, a missing one or the two in the other order
    // fails.
    EXPECT_EQ(run.Out, "key event 0x10144 value 1\nkey event 0x1022D value 0\n");
    const std::string file = Slurp(png);
    std::remove(png.c_str());
    // A PNG opens with 8 signature bytes, a 4-byte length and the 4 letters IHDR, then width and
    // height of 4 bytes each: 24 in all. Without this check, substr would throw on a file shorter
    // than 16 bytes.
    ASSERT_GE(file.size(), 24u);
    EXPECT_EQ(file.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(file.substr(12, 4), "IHDR");
    // Width and height, big-endian: 661 x 140, the panel's background.
    EXPECT_EQ(file.substr(16, 8), std::string("\0\0\x02\x95\0\0\0\x8C", 8));
}

TEST(GaugehostProgram, LogShowsEachStepsServiceCalls)
{
    const ProgramRun run = RunGaugehost(Dist("selvane.gau") + " --log --update 2 --click 30,10 --click 60,60");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Several of these texts run over a line break, which ties a step's heading to the first call
    // or event logged under it.
    for (const char* line :
         {"# install\nInstallElementList(", "# initialize\nInitializeElementList(", "# update 2\nUpdateElementList(",
          "# click 30,10 on mouse record 4\nkey event 0x1007F value 0\n", "# update after click 30,10\n",
          "# click 60,60\n"}) {
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << "\nin:\n" << run.Out;
    }
    // A click that hits nothing is reported on the error output, yet the run goes on and ends with
    // status 0.
    EXPECT_NE(run.Err.find("the click at 60,60 is in no mouse box"), std::string::npos) << run.Err;
}

} // namespace
} // namespace bench
