// The gaugehost command line: what it accepts and how it refuses the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/cli/command_line.h"

namespace gaugehost {
namespace {

// Takes the arguments by value so that a test can write them as a braced list. The error text goes
// to the caller, which either prints it or looks for the reason in it.
std::optional<GaugeHostOptions> Parse(std::vector<std::string> args, std::string& error)
{
    return ParseCommandLine(args, error);
}

TEST(CommandLine, ReadsEveryOption)
{
    std::string error;
    // The options are mixed on purpose. One --set takes several settings and ends at the first
    // argument that isn't one, here the module's name. A second --set or --click adds to the
    // first.
    const auto options = Parse({"--set",   "103=1",   "0x7C=0.5", "torvik.gau", "--gauge", "TAVO_TORVIK", "--update",
                                "3",       "--click", "18,102",   "-5,0",       "--set",   "120=-1500",   "--png",
                                "out.png", "--boxes", "--log",    "--click",    "1,2",     "--timeout",   "2.5"},
                               error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_FALSE(options->Help);
    EXPECT_EQ(options->ModulePath, "torvik.gau");
    EXPECT_EQ(options->GaugeName, "TAVO_TORVIK");
    // Settings keep the order in which they were given, over both uses of --set. Identifiers may
    // be hexadecimal: 0x7C is 7 * 16 + 12 = 124.
    EXPECT_EQ(options->Settings, (std::vector<VariableSetting>{{103, 1.0}, {124, 0.5}, {120, -1500.0}}));
    EXPECT_EQ(options->Updates, 3u);
    // The point -5,0 begins with a dash and still counts as a value of --click, not as an option.
    EXPECT_EQ(options->Clicks, (std::vector<ClickPoint>{{18, 102}, {-5, 0}, {1, 2}}));
    EXPECT_EQ(options->PngPath, "out.png");
    EXPECT_TRUE(options->MouseBoxes);
    EXPECT_TRUE(options->Log);
    EXPECT_EQ(options->TimeoutSeconds, 2.5);
    EXPECT_FALSE(options->NoWine);
    // The switch must be accepted by each command that loads a module, before or after the file
    // name.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"a.gau", "--no-wine"},
                                               {"check", "--no-wine", "a.gau"},
                                               {"serve", "a.gau", "--no-wine"},
                                               {"panel", "panel.cfg", "--no-wine"}}) {
        SCOPED_TRACE(args.front());
        const auto noWine = Parse(args, error);
        ASSERT_TRUE(noWine.has_value()) << error;
        EXPECT_TRUE(noWine->NoWine);
    }
}

TEST(CommandLine, ReadsTheSubcommandsAndTheirOldSpellings)
{
    // A command can be given as a word or, in the old way, as an option such as --check; both must
    // lead to the same Action. Options may stand before or after the command's option and the
    // file. Path and Only are empty where nothing was given, as for --list-checks, which takes no
    // file.
    const struct {
        std::vector<std::string> Args;
        Command Action;
        bool State, Json;
        const char* Path;
        const char* Only;
    } cases[] = {
        {{"a.gau", "--state", "--set", "1=2"}, Command::Run, true, false, "a.gau", ""},
        {{"run", "--json", "a.gau"}, Command::Run, false, true, "a.gau", ""},
        {{"--json", "a.gau"}, Command::Run, false, true, "a.gau", ""},
        {{"check", "a.gau"}, Command::Check, false, false, "a.gau", ""},
        {{"--check", "a.gau"}, Command::Check, false, false, "a.gau", ""},
        {{"--only", "records", "--check", "a.gau"}, Command::Check, false, false, "a.gau", "records"},
        {{"check", "a.gau", "--only", "records"}, Command::Check, false, false, "a.gau", "records"},
        {{"--list-checks"}, Command::ListChecks, false, false, "", ""},
        {{"--version"}, Command::PrintVersion, false, false, "", ""},
        {{"a.gau", "--timeout", "0.5"}, Command::Run, false, false, "a.gau", ""},
        {{"--check", "a.gau", "--timeout", "30"}, Command::Check, false, false, "a.gau", ""},
        // A file may carry a subcommand's name.
        {{"run", "check"}, Command::Run, false, false, "check", ""},
        // After "--", what looks like an option is a file.
        {{"--", "-x.gau"}, Command::Run, false, false, "-x.gau", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.front());
        std::string error;
        const auto options = Parse(c.Args, error);
        // Stops before the pointer is followed; reading an empty optional would be undefined.
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->Action, c.Action);
        EXPECT_EQ(options->State, c.State);
        EXPECT_EQ(options->Json, c.Json);
        EXPECT_EQ(options->ModulePath, c.Path);
        EXPECT_EQ(options->OnlyCheck, c.Only);
    }
}

TEST(CommandLine, ReadsThePanelCommandWithTheStepsOfRun)
{
    std::string error;
    // Window numbers are decimal, with or without the leading zero used in a section's name: 01
    // gives 1. One --click takes both points that follow it.
    const auto options = Parse({"panel", "Panel/panel.cfg", "--window", "01", "--gauges", "/sim/Gauges", "--set",
                                "103=1", "--click", "330,120", "175,240", "--png", "p.png", "--boxes", "--state"},
                               error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->Action, Command::Panel);
    EXPECT_EQ(options->PanelPath, "Panel/panel.cfg");
    EXPECT_EQ(options->Window, 1);
    EXPECT_EQ(options->GaugesFolder, "/sim/Gauges");
    EXPECT_EQ(options->Settings, (std::vector<VariableSetting>{{103, 1.0}}));
    EXPECT_EQ(options->Clicks, (std::vector<ClickPoint>{{330, 120}, {175, 240}}));
    EXPECT_EQ(options->PngPath, "p.png");
    EXPECT_TRUE(options->MouseBoxes && options->State);

    const auto plain = Parse({"panel", "panel.cfg"}, error);
    ASSERT_TRUE(plain.has_value()) << error;
    // No number is kept apart from window 0, so the code that uses the options can tell "not asked
    // for" from "the first one".
    EXPECT_EQ(plain->Window, std::nullopt);
    EXPECT_EQ(plain->GaugesFolder, "");
}

TEST(CommandLine, ServesAModuleOrAPanelByTheFileName)
{
    std::string error;
    // Port 0 has to come through as given, and is not to be mistaken for a missing value.
    const auto gauge = Parse({"serve", "torvik.gau", "--gauge", "TAVO_TORVIK", "--port", "0"}, error);
    ASSERT_TRUE(gauge.has_value()) << error;
    EXPECT_EQ(gauge->Action, Command::Serve);
    EXPECT_EQ(gauge->ModulePath, "torvik.gau");
    EXPECT_EQ(gauge->PanelPath, "");
    EXPECT_EQ(gauge->Port, 0);
    // Serving simulates without being asked: these arguments hold no --sim, and the command's
    // usage doesn't offer one.
    EXPECT_TRUE(gauge->Simulate);

    // The simulator spells it either way.
    const auto panel = Parse({"serve", "Panel/PANEL.CFG", "--window", "1", "--gauges", "G", "--set", "103=1"}, error);
    // Whether the file goes to PanelPath or ModulePath depends on its name, compared without
    // regard to case. The other path stays empty, and that is how later code can tell the two
    // apart.
    ASSERT_TRUE(panel.has_value()) << error;
    EXPECT_EQ(panel->Action, Command::Serve);
    EXPECT_EQ(panel->PanelPath, "Panel/PANEL.CFG");
    EXPECT_EQ(panel->ModulePath, "");
    EXPECT_EQ(panel->Window, 1);
    EXPECT_EQ(panel->GaugesFolder, "G");
    EXPECT_EQ(panel->Settings, (std::vector<VariableSetting>{{103, 1.0}}));
}

TEST(CommandLine, DefaultsToOneUpdateOfTheFirstGaugeAndNoPicture)
{
    std::string error;
    const auto options = Parse({"selvane.gau"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    // An empty name stands for the module's first gauge; the parser doesn't open the module and so
    // can't fill the name in.
    EXPECT_EQ(options->GaugeName, "");
    EXPECT_EQ(options->Updates, 1u);
    EXPECT_TRUE(options->Settings.empty() && options->Clicks.empty() && options->PngPath.empty());
    EXPECT_FALSE(options->MouseBoxes || options->Log);
    EXPECT_EQ(options->TimeoutSeconds, 5.0);
}

TEST(CommandLine, KeepsValuesASimulatorCanHold)
{
    std::string error;
    // The settings sit at the edges of what is accepted: 4294967295 is the largest 32-bit
    // identifier, and the next number up is refused in the last test. Not-a-number is a legal
    // value for a variable, though not for --timeout.
    const auto options = Parse({"a.gau", "--set", "1=nan", "2=1e308", "4294967295=-0", "010=1", "0xFF=2"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    // Not-a-number is unequal even to itself, so it can't be compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(options->Settings[0].Value));
    EXPECT_EQ(options->Settings[1].Value, 1e308);
    EXPECT_EQ(options->Settings[2].Id, 4294967295u);
    // Minus zero equals zero in a comparison, so only the sign bit shows that the sign was kept.
    EXPECT_TRUE(std::signbit(options->Settings[2].Value));
    EXPECT_EQ(options->Settings[3].Id, 10u) << "a leading zero is not octal";
    EXPECT_EQ(options->Settings[4].Id, 255u);
}

// --help gives the help of the subcommand it follows, even after other
// arguments.
TEST(CommandLine, HelpWinsOverEverythingElse)
{
    // Each text occurs in the help that is expected. An old spelling such as --check must lead to
    // the help of its command too, and a plain file name to that of run.
    const struct {
        std::vector<std::string> Args;
        const char* Text;
    } cases[] = {
        {{"--help"}, "check "},
        {{"--help"}, "gaugehost check FILE.gau|PANEL.CFG|FOLDER [--only NAME]"},
        {{"a.gau", "-h"}, "each followed by one more update"},
        {{"run", "--set", "1=2", "--help"}, "--click X,Y"},
        {{"check", "--help"}, "adversarial"},
        {{"--check", "a.gau", "--help"}, "--only NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string error;
        const auto options = Parse(c.Args, error);
        // Asking for help counts as success even where the rest would be refused: "check --help"
        // names no file, which is an error without --help.
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_TRUE(options->Help);
        EXPECT_NE(options->HelpText.find(c.Text), std::string::npos) << options->HelpText;
    }
}

// The usage is made from the options themselves: every command with every
// option, each spelt with the form of its value, options that exclude each
// other as one choice.
TEST(CommandLine, UsageShowsEachCommandWithItsOptions)
{
    const std::string usage = UsageLine();
    // The texts include the line breaks around them, so nearly all of them match whole lines: an
    // option added, dropped or moved in a command fails here until the expected line is changed
    // with it.
    for (const char* line :
         {"usage: gaugehost [run] FILE.gau [--gauge NAME] [--log] [--sim] [--set ID=VALUE ...] [--model TABLE] "
          "[--update N] [--click X,Y ...] [--png OUT.png] [--boxes] [--state | --json] [--timeout SECONDS] "
          "[--no-wine]\n",
          "\n       gaugehost check FILE.gau|PANEL.CFG|FOLDER [--only NAME] [--gauges DIR] [--variant NAME] [--json] "
          "[--timeout SECONDS] [--no-wine]\n",
          "\n       gaugehost serve FILE.gau|PANEL.CFG|FOLDER [--gauge NAME] [--window N] [--gauges DIR] [--variant "
          "NAME] "
          "[--set ID=VALUE ...] "
          "[--model TABLE] [--port N] [--edit] [--open] [--no-watch] [--timeout SECONDS] [--no-wine]\n",
          "\n       gaugehost panel PANEL.CFG|FOLDER [--window N] [--gauges DIR] [--variant NAME] [--sim] [--set "
          "ID=VALUE ...] "
          "[--model TABLE] "
          "[--update N] [--click X,Y ...] [--png OUT.png] [--boxes] [--state | --json] [--timeout SECONDS] "
          "[--no-wine]\n",
          "\n       gaugehost [--list-checks | --print-model | --version]\n", "\n       gaugehost [COMMAND] --help"}) {
        EXPECT_NE(usage.find(line), std::string::npos) << line << "\nnot in\n" << usage;
    }
    // A command's help begins with its own synopsis.
    std::string error;
    // The synopsis must be the same as that command's line in the full usage, but opened by
    // "usage:" because it stands alone.
    const auto help = Parse({"check", "--help"}, error);
    ASSERT_TRUE(help.has_value()) << error;
    EXPECT_NE(help->HelpText.find("\nusage: gaugehost check FILE.gau|PANEL.CFG|FOLDER [--only NAME] [--gauges DIR] "
                                  "[--variant NAME] [--json] [--timeout SECONDS] [--no-wine]\n"),
              std::string::npos)
        << help->HelpText;
}

TEST(CommandLine, RefusesBadArgumentsWithTheReason)
{
    // Message is a part of the expected reason. Many cases sit just past a limit: 4294967296 is
    // one more than 32 bits hold, 1000001 updates is one too many, and 86401 seconds is one more
    // than a day. Others are numbers a lenient parser would let through, such as "0x" without
    // digits, "0x-5", or "1 " with a space. An option's name is never taken as the value of the
    // one before it, so "--gauge --log" is refused.
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{}, "no module file given"},
        {{"--log"}, "no module file given"},
        {{"a.gau", "b.gau"}, "not expected here: b.gau"},
        {{"a.gau", "--frob"}, "not expected here: --frob"},
        {{"a.gau", "--gauge"}, "--gauge: 1 required NAME missing"},
        {{"a.gau", "--gauge", "--log"}, "--gauge: needs NAME, not the option --log"},
        {{"a.gau", "--gauge", ""}, "--gauge: needs a non-empty NAME"},
        {{"a.gau", "--gauge", "x", "--gauge", "y"}, "--gauge: At Most 1"},
        {{"a.gau", "--set"}, "--set: 1 required ID=VALUE ... missing"},
        {{"a.gau", "--set", "103"}, "--set: needs ID=VALUE, not \"103\""},
        {{"a.gau", "--set", "103=abc"}, "--set: needs ID=VALUE, not \"103=abc\""},
        {{"a.gau", "--set", "=1"}, "not \"=1\""},
        {{"a.gau", "--set", "103="}, "not \"103=\""},
        {{"a.gau", "--set", "-1=1"}, "not \"-1=1\""},
        {{"a.gau", "--set", "4294967296=1"}, "not \"4294967296=1\""},
        {{"a.gau", "--set", "1 =1"}, "not \"1 =1\""},
        {{"a.gau", "--set", "0x=1"}, "not \"0x=1\""},
        {{"a.gau", "--set", "0x-5=1"}, "not \"0x-5=1\""},
        // A file name ends the list; a setting after it has no --set.
        {{"--set", "1=2", "a.gau", "3=4"}, "not expected here: 3=4"},
        {{"a.gau", "--update"}, "--update: 1 required N missing"},
        {{"a.gau", "--update", "x"}, "--update: needs a whole number from 0 to 1000000, not \"x\""},
        {{"a.gau", "--update", "-1"}, "not \"-1\""},
        {{"a.gau", "--update", "2.5"}, "not \"2.5\""},
        {{"a.gau", "--update", "1000001"}, "not \"1000001\""},
        {{"a.gau", "--update", "1", "--update", "2"}, "--update: At Most 1"},
        {{"a.gau", "--click", "5"}, "--click: needs X,Y, not \"5\""},
        {{"a.gau", "--click", "5,"}, "--click: needs X,Y, not \"5,\""},
        {{"a.gau", "--click", "5,6,7"}, "not \"5,6,7\""},
        {{"a.gau", "--click", "99999999999,1"}, "not \"99999999999,1\""},
        {{"a.gau", "--png"}, "--png: 1 required OUT.png missing"},
        {{"a.gau", "--png", ""}, "--png: needs a non-empty file name"},
        {{"a.gau", "--png", "a.png", "--png", "b.png"}, "--png: At Most 1"},
        {{"a.gau", "--timeout", "0"}, "--timeout: needs a number of seconds above 0, up to 86400, not \"0\""},
        {{"check", "a.gau", "--timeout", "nan"}, "not \"nan\""},
        {{"a.gau", "--timeout", "86401"}, "not \"86401\""},
        {{"a.gau", "--timeout", "-1"}, "not \"-1\""},
        {{"--check"}, "no module file given"},
        {{"check", "a.gau", "b.gau"}, "not expected here: b.gau"},
        {{"a.gau", "--check", "b.gau"}, "not expected here: b.gau"},
        {{"--check", "a.gau", "--set", "1=2"}, "not expected here: --set 1=2"},
        {{"check", "a.gau", "--state"}, "not expected here: --state"},
        {{"--check", "a.gau", "--only", "nope"}, "--only: no check named \"nope\""},
        {{"run", "a.gau", "--only", "records"}, "not expected here: --only records"},
        {{"a.gau", "--json", "--log"}, "--log excludes --json"},
        {{"a.gau", "--state", "--json"}, "--state excludes --json"},
        {{"--list-checks", "a.gau"}, "not expected here: a.gau"},
        {{"--list-checks", "--print-model"}, "--list-checks excludes --print-model"},
        {{"--list-checks", "run", "a.gau"}, "--list-checks takes no module"},
        {{"run", "--list-checks"}, "not expected here: --list-checks"},
        {{"--version", "a.gau"}, "not expected here: a.gau"},
        {{"--version", "check", "a.gau"}, "--version takes no module"},
        {{"--no-wine"}, "no module file given"},
        {{"serve"}, "no module file given"},
        {{"serve", "a.gau", "--window", "1"}, "--window, --gauges and --variant are for a panel, not a module"},
        {{"serve", "a.gau", "--gauges", "G"}, "--window, --gauges and --variant are for a panel, not a module"},
        {{"serve", "a.gau", "--variant", "Night"}, "--window, --gauges and --variant are for a panel, not a module"},
        {{"serve", "panel.cfg", "--gauge", "X"}, "--gauge is for a module; a panel.cfg names its own gauges"},
        {{"serve", "a.gau", "--edit"}, "--edit is for a panel.cfg, not a module"},
        {{"serve", "a.gau", "--click", "1,2"}, "not expected here: --click 1,2"},
    };
    for (const auto& c : cases) {
        // Brackets around each argument make an empty one visible in the trace, as [], and show
        // where one with a space ends.
        std::string joined;
        for (const std::string& arg : c.Args)
            joined += " [" + arg + "]";
        SCOPED_TRACE(joined);
        std::string error;
        // A refusal is an empty result together with a reason. Both are checked, since a caller
        // has nothing but the reason to show the user.
        EXPECT_FALSE(Parse(c.Args, error).has_value());
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    }
}

} // namespace
} // namespace gaugehost
