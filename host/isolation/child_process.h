// Work that runs a module's code, done in a child process of gaugehost: a
// module can do what no fault guard catches (smash the stack it was called
// on, jump into the host, loop forever), and then only the child goes down.
// The parent survives anything the child does and says what happened.
//
// One interface, two mechanisms, as with the loaders: on Linux the child is a
// fork (child_process_linux.cpp; a re-exec would not run under qemu-i386), on
// Windows a new process of the same program started with CreateProcess
// (child_process_windows.cpp). Either way the work is a named job, its request
// and its result carried as JSON (child_json.h), so that a re-executed child
// finds it by name among the jobs main hands RunChildJobIfAsked.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gaugehost {

// A job as the mechanisms and the dispatch know it, whatever its types.
struct ChildJob {
    std::string Name;
    // Runs in the child: the result for the request. It may write to stdout
    // and stderr, which the child shares with the parent; an exception is
    // the parent's problem to report, not a crash.
    std::function<nlohmann::json(const nlohmann::json& request)> Answer;
    // Writes nothing to either: its Windows child is handed neither the
    // parent's stdout nor its stderr. (Under Wine a child left half started
    // by a parent ended meanwhile still holds the parent's Unix descriptors,
    // whatever its handles; the Windows suites' runner allows for that.)
    bool Quiet = false;
};

// What came of a job run in a child: its result, or what became of the child.
template <class Result>
struct ChildResult {
    std::optional<Result> Value; // the job returned this
    // Otherwise what became of the child, for the user: "the module crashed
    // the host process (signal 11)", "(exception 0xC0000005)", "the module
    // did not return within 5 s", "the module ended the host process (exit
    // status 3)", "the child process answered malformed JSON: ...".
    std::string Problem;
    // Whose code ran when the child ended unfinished, as the job last said
    // with ReportRunningGauge; "" when it said none.
    std::string RunningGauge;
};

// Asked at least ten times a second while a child runs; true once asks for the
// child's end: on Linux it is sent SIGTERM, which a job may take as a
// request to stop, on Windows it is ended at once.
using ChildEndRequest = std::function<bool()>;

// Given, in the parent, each part of its result a job hands over with
// ReportChildPart, as it comes and in order: what a child did before it went
// down is not lost with it.
using ChildPartHandler = std::function<void(const nlohmann::json& part)>;

// Runs `job` with `request` in a child process. The child is ended when
// `timeoutSeconds` pass without a sign of progress from it (the job's start,
// or a ReportChildProgress call), or when `endRequest` asks. The process's
// own start, before its job runs, may take a minute: "the child process did
// not start within 60 s". Parts the job hands over go to `onPart`.
ChildResult<nlohmann::json> RunJobInChild(const ChildJob& job, const nlohmann::json& request, double timeoutSeconds,
                                          const ChildEndRequest& endRequest = {}, const ChildPartHandler& onPart = {});

// In a job running in a child: restarts the parent's clock. Cheap enough to
// call after every step of a run; outside a child it does nothing.
void ReportChildProgress();
// In a job running in a child: a part of its result, for the parent at once
// (a sign of progress too). Outside a child it does nothing.
void ReportChildPart(const nlohmann::json& part);
// In a job running in a child: whose code runs from now on ("" for none), so
// that a crash or hang can be put down to it. Written only when it changes,
// as a sign of progress too; a line of text. Outside a child it does nothing.
void ReportRunningGauge(const std::string& runningGauge);

// At the start of main, given every job the program runs in a child: when
// this process is a child started to run one, runs it and returns true with
// `exitStatus` for main to return. Only a re-executed child (Windows) is
// started this way; a fork runs the job it was given.
bool RunChildJobIfAsked(const std::vector<std::string>& args, std::span<const ChildJob> jobs, int& exitStatus);

// "5 s", "0.5 s".
std::string SecondsText(double seconds);

} // namespace gaugehost
