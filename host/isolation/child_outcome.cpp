/*
 * Follows a child from the parent's side, from the bytes in its pipe to the answer the caller
 * gets. RunJobInChild hands a ChildWatch to RunChildProcess; the watch passes what is read to its
 * ChildReport, moves the deadline and delivers parts. Once the child has ended, InterpretChildEnd
 * weighs that report against how the process ended, and ReadChildAnswer parses the result only if
 * the job finished.
 */
#include "host/isolation/child_outcome.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "host/isolation/child_json.h"
#include "host/isolation/child_operation.h"
#include "host/isolation/child_protocol.h"
#include "host/text/module_text.h"

namespace gaugehost {

// Goes byte by byte and keeps its place in the members, so a line or the result may be split
// anywhere between two calls.
void ChildReport::Read(std::string_view bytes)
{
    for (const char c : bytes) {
        if (Finished) {
            // After the result mark even a byte that equals a mark is part of the result.
            Result += c;
        } else if (inLine_ != 0) {
            if (c != '\n') {
                line_ += c;
                continue;
            }
            if (inLine_ == RunningGaugeMark) {
                RunningGauge = std::exchange(line_, {});
            } else {
                Parts.push_back(std::exchange(line_, {}));
            }
            inLine_ = 0;
            // Counted only once the newline has come: a half-sent line neither moves the deadline
            // nor replaces the last whole gauge.
            ++ProgressMarks;
        } else if (c == RunningGaugeMark || c == PartMark) {
            inLine_ = c;
        } else if (c == ResultMark) {
            Finished = true;
        } else {
            ++ProgressMarks;
        }
    }
}

// The timeout is kept in whole milliseconds, 0.5 s as 500. deadline_ is computed from timeout_, so
// timeout_ must stay declared first.
ChildWatch::ChildWatch(double timeoutSeconds, ChildPartHandler onPart)
    : timeout_(static_cast<long long>(timeoutSeconds * 1000.0)), deadline_(Clock::now() + timeout_),
      onPart_(std::move(onPart))
{
}

void ChildWatch::Read(std::string_view bytes)
{
    const std::size_t marks = Report.ProgressMarks;
    Report.Read(bytes);
    // Neither the result mark nor the result's bytes raise the count, so they leave the deadline
    // where it was.
    if (Report.ProgressMarks != marks) Restart();
    // The exchange empties Report.Parts before any handler runs, so no part is delivered twice,
    // and none pile up when there is no handler.
    for (const std::string& part : std::exchange(Report.Parts, {})) {
        if (!onPart_) continue;
        // A part that is not JSON is the child's fault, as a malformed
        // answer is; it is dropped, and the answer says what became of the job.
        nlohmann::json value;
        try {
            value = ParseChildJson(part);
        } catch (const std::exception&) {
            continue;
        }
        onPart_(value);
    }
}

void ChildWatch::PipeClosed()
{
    if (pipeClosed_) return;
    pipeClosed_ = true;
    Restart();
}

ChildOutcome InterpretChildEnd(const ChildEnd& end, const ChildReport& report, double timeoutSeconds)
{
    ChildOutcome outcome;
    if (!end.StartProblem.empty()) {
        outcome.Problem = end.StartProblem;
        return outcome;
    }
    // No mark means the job never said it runs. The message names the wait AwaitStart granted: for
    // a 5 s timeout, max(5, 60) = 60 s.
    if (end.TimedOut && report.ProgressMarks == 0) {
        outcome.Problem = "the child process did not start within " +
                          SecondsText(std::max(timeoutSeconds, ChildWatch::StartAllowance.count() / 1000.0));
    } else if (end.TimedOut) {
        outcome.Problem = "the module did not return within " + SecondsText(timeoutSeconds);
    } else if (end.Signal) {
        outcome.Problem = "the module crashed the host process (signal " + std::to_string(*end.Signal) + ")";
    } else if (end.ExceptionCode) {
        char text[64];
        std::snprintf(text, sizeof text, "(exception 0x%08lX)", *end.ExceptionCode);
        outcome.Problem = std::string("the module crashed the host process ") + text;
    } else if (end.ExitStatus != 0 || !report.Finished) {
        // A child that says nothing of a result ended before its job did,
        // whatever its status.
        outcome.Problem = "the module ended the host process (exit status " + std::to_string(end.ExitStatus) + ")";
    } else {
        // Needs both exit status 0 and the result mark. Returning here leaves RunningGauge empty,
        // since no gauge is to blame.
        outcome.Finished = true;
        outcome.Result = report.Result;
        return outcome;
    }
    outcome.RunningGauge = report.RunningGauge;
    return outcome;
}

ChildResult<nlohmann::json> ReadChildAnswer(const ChildOutcome& outcome)
{
    ChildResult<nlohmann::json> answer{.Value = {}, .Problem = outcome.Problem, .RunningGauge = outcome.RunningGauge};
    if (!outcome.Finished) return answer;
    try {
        nlohmann::json read = ParseChildJson(outcome.Result);
        // Exactly one key is accepted, so an object with both "result" and "problem" counts as
        // malformed.
        if (read.is_object() && read.size() == 1 && read.contains("result")) {
            answer.Value = std::move(read["result"]);
        } else if (read.is_object() && read.size() == 1 && read.contains("problem")) {
            // A problem that is not a string makes get throw, and the catch below reports it as
            // malformed.
            answer.Problem = read["problem"].get<std::string>();
        } else {
            answer.Problem = MalformedAnswer(std::invalid_argument("neither a result nor a problem"));
        }
    } catch (const std::exception& why) {
        answer.Problem = MalformedAnswer(why);
    }
    return answer;
}

std::string MalformedAnswer(const std::exception& why)
{
    return "the child process answered malformed JSON: " + EscapedModuleText(why.what());
}

ChildResult<nlohmann::json> RunJobInChild(const ChildJob& job, const nlohmann::json& request, double timeoutSeconds,
                                          const ChildEndRequest& endRequest, const ChildPartHandler& onPart)
{
    // Whatever the parent has buffered would come after the child's output,
    // or, from a fork, twice.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ChildWatch watch(timeoutSeconds, onPart);
    const ChildEnd end = RunChildProcess(job, ChildJsonText(request), watch, endRequest);
    return ReadChildAnswer(InterpretChildEnd(end, watch.Report, timeoutSeconds));
}

std::string SecondsText(double seconds)
{
    char text[32];
    // %g drops trailing zeros and keeps six significant digits, so 1.250 reads "1.25 s".
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

} // namespace gaugehost
