#include "host/commands/serve_command.h"

#include <iostream>
#include <vector>

#include "host/commands/boxed_gauge_args.h"
#include "host/commands/boxing_retry.h"
#include "host/commands/chosen_panel.h"
#include "host/commands/module_file.h"
#include "host/commands/panel_command.h"
#include "host/isolation/child_process.h"
#include "host/workbench/crashed_workbench.h"
#include "host/workbench/gauge_workbench.h"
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

std::string Failed(const std::string& error)
{
    std::cerr << "gaugehost: " << error << '\n';
    return FailedResult;
}

std::string ServeModule(const GaugeHostOptions& options, SimulatorModel model, unsigned load)
{
    std::string error = UnreadableModuleFile(options.ModulePath);
    GaugeWorkbench workbench(std::move(model));
    if (error.empty()) workbench.Start(options.ModulePath, options.GaugeName, error);
    if (!error.empty()) return Failed(error);
    for (const VariableSetting& setting : options.Settings)
        workbench.Preset(setting.Id, setting.Value);
    // A fault from here on shows on the page, and the server stays up to say so.
    workbench.Frame();
    return Served(ServeWorkbench(workbench, options.Port, load, std::cout, std::cerr));
}

std::string ServePanel(const GaugeHostOptions& options, const BoxedGauges& boxed, SimulatorModel model, unsigned load)
{
    std::string error;
    std::optional<ChosenPanel> panel = ChoosePanel(options, std::cerr, error);
    if (!panel) return Failed(error);
    // Only with --edit is the file opened to be written, and only the file named on the command line.
    std::optional<PanelEditor> editor;
    if (options.Edit) {
        editor = PanelEditor::Open(options.PanelPath, error);
        if (!editor) return Failed(error);
    }
    PanelWorkbench workbench(std::move(model), std::move(panel->Config), panel->GaugesFolder, boxed);
    if (editor) workbench.EnableEditing(std::move(*editor));
    for (const VariableSetting& setting : options.Settings)
        workbench.Preset(setting.Id, setting.Value);
    workbench.Show(panel->Window, error);
    workbench.Frame();
    return Served(ServeWorkbench(workbench, options.Port, load, std::cout, std::cerr));
}

std::string Serve(const GaugeHostOptions& options, const BoxedGauges& boxed, unsigned load)
{
    std::string error;
    std::optional<SimulatorModel> model = SimulatorModel::LoadOrDefault(options.ModelPath, error);
    if (!model) return Failed(error);
    return options.PanelPath.empty() ? ServeModule(options, std::move(*model), load)
                                     : ServePanel(options, boxed, std::move(*model), load);
}

CommandLineParser parseCommandLine = nullptr;

// In the child: the port, the load's number, a panel's boxed gauges, then
// the command line.
std::string ServeJob(std::span<const std::string> args)
{
    BoxedGauges boxed;
    const std::optional<std::span<const std::string>> commandLine =
        args.size() < 2 ? std::nullopt : SplitOffBoxedGauges(args.subspan(2), boxed);
    std::string error;
    std::optional<GaugeHostOptions> options = commandLine ? parseCommandLine(*commandLine, error) : std::nullopt;
    if (!options) return FailedResult;
    options->Port = static_cast<uint16_t>(std::stoul(args[0]));
    return Serve(*options, boxed, static_cast<unsigned>(std::stoul(args[1])));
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
    const std::vector<std::string> commandLine(args.begin(), args.end());
    const std::string& path = options.PanelPath.empty() ? options.ModulePath : options.PanelPath;
    // A panel's gauges whose code took the process down; a reload tries them again.
    BoxedGauges boxed;
    // Before the first child starts, so that it and every thread here take
    // Ctrl-C only when they ask.
    StopRequests stops;
    unsigned load = 0;
    const BoxingRetry retry{.JobName = ServeJobName,
                            .Args =
                                [&](const BoxedGauges& boxedNow) {
                                    std::vector<std::string> jobArgs{std::to_string(port), std::to_string(++load)};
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
        if (outcome.Finished && outcome.Result == ReloadResult) {
            boxed.clear();
            continue;
        }
        if (outcome.Finished) return outcome.Result == StoppedResult ? 0 : 1;
        std::cerr << "gaugehost: " << path << ": " << outcome.Problem << "; the page offers to load it again\n";
        CrashedWorkbench crashed(path, outcome.Problem);
        switch (ServeWorkbench(crashed, port, load, std::cout, std::cerr)) {
        case ServeEnd::Stopped: return 0;
        case ServeEnd::ReloadAsked: boxed.clear(); continue;
        case ServeEnd::CannotListen: return 1;
        }
    }
}

} // namespace gaugehost
