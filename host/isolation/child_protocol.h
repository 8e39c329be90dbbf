// Between a child and its parent: a pipe that carries a byte for each sign of
// progress and a line for each change of the running gauge, then the result behind a
// mark. The child's side, which both mechanisms share; the parent's reading
// is in child_outcome.h.
#pragma once

#include <span>
#include <string>

#include "host/isolation/child_process.h"

namespace gaugehost {

inline constexpr char ProgressMark = 'P';
inline constexpr char ResultMark = 'R';
inline constexpr char RunningGaugeMark = 'S'; // the running gauge follows, up to a newline

// The child's end of the pipe.
class ChildChannel {
public:
    virtual ~ChildChannel() = default;
    virtual void Write(const std::string& bytes) = 0;
};

ChildJob FindChildJob(const std::string& name);

// Runs `job` with progress reported to `out`, then writes its result there,
// after what it wrote to stdout and stderr.
void RunJobInChild(ChildJob job, std::span<const std::string> args, ChildChannel& out);

} // namespace gaugehost
