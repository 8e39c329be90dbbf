// Between a child and its parent: a pipe that carries a byte for each sign of
// progress and a line for each change of subject, then the result behind a
// mark. The mechanisms' shared half.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "host/isolation/child_process.h"

namespace bench {

inline constexpr char ProgressMark = 'P';
inline constexpr char ResultMark = 'R';
inline constexpr char SubjectMark = 'S'; // the subject follows, up to a newline

// The child's end of the pipe.
class ChildChannel {
public:
    virtual ~ChildChannel() = default;
    virtual void Write(const std::string& bytes) = 0;
};

ChildJob FindChildJob(const std::string& name);

// Runs `job` with progress reported to `out`; the bytes to write last.
std::string RunJobInChild(ChildJob job, std::span<const std::string> args, ChildChannel& out);

// The parent's reading of what came through the pipe.
struct ChildReport {
    bool Finished = false; // the result mark came
    std::string Result;
    std::size_t ProgressMarks = 0; // subjects included
    std::string Subject;           // the last whole one
    void Take(std::string_view bytes);

private:
    bool inSubject_ = false;
    std::string subject_; // while it comes
};

} // namespace bench
