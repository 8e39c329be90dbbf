// The process a recovery file belongs to, named as a text editor's swap file
// names its writer: two editing serves of one panel.cfg would otherwise
// write each other's edits away, and a serve must tell a file whose writer
// is still at work from one a serve that ended left behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace gaugehost {

struct RecoveryOwner {
    std::int64_t Pid = 0;
    std::string Machine;
    std::string Boot;          // the system's boot, where it names one; "" where it does not
    std::uint64_t Started = 0; // when the process started, in the system's own units; 0 unknown

    bool operator==(const RecoveryOwner&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RecoveryOwner, Pid, Machine, Boot, Started)

// This process as a recovery file names it.
RecoveryOwner ThisProcess();

// Whether `owner` may still be at work: on this machine and boot, a process
// of its id that started no later than it did. One on another machine cannot be
// looked at, and is taken for alive.
bool MayBeAlive(const RecoveryOwner& owner);

// The platform's part: when the process `pid` of this machine started (0
// where the system does not say), or none while no such process runs.
std::optional<std::uint64_t> StartOfProcess(std::int64_t pid);

// `owner` in words, for the builder: "gaugehost process 123 on NAME".
std::string OwnerInWords(const RecoveryOwner& owner);

} // namespace gaugehost
