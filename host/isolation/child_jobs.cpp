// What both mechanisms share: the registry of jobs and the child's side of
// the report on progress.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <utility>

#include "host/isolation/child_process.h"
#include "host/isolation/child_protocol.h"

namespace bench {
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

void ReportChildSubject(const std::string& subject)
{
    static std::string last;
    if (channel == nullptr || subject == last) return;
    last = subject;
    std::string line = SubjectMark + subject;
    std::replace(line.begin(), line.end(), '\n', ' ');
    channel->Write(line + '\n');
}

std::string RunJobInChild(ChildJob job, std::span<const std::string> args, ChildChannel& out)
{
    channel = &out;
    out.Write(std::string(1, ProgressMark));
    std::string result = job(args);
    channel = nullptr;
    return ResultMark + result;
}

std::string SecondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

void ChildReport::Take(std::string_view bytes)
{
    for (const char c : bytes) {
        if (Finished) {
            Result += c;
        } else if (inSubject_) {
            if (c != '\n') {
                subject_ += c;
                continue;
            }
            inSubject_ = false;
            Subject = std::exchange(subject_, {});
            ++ProgressMarks;
        } else if (c == SubjectMark) {
            inSubject_ = true;
        } else if (c == ResultMark) {
            Finished = true;
        } else {
            ++ProgressMarks;
        }
    }
}

} // namespace bench
