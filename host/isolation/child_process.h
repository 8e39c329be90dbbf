// Work that runs a module's code, done in a child process of gaugehost: a
// module can do what no fault guard catches (smash the stack it was called
// on, jump into the host, loop forever), and then only the child goes down.
// The parent survives anything the child does and says what happened.
//
// One interface, two mechanisms, as with the loaders: on Linux the child is a
// fork (child_process_linux.cpp; a re-exec would not run under qemu-i386), on
// Windows a new process of the same program started with CreateProcess
// (child_process_windows.cpp). So that a re-executed child finds the work, it
// is a job registered by name, given strings.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace gaugehost {

// Runs in the child; what it returns goes back to the parent. It may write
// to stdout and stderr, which the child shares with the parent.
using ChildJob = std::string (*)(std::span<const std::string> args);

// Makes job `name` known to RunInChild and, in a re-executed child, to
// RunChildJobIfAsked. Register every job before either is called.
void RegisterChildJob(const std::string& name, ChildJob job);

struct ChildOutcome {
    bool Finished = false; // the job returned, and Result is what it returned
    std::string Result;
    // Otherwise what became of the child, for the user: "the module crashed
    // the host process (signal 11)", "(exception 0xC0000005)", "the module
    // did not return within 5 s", "the module ended the host process (exit
    // status 3)".
    std::string Problem;
    // Whose code ran when the child ended unfinished, as the job last said
    // with ReportRunningGauge; "" when it said none.
    std::string RunningGauge;
};

// Asked at least ten times a second while a child runs; true once asks for the
// child's end: on Linux it is sent SIGTERM, which a job may take as a
// request to stop, on Windows it is ended at once.
using ChildEndRequest = std::function<bool()>;

// Runs job `name` with `args` in a child process. The child is ended when
// `timeoutSeconds` pass without a sign of progress from it (the job's start,
// or a ReportChildProgress call), or when `endRequest` asks. The process's
// own start, before its job runs, may take a minute: "the child process did
// not start within 60 s".
ChildOutcome RunInChild(const std::string& name, const std::vector<std::string>& args, double timeoutSeconds,
                        const ChildEndRequest& endRequest = {});

// In a job running in a child: restarts the parent's clock. Cheap enough to
// call after every step of a run; outside a child it does nothing.
void ReportChildProgress();
// In a job running in a child: whose code runs from now on ("" for none), so
// that a crash or hang can be put down to it. Written only when it changes,
// as a sign of progress too; a line of text. Outside a child it does nothing.
void ReportRunningGauge(const std::string& runningGauge);

// At the start of main: when this process is a child started to run a job,
// runs it and returns true with `exitStatus` for main to return. Only a
// re-executed child (Windows) is started this way.
bool RunChildJobIfAsked(int argc, char** argv, int& exitStatus);

// "5 s", "0.5 s".
std::string SecondsText(double seconds);

} // namespace gaugehost
