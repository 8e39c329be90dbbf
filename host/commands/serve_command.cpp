#include "host/commands/serve_command.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/commands/boxed_gauge_args.h"
#include "host/commands/boxing_retry.h"
#include "host/commands/chosen_panel.h"
#include "host/commands/module_file.h"
#include "host/commands/panel_command.h"
#include "host/file_watch/file_watcher.h"
#include "host/isolation/child_process.h"
#include "host/loader/loaded_module.h"
#include "host/panel_window/panel_files.h"
#include "host/workbench/crashed_workbench.h"
#include "host/workbench/gauge_workbench.h"
#include "host/workbench/page_opener.h"
#include "host/workbench/panel_workbench.h"
#include "host/workbench/request_rules.h"
#include "host/workbench/stop_requests.h"
#include "host/workbench/workbench_server.h"

namespace gaugehost {
namespace {

// The module lives in a child process, which serves the page itself; when
// the module takes it down, this process serves a page that says so on the
// same port, and starts the module again when the page asks.
constexpr char ServeJobName[] = "serve";
constexpr char StoppedResult[] = "stopped";
constexpr char ReloadResult[] = "reload";
constexpr char FailedResult[] = "failed";

std::string Served(ServeEnd end)
{
    switch (end) {
    case ServeEnd::Stopped: return StoppedResult;
    case ServeEnd::ReloadAsked: return ReloadResult;
    case ServeEnd::CannotListen: break;
    }
    return FailedResult;
}

// What a serving process that ended on a change of its files hands the next:
// why it starts, for the page, and the panel's unsaved edits (EditJournal's
// form), which the new process keeps aside.
struct CarriedOver {
    std::string Notice;
    nlohmann::json Aside;
};

CarriedOver CarriedOverFrom(const std::string& text)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return {};
    return {json.value("notice", ""), json.value("aside", nlohmann::json::array())};
}

// "reload", a newline, then the carried-over as JSON.
std::string ReloadOnChange(const CarriedOver& carried)
{
    const nlohmann::json json = {{"notice", carried.Notice}, {"aside", carried.Aside}};
    std::cerr << "gaugehost: " << carried.Notice << '\n';
    return std::string(ReloadResult) + "\n" + json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LoadedAgainNotice(const std::string& changed) { return changed + " changed on disk; loaded again"; }

// Asked every frame period: true once the watched files changed, with the
// changed one's name in `changed`.
std::function<bool()> ChangeSeen(FileWatcher& watcher, std::string& changed)
{
    return [&watcher, &changed] {
        const std::vector<std::string> files = watcher.Changed();
        if (files.empty()) return false;
        changed = std::filesystem::path(files.front()).filename().string();
        return true;
    };
}

std::string Failed(const std::string& error)
{
    std::cerr << "gaugehost: " << error << '\n';
    return FailedResult;
}

// Watching from before the files are read, so that a change made while
// they are is not missed.
std::unique_ptr<FileWatcher> Watch(const GaugeHostOptions& options, const std::vector<std::string>& files,
                                   unsigned load)
{
    auto watcher = std::make_unique<FileWatcher>(options.NoWatch ? std::vector<std::string>{} : files);
    if (load == 1) {
        for (const std::string& problem : watcher->Problems())
            std::cerr << "gaugehost: " << problem << "; a change there is not loaded by itself\n";
    }
    return watcher;
}

std::string ServeModule(const GaugeHostOptions& options, const CarriedOver& carried, SimulatorModel model,
                        unsigned load)
{
    const std::unique_ptr<FileWatcher> watcher = Watch(options, {options.ModulePath}, load);
    std::string error = UnreadableModuleFile(options.ModulePath);
    GaugeWorkbench workbench(std::move(model));
    if (error.empty()) workbench.Start(options.ModulePath, options.GaugeName, error);
    if (!error.empty()) return Failed(error);
    for (const VariableSetting& setting : options.Settings)
        workbench.Preset(setting.Id, setting.Value);
    workbench.SetNotice(carried.Notice);
    // A fault from here on shows on the page, and the server stays up to say so.
    workbench.Frame();
    std::string changed;
    const ServeEnd end =
        ServeWorkbench(workbench, options.Port, load, std::cout, std::cerr, ChangeSeen(*watcher, changed));
    if (changed.empty()) return Served(end);
    return ReloadOnChange({.Notice = LoadedAgainNotice(changed), .Aside = nullptr});
}

std::string ServePanel(const GaugeHostOptions& options, const CarriedOver& carried, const BoxedGauges& boxed,
                       SimulatorModel model, unsigned load)
{
    std::string error;
    std::optional<ChosenPanel> panel = ChoosePanel(options, std::cerr, error);
    if (!panel) return Failed(error);
    const std::unique_ptr<FileWatcher> watcher = Watch(options, PanelFiles(panel->Config, panel->GaugesFolder), load);
    // Only with --edit is the file opened to be written, and only the file named on the command line.
    std::optional<PanelEditor> editor;
    if (options.Edit) {
        editor = PanelEditor::Open(options.PanelPath, error);
        if (!editor) return Failed(error);
    }
    PanelWorkbench workbench(std::move(model), std::move(panel->Config), panel->GaugesFolder, boxed);
    if (editor) {
        workbench.EnableEditing(std::move(*editor));
        workbench.SetAside(carried.Aside);
        workbench.OnSaving(
            [&watcher](const std::string& path, const std::string& bytes) { watcher->Expect(path, bytes); });
    }
    for (const VariableSetting& setting : options.Settings)
        workbench.Preset(setting.Id, setting.Value);
    workbench.SetNotice(carried.Notice);
    workbench.Show(panel->Window, error);
    workbench.Frame();
    std::string changed;
    const ServeEnd end =
        ServeWorkbench(workbench, options.Port, load, std::cout, std::cerr, ChangeSeen(*watcher, changed));
    if (changed.empty()) return Served(end);
    // The next process reads the files afresh; edits not saved go to it aside, not lost.
    const std::optional<nlohmann::json> aside = workbench.EditsToKeep();
    std::string notice = LoadedAgainNotice(changed);
    if (!aside) {
        notice += "; your unsaved edits could not be kept, since an undo went back past the last save";
    } else if (!aside->empty()) {
        notice = changed + " changed on disk; your " + std::to_string(aside->size()) +
                 (aside->size() == 1 ? " unsaved edit is" : " unsaved edits are") +
                 " kept aside: apply them to the file as it is now, or discard them";
    }
    return ReloadOnChange({.Notice = notice, .Aside = aside.value_or(nlohmann::json::array())});
}

std::string Serve(const GaugeHostOptions& options, const CarriedOver& carried, const BoxedGauges& boxed, unsigned load)
{
    std::string error;
    std::optional<SimulatorModel> model = SimulatorModel::LoadOrDefault(options.ModelPath, error);
    if (!model) return Failed(error);
    // So that a rebuild can replace a module while it is served.
    if (!options.NoWatch) LoadModulesLeavingFilesFree();
    return options.PanelPath.empty() ? ServeModule(options, carried, std::move(*model), load)
                                     : ServePanel(options, carried, boxed, std::move(*model), load);
}

CommandLineParser parseCommandLine = nullptr;

// In the child: the port, the load's number, what the last process handed
// on, a panel's boxed gauges, then the command line.
std::string ServeJob(std::span<const std::string> args)
{
    BoxedGauges boxed;
    const std::optional<std::span<const std::string>> commandLine =
        args.size() < 3 ? std::nullopt : SplitOffBoxedGauges(args.subspan(3), boxed);
    std::string error;
    std::optional<GaugeHostOptions> options = commandLine ? parseCommandLine(*commandLine, error) : std::nullopt;
    if (!options) return FailedResult;
    options->Port = static_cast<uint16_t>(std::stoul(args[0]));
    return Serve(*options, CarriedOverFrom(args[2]), boxed, static_cast<unsigned>(std::stoul(args[1])));
}

} // namespace

void RegisterServeJob(CommandLineParser parse)
{
    parseCommandLine = parse;
    RegisterChildJob(ServeJobName, ServeJob);
}

int RunServe(const GaugeHostOptions& options, std::span<const std::string> args)
{
    // Every start of the module, and the page after a crash, on one port.
    const uint16_t port = options.Port != 0 ? options.Port : FreeLoopbackPort();
    if (port == 0) {
        std::cerr << "gaugehost: cannot find a free port on " << LoopbackAddress << '\n';
        return 1;
    }
    const std::unique_ptr<PageOpener> opener = options.Open ? std::make_unique<PageOpener>(port, std::cerr) : nullptr;
    const std::vector<std::string> commandLine(args.begin(), args.end());
    const std::string& path = options.PanelPath.empty() ? options.ModulePath : options.PanelPath;
    // A panel's gauges whose code took the process down; a reload tries them again.
    BoxedGauges boxed;
    // Before the first child starts, so that it and every thread here take
    // Ctrl-C only when they ask.
    StopRequests stops;
    unsigned load = 0;
    std::string carried; // from a process that ended on a change of its files, to the next
    const BoxingRetry retry{
        .JobName = ServeJobName,
        .Args =
            [&](const BoxedGauges& boxedNow) {
                std::vector<std::string> jobArgs{std::to_string(port), std::to_string(++load), carried};
                AppendBoxedGauges(jobArgs, boxedNow);
                jobArgs.insert(jobArgs.end(), commandLine.begin(), commandLine.end());
                return jobArgs;
            },
        .TimeoutSeconds = options.TimeoutSeconds,
        .Panel = !options.PanelPath.empty(),
        .Path = path,
        .Again = "starts again",
        .EndRequest = [&] { return stops.StopAsked(); }};
    for (;;) {
        const RetriedChild served = RunBoxingCrashedGauges(retry, boxed);
        if (served.EndRequested) return 0;
        const ChildOutcome& outcome = served.Outcome;
        carried.clear();
        if (outcome.Finished && outcome.Result.starts_with(ReloadResult)) {
            carried = outcome.Result.substr(std::min(outcome.Result.size(), sizeof ReloadResult));
            boxed.clear();
            continue;
        }
        if (outcome.Finished) return outcome.Result == StoppedResult ? 0 : 1;
        std::cerr << "gaugehost: " << path << ": " << outcome.Problem << "; the page offers to load it again\n";
        CrashedWorkbench crashed(path, outcome.Problem);
        // A rebuilt module, or a mended panel.cfg, loads again by itself.
        FileWatcher watcher(options.NoWatch ? std::vector<std::string>{} : std::vector<std::string>{path});
        std::string changed;
        switch (ServeWorkbench(crashed, port, load, std::cout, std::cerr, ChangeSeen(watcher, changed))) {
        case ServeEnd::Stopped: return 0;
        case ServeEnd::ReloadAsked:
            if (!changed.empty()) carried = nlohmann::json{{"notice", LoadedAgainNotice(changed)}}.dump();
            boxed.clear();
            continue;
        case ServeEnd::CannotListen: return 1;
        }
    }
}

} // namespace gaugehost
