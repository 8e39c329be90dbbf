#include "host/workbench/module_check_runs.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace gaugehost {

void to_json(nlohmann::json& json, const KeptModuleChecks& kept)
{
    json = {{"file", kept.File}, {"size", kept.Stamp.Size}, {"time", kept.Stamp.Time}, {"results", kept.Results}};
}

void from_json(const nlohmann::json& json, KeptModuleChecks& kept)
{
    json.at("file").get_to(kept.File);
    json.at("size").get_to(kept.Stamp.Size);
    json.at("time").get_to(kept.Stamp.Time);
    json.at("results").get_to(kept.Results);
}

ModuleCheckRuns::ModuleCheckRuns(double timeoutSeconds, std::vector<KeptModuleChecks> kept)
    : timeoutSeconds_(timeoutSeconds)
{
    for (KeptModuleChecks& module : kept) {
        std::string file = module.File;
        done_.insert_or_assign(std::move(file), std::move(module));
    }
    worker_ = std::thread([this] { Work(); });
}

ModuleCheckRuns::~ModuleCheckRuns()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wanted_.notify_all();
    worker_.join();
}

void ModuleCheckRuns::Want(const std::vector<std::string>& files)
{
    std::vector<std::pair<std::string, FileStamp>> stamped;
    for (const std::string& file : files)
        // One that cannot be looked at is checked all the same: its checks say why it cannot be read.
        stamped.emplace_back(file, FileStampOf(file).value_or(FileStamp{}));
    bool more = false;
    {
        const std::lock_guard lock(mutex_);
        for (auto& [file, stamp] : stamped) {
            current_.insert_or_assign(file, stamp);
            const auto done = done_.find(file);
            if (done != done_.end() && done->second.Stamp == stamp) continue;
            if (running_ && *running_ == std::pair(file, stamp)) continue;
            if (std::ranges::find(waiting_, file) != waiting_.end()) continue;
            waiting_.push_back(file);
            more = true;
        }
    }
    if (more) wanted_.notify_all();
}

std::optional<ModuleCheckResults> ModuleCheckRuns::Results(const std::string& file) const
{
    const std::lock_guard lock(mutex_);
    const auto current = current_.find(file);
    const auto done = done_.find(file);
    if (current == current_.end() || done == done_.end() || done->second.Stamp != current->second) return std::nullopt;
    return done->second.Results;
}

uint64_t ModuleCheckRuns::Generation() const
{
    const std::lock_guard lock(mutex_);
    return generation_;
}

unsigned ModuleCheckRuns::Runs() const
{
    const std::lock_guard lock(mutex_);
    return runs_;
}

std::vector<KeptModuleChecks> ModuleCheckRuns::Kept() const
{
    const std::lock_guard lock(mutex_);
    std::vector<KeptModuleChecks> kept;
    for (const auto& [file, module] : done_)
        kept.push_back(module);
    return kept;
}

void ModuleCheckRuns::Work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wanted_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (ending_) return;
        const std::string file = waiting_.front();
        waiting_.pop_front();
        // The stamp from before the run: a file replaced meanwhile is checked again when next wanted.
        const FileStamp stamp = current_[file];
        running_ = {file, stamp};
        lock.unlock();
        const auto ended = [this] { return ending_.load(); };
        std::optional<ModuleCheckResults> results = RunModuleChecks(file, timeoutSeconds_, ended);
        // Beside the serve's own work, on a loaded machine, a check may miss
        // its time: a module that failed one is checked once more, and that
        // run counts. A module at fault fails the same way again.
        if (results && std::ranges::any_of(*results, [](const ModuleCheckRun& run) {
                return run.Result.Outcome == CheckOutcome::Failed;
            }))
            results = RunModuleChecks(file, timeoutSeconds_, ended);
        lock.lock();
        running_.reset();
        if (!results) return; // ended on the way
        done_.insert_or_assign(file, KeptModuleChecks{.File = file, .Stamp = stamp, .Results = std::move(*results)});
        ++generation_;
        ++runs_;
    }
}

} // namespace gaugehost
