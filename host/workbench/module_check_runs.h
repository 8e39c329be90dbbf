// The modules' own checks behind the workbench's page, for its module-checks
// findings: each module file the panel places checked as `gaugehost check
// FILE.gau` checks it, one child at a time on one thread of its own, so that
// no request, frame or edit waits for them. What they found is kept by the
// file's stamp, its size and time: an edit, a reload while the modules are
// unchanged (the next process is handed what this one kept) or a module
// placed in another window runs nothing again; a module file replaced on
// disk is checked again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/checks/module_check_findings.h"
#include "host/text/file_stamp.h"

namespace gaugehost {

// A module file's checks, as they came out for the file with that stamp.
struct KeptModuleChecks {
    std::string File;
    FileStamp Stamp;
    ModuleCheckResults Results;
};
// As a serve hands them to the next process.
void to_json(nlohmann::json& json, const KeptModuleChecks& kept);
void from_json(const nlohmann::json& json, KeptModuleChecks& kept);

class ModuleCheckRuns {
public:
    // Each of a module's checks may take `timeoutSeconds`; `kept` is what an
    // earlier process found, used again for a file of the same stamp.
    ModuleCheckRuns(double timeoutSeconds, std::vector<KeptModuleChecks> kept);
    // Ends the child at work, whose module is then left unchecked.
    ~ModuleCheckRuns();
    ModuleCheckRuns(const ModuleCheckRuns&) = delete;
    ModuleCheckRuns& operator=(const ModuleCheckRuns&) = delete;

    // Each of `files` with no results for the file as it is now is checked
    // after those already waiting.
    void Want(const std::vector<std::string>& files);
    // The results for `file` as it was when last wanted; none while they are
    // still to come.
    std::optional<ModuleCheckResults> Results(const std::string& file) const;
    // Moves on whenever a module's results come in.
    uint64_t Generation() const;
    // The modules this process has run the checks of, whole.
    unsigned Runs() const;
    // Every module's results, for the next process.
    std::vector<KeptModuleChecks> Kept() const;

private:
    void Work();

    double timeoutSeconds_;
    mutable std::mutex mutex_;
    std::condition_variable wanted_;
    std::map<std::string, KeptModuleChecks> done_; // by file
    std::map<std::string, FileStamp> current_;     // each file's stamp when last wanted
    std::deque<std::string> waiting_;
    std::optional<std::pair<std::string, FileStamp>> running_;
    uint64_t generation_ = 0;
    unsigned runs_ = 0;
    std::atomic<bool> ending_{false};
    std::thread worker_; // last, started once the rest is there
};

} // namespace gaugehost
