// What both mechanisms share: the registry of jobs and the child's side of
// the report on progress.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>

#include "host/isolation/child_process.h"
#include "host/isolation/child_protocol.h"

namespace gaugehost {
namespace {

std::map<std::string, ChildJob>& Jobs()
{
    static std::map<std::string, ChildJob> jobs;
    return jobs;
}

ChildChannel* channel = nullptr;

} // namespace

void RegisterChildJob(const std::string& name, ChildJob job) { Jobs()[name] = job; }

ChildJob FindChildJob(const std::string& name)
{
    const auto found = Jobs().find(name);
    return found == Jobs().end() ? nullptr : found->second;
}

void ReportChildProgress()
{
    if (channel == nullptr) return;
    // At most a few writes a second, however often a run steps.
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last;
    const Clock::time_point now = Clock::now();
    if (now - last < std::chrono::milliseconds(100)) return;
    last = now;
    channel->Write(std::string(1, ProgressMark));
}

void ReportRunningGauge(const std::string& runningGauge)
{
    static std::string last;
    if (channel == nullptr || runningGauge == last) return;
    last = runningGauge;
    std::string line = RunningGaugeMark + runningGauge;
    std::replace(line.begin(), line.end(), '\n', ' ');
    channel->Write(line + '\n');
}

void RunJobInChild(ChildJob job, std::span<const std::string> args, ChildChannel& out)
{
    channel = &out;
    out.Write(std::string(1, ProgressMark));
    const std::string result = job(args);
    channel = nullptr;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    out.Write(ResultMark + result);
}

} // namespace gaugehost
