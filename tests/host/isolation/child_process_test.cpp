// Work run in a child process: whatever the child does, the parent goes on
// and says what happened to it. On Linux, where the child is a fork of the
// test itself; gaugehost's own runs cover the Windows mechanism, and what the
// parent makes of either mechanism's ends is checked here without a child.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "host/isolation/child_outcome.h"
#include "host/isolation/child_process.h"

namespace gaugehost {
namespace {

// What a run should come to.
struct Expected {
    bool Finished;
    std::string Result;
    std::string Problem;
    std::string RunningGauge; // whose code ran at the end
};

void ExpectOutcome(const ChildOutcome& outcome, const Expected& expected)
{
    EXPECT_EQ(outcome.Finished, expected.Finished);
    EXPECT_EQ(outcome.Result, expected.Result);
    EXPECT_EQ(outcome.Problem, expected.Problem);
    EXPECT_EQ(outcome.RunningGauge, expected.RunningGauge);
}

std::string Echo(std::span<const std::string> args) { return args.empty() ? "" : args[0] + "|" + args.back(); }

std::string Crash(std::span<const std::string>)
{
    ReportRunningGauge("Window00 gauge01");
    ReportRunningGauge("Window00 gauge03 (torvik!A\nB)");
    std::raise(SIGSEGV);
    return "survived";
}

std::string Hang(std::span<const std::string>)
{
    ReportRunningGauge("stuck");
    for (;;)
        pause();
}

// Progress for longer than the timeout, in steps each well inside it.
std::string SlowSteps(std::span<const std::string>)
{
    for (int step = 0; step < 30; ++step) {
        usleep(100'000);
        ReportRunningGauge(step % 2 ? "odd" : "");
    }
    return "done";
}

std::string Exit(std::span<const std::string>) { std::exit(3); }

TEST(ChildProcess, ReportsWhatBecameOfTheChild)
{
    RegisterChildJob("echo", Echo);
    RegisterChildJob("crash", Crash);
    RegisterChildJob("hang", Hang);
    RegisterChildJob("slow", SlowSteps);
    RegisterChildJob("exit", Exit);
    const struct {
        const char* Job;
        Expected Outcome;
    } cases[] = {
        {"echo", true, std::string("a\0b|\xFF\n", 6), "", ""},
        {"crash", false, "", "the module crashed the host process (signal 11)", "Window00 gauge03 (torvik!A B)"},
        {"hang", false, "", "the module did not return within 2 s", "stuck"},
        // A change of the running gauge is a sign of progress too; a finished job has none.
        {"slow", true, "done", "", ""},
        {"exit", false, "", "the module ended the host process (exit status 3)", ""},
        {"nothing", false, "", "no job named nothing to run in a child process", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Job);
        // Under qemu on a busy machine a child's exit alone can take most of a second.
        ExpectOutcome(RunInChild(c.Job, {std::string("a\0b", 3), "x", "\xFF\n"}, 2), c.Outcome);
    }
}

// What a mechanism sees of a child's end.
ChildEnd Exited(unsigned long status)
{
    ChildEnd end;
    end.ExitStatus = status;
    return end;
}

ChildEnd Signalled(int signal)
{
    ChildEnd end;
    end.Signal = signal;
    return end;
}

ChildEnd Excepted(unsigned long code)
{
    ChildEnd end;
    end.ExceptionCode = code;
    return end;
}

ChildEnd TimedOut()
{
    ChildEnd end;
    end.TimedOut = true;
    return end;
}

ChildEnd NotStarted(const std::string& why)
{
    ChildEnd end;
    end.StartProblem = why;
    return end;
}

// The same words whichever mechanism saw the end, the Windows ends included,
// which only Wine runs otherwise.
TEST(ChildOutcome, SaysWhatBecameOfTheChild)
{
    const struct {
        const char* What;
        ChildEnd End;
        std::string Piped; // what came through the pipe, in any number of reads
        Expected Outcome;
    } cases[] = {
        {"finished", Exited(0), "PSWindow00 gauge01\nPPR1\nR\n", true, "1\nR\n", "", ""},
        {"finished, nothing to say", Exited(0), "PR", true, "", "", ""},
        // A running gauge cut off by the end is none: the last whole one stands.
        {"signal", Signalled(11), "PSa\nSb", false, "", "the module crashed the host process (signal 11)", "a"},
        {"exception", Excepted(0xC0000005), "PSWindow00 gauge03\n", false, "",
         "the module crashed the host process (exception 0xC0000005)", "Window00 gauge03"},
        {"exception of the stack", Excepted(0xC00000FD), "P", false, "",
         "the module crashed the host process (exception 0xC00000FD)", ""},
        // A module that exits, or a child ended by a request, before the job returned.
        {"exit", Exited(3), "PSx\nRdone", false, "", "the module ended the host process (exit status 3)", "x"},
        {"exit 0 before the result", Exited(0), "PSx\n", false, "", "the module ended the host process (exit status 0)",
         "x"},
        {"no word at all", Exited(0), "", false, "", "the module ended the host process (exit status 0)", ""},
        {"hang", TimedOut(), "PSstuck\n", false, "", "the module did not return within 0.5 s", "stuck"},
        // A result that came, then no exit: the module went on after closing the pipe.
        {"no exit after the result", TimedOut(), "PSy\nRdone", false, "", "the module did not return within 0.5 s",
         "y"},
        // Ended before its job said a word: the process never got going.
        {"slow start", TimedOut(), "", false, "", "the child process did not start within 60 s", ""},
        {"not started", NotStarted("cannot start a child process (error 8)"), "", false, "",
         "cannot start a child process (error 8)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Byte by byte as well as whole: a read may end anywhere.
        for (const bool byByte : {false, true}) {
            ChildReport report;
            if (byByte) {
                for (const char b : c.Piped)
                    report.Read({&b, 1});
            } else {
                report.Read(c.Piped);
            }
            ExpectOutcome(InterpretChildEnd(c.End, report, 0.5), c.Outcome);
        }
    }
}

} // namespace
} // namespace gaugehost
