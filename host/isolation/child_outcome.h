// The parent's side of a child, the same for both mechanisms: reading what
// the child says through the pipe, the deadline that each sign of progress
// moves on, and what became of the child, from what its mechanism saw of
// its end. A mechanism only starts, reads, waits and kills.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/isolation/child_process.h"

namespace gaugehost {

// What became of a child, before its answer is read.
struct ChildOutcome {
    bool Finished = false; // the job returned, and Result is the answer it wrote
    std::string Result;
    std::string Problem;      // otherwise, as ChildResult says it
    std::string RunningGauge; // as ChildResult's
};

// The parent's reading of what came through the pipe.
struct ChildReport {
    bool Finished = false; // the result mark came
    std::string Result;
    std::size_t ProgressMarks = 0;  // running gauges included
    std::string RunningGauge;       // the last whole one
    std::vector<std::string> Parts; // whole parts not yet taken, as ChildJsonText wrote them
    void Read(std::string_view bytes);

private:
    char inLine_ = 0;  // the mark of the line that comes, or 0
    std::string line_; // while it comes
};

// What came from a running child, and by when its next sign of progress is
// due: a child that gives none for a whole timeout hangs.
class ChildWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit ChildWatch(double timeoutSeconds, ChildPartHandler onPart = {});
    // Reads `bytes` into Report, handing each whole part to the handler; a
    // sign of progress among them moves the deadline a whole timeout on.
    void Read(std::string_view bytes);
    // As the child starts: until its job says it runs, the time a process
    // takes to start counts, not the module's; a new process under Wine on a
    // busy or emulated machine can take longer than a module may hang.
    void AwaitStart() { deadline_ = Clock::now() + std::max(timeout_, StartAllowance); }
    // The child closed its pipe, having said all it will: its exit is due a
    // whole timeout from now, however long ago its last sign of progress
    // came. Both mechanisms call it when they see the close; only the first
    // call counts, so that a child that never exits cannot be given time
    // again and again.
    void PipeClosed();
    bool IsPipeClosed() const { return pipeClosed_; }
    Clock::time_point Deadline() const { return deadline_; }
    bool Overdue() const { return Clock::now() >= deadline_; }

    ChildReport Report;

    static constexpr std::chrono::milliseconds StartAllowance{60'000};

private:
    void Restart() { deadline_ = Clock::now() + timeout_; }

    std::chrono::milliseconds timeout_;
    Clock::time_point deadline_;
    ChildPartHandler onPart_;
    bool pipeClosed_ = false;
};

// What a mechanism saw of its child's end, in no platform's terms.
struct ChildEnd {
    std::string StartProblem; // the child never started: why
    // Ended by the parent: no sign of progress before the deadline, or no
    // exit a timeout after the pipe closed.
    bool TimedOut = false;
    std::optional<int> Signal;                  // the signal that killed it
    std::optional<unsigned long> ExceptionCode; // the exception that ended it
    unsigned long ExitStatus = 0;               // otherwise
};

// What became of a child, in the user's words.
ChildOutcome InterpretChildEnd(const ChildEnd& end, const ChildReport& report, double timeoutSeconds);

// The result in a finished child's answer, or the problem it gave instead;
// an answer that is not one is a problem too.
ChildResult<nlohmann::json> ReadChildAnswer(const ChildOutcome& outcome);

// The mechanism's half of RunJobInChild: starts a child that answers
// `request` (ChildJsonText's) by `job`, and reads its pipe into `watch` until
// it ends; ends it once the watch is overdue, and when `endRequest` asks.
ChildEnd RunChildProcess(const ChildJob& job, const std::string& request, ChildWatch& watch,
                         const ChildEndRequest& endRequest);

} // namespace gaugehost
