// Work run in a child process: whatever the child does, the parent goes on
// and says what happened to it. On Linux, where the child is a fork of the
// test itself; gaugehost's own runs cover the Windows mechanism.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "host/isolation/child_process.h"

namespace bench {
namespace {

std::string Echo(std::span<const std::string> args) { return args.empty() ? "" : args[0] + "|" + args.back(); }

std::string Crash(std::span<const std::string>)
{
    ReportChildSubject("Window00 gauge01");
    ReportChildSubject("Window00 gauge03 (torvik!A\nB)");
    std::raise(SIGSEGV);
    return "survived";
}

std::string Hang(std::span<const std::string>)
{
    ReportChildSubject("stuck");
    for (;;)
        pause();
}

// Progress for longer than the timeout, in steps each well inside it.
std::string SlowSteps(std::span<const std::string>)
{
    for (int step = 0; step < 30; ++step) {
        usleep(100'000);
        ReportChildSubject(step % 2 ? "odd" : "");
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
        bool Finished;
        std::string Result;
        std::string Problem;
        std::string Subject; // whose code ran at the end
    } cases[] = {
        {"echo", true, std::string("a\0b|\xFF\n", 6), "", ""},
        {"crash", false, "", "the module crashed the host process (signal 11)", "Window00 gauge03 (torvik!A B)"},
        {"hang", false, "", "the module did not return within 2 s", "stuck"},
        // A change of subject is a sign of progress too; a finished job has none.
        {"slow", true, "done", "", ""},
        {"exit", false, "", "the module ended the host process (exit status 3)", ""},
        {"nothing", false, "", "no job named nothing to run in a child process", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Job);
        // Under qemu on a busy machine a child's exit alone can take most of a second.
        const ChildOutcome outcome = RunInChild(c.Job, {std::string("a\0b", 3), "x", "\xFF\n"}, 2);
        EXPECT_EQ(outcome.Finished, c.Finished);
        EXPECT_EQ(outcome.Result, c.Result);
        EXPECT_EQ(outcome.Problem, c.Problem);
        EXPECT_EQ(outcome.Subject, c.Subject);
    }
}

} // namespace
} // namespace bench
