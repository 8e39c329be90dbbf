// Between a child and its parent: a pipe that carries a byte for each sign of
// progress, a line for each change of the running gauge and a line for each
// part of the result handed over early (ChildJsonText's, which holds no line
// end), then the answer
// behind a mark: {"result": ...}, or {"problem": "..."} when the child could
// not run the job, as child_json.h writes them. The child's side, which both
// mechanisms share; the parent's reading is in child_outcome.h.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "host/isolation/child_process.h"

namespace gaugehost {

inline constexpr char ProgressMark = 'P';
inline constexpr char ResultMark = 'R';
inline constexpr char RunningGaugeMark = 'S'; // the running gauge follows, up to a newline
inline constexpr char PartMark = 'A';         // a part of the result follows, up to a newline

// The child's end of the pipe.
class ChildChannel {
public:
    virtual ~ChildChannel() = default;
    virtual void Write(const std::string& bytes) = 0;
};

// The answer to `request` (ChildJsonText's) by the job of `jobs` named `name`.
std::string AnswerChildRequest(std::span<const ChildJob> jobs, std::string_view name, std::string_view request);

// Answers `request` for job `name` of `jobs` with progress reported to `out`,
// then writes the answer there, after what the job wrote to stdout and stderr.
void AnswerInChild(std::span<const ChildJob> jobs, std::string_view name, std::string_view request, ChildChannel& out);
// Answers `problem` to `out`, for a child that has no request to run.
void AnswerProblemInChild(const std::string& problem, ChildChannel& out);

} // namespace gaugehost
