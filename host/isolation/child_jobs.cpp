// What both mechanisms share on the child's side: the report on progress,
// and the one dispatch of a request to its job.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>

#include "host/isolation/child_json.h"
#include "host/isolation/child_process.h"
#include "host/isolation/child_protocol.h"
#include "host/text/module_text.h"

namespace gaugehost {
namespace {

ChildChannel* channel = nullptr;

std::string Problem(const std::string& problem) { return ChildJsonText({{"problem", problem}}); }

} // namespace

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

void ReportChildPart(const nlohmann::json& part)
{
    if (channel == nullptr) return;
    channel->Write(PartMark + ChildJsonText(part) + '\n');
}

std::string AnswerChildRequest(std::span<const ChildJob> jobs, std::string_view name, std::string_view request)
{
    const auto job = std::find_if(jobs.begin(), jobs.end(), [&](const ChildJob& known) { return known.Name == name; });
    if (job == jobs.end()) return Problem("no job named " + EscapedModuleText(name) + " to run in a child process");
    nlohmann::json requested;
    try {
        requested = ParseChildJson(request);
    } catch (const std::exception& why) {
        return Problem("the child process was sent a malformed request: " + EscapedModuleText(why.what()));
    }
    try {
        return ChildJsonText({{"result", job->Answer(requested)}});
    } catch (const std::exception& why) {
        // A request that does not fit the job's type, or the job's own
        // failure (out of memory on a huge file, say).
        return Problem("the child process failed: " + EscapedModuleText(why.what()));
    }
}

void AnswerInChild(std::span<const ChildJob> jobs, std::string_view name, std::string_view request, ChildChannel& out)
{
    channel = &out;
    out.Write(std::string(1, ProgressMark));
    const std::string answer = AnswerChildRequest(jobs, name, request);
    channel = nullptr;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    out.Write(ResultMark + answer);
}

void AnswerProblemInChild(const std::string& problem, ChildChannel& out)
{
    out.Write(std::string(1, ProgressMark));
    out.Write(ResultMark + Problem(problem));
}

} // namespace gaugehost
