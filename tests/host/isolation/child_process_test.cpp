// Work run in a child process: whatever the child does, the parent goes on
// and says what happened to it. On Linux, where the child is a fork of the
// test itself; gaugehost's own runs cover the Windows mechanism, and what the
// parent makes of either mechanism's ends is checked here without a child.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/isolation/child_json.h"
#include "host/isolation/child_operation.h"
#include "host/isolation/child_outcome.h"
#include "host/isolation/child_process.h"
#include "host/isolation/child_protocol.h"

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

void ExpectResult(const ChildResult<std::string>& result, const Expected& expected)
{
    EXPECT_EQ(result.Value.has_value(), expected.Finished);
    EXPECT_EQ(result.Value.value_or(""), expected.Result);
    EXPECT_EQ(result.Problem, expected.Problem);
    EXPECT_EQ(result.RunningGauge, expected.RunningGauge);
}

using Strings = std::vector<std::string>;

std::string Echo(const Strings& args) { return args.empty() ? "" : args[0] + "|" + args.back(); }

std::string Crash(const Strings&)
{
    ReportRunningGauge("Window00 gauge01");
    ReportRunningGauge("Window00 gauge03 (torvik!A\nB)");
    std::raise(SIGSEGV);
    return "survived";
}

std::string Hang(const Strings&)
{
    ReportRunningGauge("stuck");
    for (;;)
        pause();
}

// Progress for longer than the timeout, in steps each well inside it.
std::string SlowSteps(const Strings&)
{
    for (int step = 0; step < 30; ++step) {
        usleep(100'000);
        ReportRunningGauge(step % 2 ? "odd" : "");
    }
    return "done";
}

std::string Exit(const Strings&) { std::exit(3); }

std::string Throw(const Strings&) { throw std::runtime_error("out of \xFF memory"); }

TEST(ChildProcess, ReportsWhatBecameOfTheChild)
{
    using Operation = ChildOperation<Strings, std::string>;
    const struct {
        Operation Job;
        Expected Outcome;
    } cases[] = {
        {{"echo", Echo}, {true, std::string("a\0b|\xFF\n", 6), "", ""}},
        {{"crash", Crash},
         {false, "", "the module crashed the host process (signal 11)", "Window00 gauge03 (torvik!A B)"}},
        {{"hang", Hang}, {false, "", "the module did not return within 2 s", "stuck"}},
        // A change of the running gauge is a sign of progress too; a finished job has none.
        {{"slow", SlowSteps}, {true, "done", "", ""}},
        {{"exit", Exit}, {false, "", "the module ended the host process (exit status 3)", ""}},
        // What the job threw is said, escaped, and the child ends as it should.
        {{"throw", Throw}, {false, "", "the child process failed: out of \\xFF memory", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Job.Name);
        // Under qemu on a busy machine a child's exit alone can take most of a second.
        ExpectResult(RunInChild(c.Job, Strings{std::string("a\0b", 3), "x", "\xFF\n"}, 2), c.Outcome);
    }
}

std::string PartsThenCrash(const Strings& args)
{
    for (const std::string& arg : args)
        ReportChildPart(arg);
    if (args.size() > 1) std::raise(SIGSEGV);
    return "all";
}

// Parts handed over early reach the parent whole, bytes and all, even from a
// child that then goes down.
TEST(ChildProcess, HandsOverPartsAsTheyCome)
{
    constexpr ChildOperation<Strings, std::string> job{"parts", PartsThenCrash};
    const struct {
        Strings Request;
        Expected Outcome;
    } cases[] = {
        {{"one"}, {true, "all", "", ""}},
        {{std::string("a\0\n", 3), "\xFF", "z"}, {false, "", "the module crashed the host process (signal 11)", ""}},
    };
    for (const auto& c : cases) {
        Strings parts;
        ExpectResult(RunInChild(job, c.Request, 2, {},
                                [&](const nlohmann::json& part) { parts.push_back(part.get<std::string>()); }),
                     c.Outcome);
        EXPECT_EQ(parts, c.Request);
    }
    // A part torn by the child's end, or not JSON, is not handed on.
    Strings parts;
    ChildWatch watch(1, [&](const nlohmann::json& part) { parts.push_back(part.get<std::string>()); });
    watch.Read(std::string("PA\"kept\"\nAnot json\nA\"torn"));
    EXPECT_EQ(parts, Strings{"kept"});
}

// The deadline both mechanisms keep: the start's allowance, a whole timeout
// after each sign of progress, and once the pipe closes a whole timeout for
// the exit, however long ago the last progress was, given only once.
TEST(ChildWatch, GivesTheExitAWholeTimeoutOnceThePipeCloses)
{
    using Clock = ChildWatch::Clock;
    const std::chrono::milliseconds timeout(500);
    ChildWatch watch(0.5);
    Clock::time_point before = Clock::now();
    watch.AwaitStart();
    EXPECT_GE(watch.Deadline(), before + ChildWatch::StartAllowance);

    watch.Read("P");
    const Clock::time_point afterProgress = watch.Deadline();
    EXPECT_LT(afterProgress, before + ChildWatch::StartAllowance);
    usleep(20'000);
    watch.Read("R{}"); // the answer itself is no sign of progress
    EXPECT_EQ(watch.Deadline(), afterProgress);

    EXPECT_FALSE(watch.IsPipeClosed());
    before = Clock::now();
    watch.PipeClosed();
    EXPECT_TRUE(watch.IsPipeClosed());
    const Clock::time_point afterClose = watch.Deadline();
    EXPECT_GE(afterClose, before + timeout);
    EXPECT_GT(afterClose, afterProgress);

    usleep(20'000);
    watch.PipeClosed();
    EXPECT_EQ(watch.Deadline(), afterClose);
}

// Module bytes, whatever they are, cross as they were, both ways, as plain
// ASCII.
TEST(ChildJson, CarriesAnyBytes)
{
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    const nlohmann::json value = {{"name", everyByte},
                                  {std::string("k\xC3\x28", 3), {std::string("a\0b", 3), "\xFF\n", "\xC3\xA9"}},
                                  {"n", {1, -0.5, nullptr, true}}};
    const std::string text = ChildJsonText(value);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) << text;
    EXPECT_EQ(ParseChildJson(text), value);
    // No character stands for more than a byte.
    EXPECT_THROW(ParseChildJson(R"("\u0100")"), std::exception);
}

// What the parent makes of a finished child's answer, the Windows dispatch's
// included: a result, or the child's problem, or, for anything else, a clear
// problem rather than a crash.
TEST(ChildAnswer, ReadsTheResultOrSaysWhatIsWrong)
{
    const ChildJob jobs[] = {ChildOperation<Strings, std::string>{"echo", Echo}.Job()};
    const std::string request = ChildJsonText(Strings{"a", "b"});
    const struct {
        const char* What;
        std::string Answer;
        std::optional<nlohmann::json> Value;
        std::string Problem;
    } cases[] = {
        {"a job's answer", AnswerChildRequest(jobs, "echo", request), "a|b", ""},
        {"no such job", AnswerChildRequest(jobs, "nothing", request), std::nullopt,
         "no job named nothing to run in a child process"},
        {"a request of another type", AnswerChildRequest(jobs, "echo", "{}"), std::nullopt,
         "the child process failed: [json.exception.type_error.302] type must be array, but is object"},
        {"a request that is no JSON", AnswerChildRequest(jobs, "echo", "[\"a"), std::nullopt,
         "the child process was sent a malformed request: [json.exception.parse_error.101] parse error at line 1, "
         "column 4: syntax error while parsing value - invalid string: missing closing quote; last read: '\\\"a'"},
        {"a null result", R"({"result":null})", nlohmann::json(), ""},
        {"cut short", R"({"result":"a)", std::nullopt,
         "the child process answered malformed JSON: [json.exception.parse_error.101] parse error at line 1, column "
         "13: syntax error while parsing value - invalid string: missing closing quote; last read: '\\\"a'"},
        {"not an answer", R"({"results":1})", std::nullopt,
         "the child process answered malformed JSON: neither a result nor a problem"},
        {"raw bytes", "\xFF", std::nullopt,
         "the child process answered malformed JSON: [json.exception.parse_error.101] parse error at line 1, column "
         "1: syntax error while parsing value - invalid literal; last read: '\\xFF'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const ChildResult<nlohmann::json> read =
            ReadChildAnswer({.Finished = true, .Result = c.Answer, .Problem = {}, .RunningGauge = {}});
        EXPECT_EQ(read.Value, c.Value);
        EXPECT_EQ(read.Problem, c.Problem);
    }
    // A result that does not fit the type asked for.
    const ChildResult<int> typed = ResultAs<int>({.Value = "12", .Problem = {}, .RunningGauge = "g"});
    EXPECT_FALSE(typed.Value);
    EXPECT_EQ(typed.Problem, "the child process answered malformed JSON: [json.exception.type_error.302] type must be "
                             "number, but is string");
    EXPECT_EQ(typed.RunningGauge, "g");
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
