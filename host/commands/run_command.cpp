#include "host/commands/run_command.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "host/commands/boxed_gauge_args.h"
#include "host/commands/boxing_retry.h"
#include "host/commands/call_log.h"
#include "host/commands/exit_status.h"
#include "host/commands/module_file.h"
#include "host/commands/panel_command.h"
#include "host/isolation/child_process.h"
#include "host/panel/panel_host.h"
#include "host/panel/panel_state.h"
#include "host/picture/panel_renderer.h"
#include "host/picture/png_output.h"
#include "host/report/state_report.h"
#include "host/simulator/simulator_model.h"
#include "host/text/module_text.h"
#include "host/text/number_text.h"

namespace bench {
namespace {

class Session {
public:
    explicit Session(const GaugeHostOptions& options) : options_(options) {}

    int Run()
    {
        if (!LoadModel() || !Load()) return RuntimeFailure;
        if (!Step("install", host_.Install())) return RuntimeFailure;
        if (!Step("initialize", host_.Initialize())) return RuntimeFailure;
        for (const VariableSetting& setting : options_.Settings) {
            host_.SetVar(setting.Id, setting.Value);
            if (options_.Log) std::cout << "# set " << setting.Id << " = " << NumberText(setting.Value) << '\n';
        }
        for (uint32_t i = 1; i <= options_.Updates; ++i) {
            if (!UpdateAndRefresh("update " + std::to_string(i))) return RuntimeFailure;
        }
        for (const ClickPoint& click : options_.Clicks) {
            if (!Click(click)) return RuntimeFailure;
        }
        if (!options_.PngPath.empty() && !WritePicture()) return RuntimeFailure;
        if (options_.State || options_.Json) Report();
        return 0;
    }

private:
    bool LoadModel()
    {
        if (!options_.Simulate) return true;
        if (options_.ModelPath.empty()) {
            model_ = SimulatorModel::Default();
            return true;
        }
        std::string error;
        model_ = SimulatorModel::Load(options_.ModelPath, error);
        return model_ ? true : Fail(error);
    }

    bool Load()
    {
        const std::string& path = options_.ModulePath;
        if (const std::string problem = UnreadableModuleFile(path); !problem.empty()) return Fail(problem);
        std::string error;
        if (host_.Load(path, error, options_.GaugeName)) return true;
        // Only the name was wrong: the records were read.
        if (!host_.Records().Gauges.empty()) return Fail(path + ": " + error);
        return Fail(path + " is not a usable gauge module: " + error);
    }

    // Prints what the step sent to the simulator, even when it then faulted.
    bool Step(const std::string& name, bool ok)
    {
        if (options_.Log) {
            std::cout << "# " << name << '\n';
            for (const ServiceCall& call : host_.Calls())
                std::cout << ReadableCall(host_, call) << '\n';
        }
        // The JSON document lists the key events itself; nothing else may
        // come before it.
        for (const KeyEvent& event : host_.KeyEvents()) {
            SentKeyEvent sent{event, std::nullopt};
            if (model_) sent.Effect = ApplyKeyEvent(*model_, host_, event);
            if (options_.Json) {
                keyEvents_.push_back(sent);
            } else {
                std::cout << KeyEventText(sent) << '\n';
            }
        }
        host_.ClearRecords();
        // What the step printed stays printed if a later one takes the
        // process down.
        std::cout.flush();
        ReportChildProgress();
        if (!ok) return Fail(options_.ModulePath + ": " + name + ": " + host_.Failure());
        return true;
    }

    bool UpdateAndRefresh(const std::string& name)
    {
        if (!Step(name, host_.Update())) return false;
        return Step(name + ": refresh", host_.RefreshElements());
    }

    bool Click(const ClickPoint& click)
    {
        const std::string where = std::to_string(click.X) + "," + std::to_string(click.Y);
        int hit = -1;
        const bool ok = host_.Click(click.X, click.Y, &hit);
        const std::string what =
            hit < 0 ? "click " + where : "click " + where + " on mouse record " + std::to_string(hit + 1);
        if (!Step(what, ok)) return false;
        if (hit < 0) std::cerr << "gaugehost: the click at " << where << " is in no mouse box\n";
        return UpdateAndRefresh("update after click " + where);
    }

    bool WritePicture()
    {
        PanelRenderer renderer(RenderOptions{.MouseBoxes = options_.MouseBoxes});
        std::string error;
        const std::optional<Picture> picture = renderer.Render(host_, error);
        if (!picture) return Fail(options_.ModulePath + ": cannot draw the gauge: " + error);
        if (!WritePng(*picture, options_.PngPath, error)) return Fail(error);
        return true;
    }

    void Report()
    {
        const GaugeDocument report = GaugeDocumentOf(options_.ModulePath, host_, KeyEventEntries(keyEvents_));
        if (options_.Json) {
            PrintJson(std::cout, report);
        } else {
            PrintStateText(std::cout, report);
        }
    }

    bool Fail(const std::string& message)
    {
        std::cout.flush();
        std::cerr << "gaugehost: " << message << '\n';
        return false;
    }

    const GaugeHostOptions& options_;
    PanelHost host_;
    std::vector<SentKeyEvent> keyEvents_; // for the JSON document
    std::optional<SimulatorModel> model_; // with --sim or --model
};

constexpr char RunJobName[] = "run";

CommandLineParser parseCommandLine = nullptr;

// The modules' whole life in a plain run or a panel's, in a child process:
// the child parses the same arguments and prints as the run goes; the parent
// gets its exit status. A fault the guard catches in one gauge of a panel
// boxes that gauge; anything worse ends the child, not gaugehost, and the
// panel runs again with the gauge whose code it was boxed from the start.
// Its arguments: the boxed gauges, then the command line.
std::string RunJob(std::span<const std::string> jobArgs)
{
    BoxedGauges boxed;
    const std::optional<std::span<const std::string>> args = TakeBoxedGauges(jobArgs, boxed);
    std::string error;
    const std::optional<GaugeHostOptions> options = args ? parseCommandLine(*args, error) : std::nullopt;
    if (!options) return std::to_string(UsageFailure);
    try {
        if (options->Action == Command::Panel) return std::to_string(RunPanel(*options, boxed, std::cout, std::cerr));
        return std::to_string(Session(*options).Run());
    } catch (const std::exception& exception) {
        std::cerr << "gaugehost: " << exception.what() << '\n';
        return std::to_string(RuntimeFailure);
    }
}

} // namespace

void RegisterRunJob(CommandLineParser parse)
{
    parseCommandLine = parse;
    RegisterChildJob(RunJobName, RunJob);
}

int RunGaugesInChild(const GaugeHostOptions& options, std::span<const std::string> args)
{
    const bool panel = options.Action == Command::Panel;
    BoxedGauges boxed;
    const RetriedChild run = RunBoxingCrashedGauges({.JobName = RunJobName,
                                                     .Args =
                                                         [&](const BoxedGauges& boxedNow) {
                                                             std::vector<std::string> jobArgs;
                                                             AppendBoxedGauges(jobArgs, boxedNow);
                                                             jobArgs.insert(jobArgs.end(), args.begin(), args.end());
                                                             return jobArgs;
                                                         },
                                                     .TimeoutSeconds = options.TimeoutSeconds,
                                                     .Panel = panel,
                                                     .Path = panel ? options.PanelPath : options.ModulePath,
                                                     .Again = "runs again",
                                                     .EndRequest = {}},
                                                    boxed);
    if (run.Outcome.Finished) return run.Outcome.Result == "0" ? 0 : RuntimeFailure;
    std::cerr << "gaugehost: " << (panel ? options.PanelPath : options.ModulePath) << ": " << run.Outcome.Problem
              << '\n';
    return RuntimeFailure;
}

} // namespace bench
