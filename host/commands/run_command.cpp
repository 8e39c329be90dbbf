#include "host/commands/run_command.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/commands/boxing_retry.h"
#include "host/commands/call_log.h"
#include "host/commands/exit_status.h"
#include "host/commands/module_file.h"
#include "host/commands/panel_command.h"
#include "host/gauge_set/single_gauge.h"
#include "host/picture/panel_renderer.h"
#include "host/picture/png_output.h"
#include "host/report/state_report.h"
#include "host/simulator/simulator_model.h"
#include "host/text/module_text.h"
#include "host/text/number_text.h"

namespace gaugehost {
namespace {

class Session {
public:
    explicit Session(const GaugeHostOptions& options) : options_(options) {}

    int Run()
    {
        std::optional<SimulatorModel> model;
        if (options_.Simulate) {
            std::string error;
            model = SimulatorModel::LoadOrDefault(options_.ModelPath, error);
            if (!model) {
                Fail(error);
                return RuntimeFailure;
            }
        }
        SingleGauge gauge(std::move(model),
                          {.Called = [this](std::string_view step, const PanelHost& host) { Log(step, host); },
                           .Stepped = [this](const GaugeStep& step) { Print(step); },
                           .Unshown = {},
                           .Stopped = {}});
        if (!Load(gauge)) return RuntimeFailure;
        if (gauge.Host().FaceOnly()) return ShowFace(gauge);
        if (!Started(gauge)) return RuntimeFailure;
        for (const VariableSetting& setting : options_.Settings) {
            gauge.Set(setting.Id, setting.Value);
            if (options_.Log) std::cout << "# set " << setting.Id << " = " << NumberText(setting.Value) << '\n';
        }
        for (uint32_t i = 1; i <= options_.Updates; ++i) {
            if (!Frame(gauge, "update " + std::to_string(i))) return RuntimeFailure;
        }
        for (const ClickPoint& click : options_.Clicks) {
            if (!Click(gauge, click)) return RuntimeFailure;
        }
        if (!options_.PngPath.empty() && !WritePicture(gauge)) return RuntimeFailure;
        if (options_.State || options_.Json) Report(gauge);
        return 0;
    }

private:
    bool Load(SingleGauge& gauge)
    {
        const std::string& path = options_.ModulePath;
        if (const std::string problem = UnreadableModuleFile(path); !problem.empty()) return Fail(problem);
        const Completion loaded = gauge.Load(path, options_.GaugeName);
        if (loaded) return true;
        const std::string& error = loaded.Refused().Reason;
        if (gauge.Host().FaceOnly()) {
            notRun_ = error;
            return true;
        }
        // Only the name was wrong: the records were read.
        if (!gauge.Host().Records().Gauges.empty()) return Fail(path + ": " + error);
        return Fail(path + " is not a usable gauge module: " + error);
    }

    // A gauge that cannot run here shows its face and its elements as they
    // stand at load; nothing it would do is shown, so the run fails.
    int ShowFace(const SingleGauge& gauge)
    {
        if (!options_.PngPath.empty() && !WritePicture(gauge)) return RuntimeFailure;
        if (options_.State || options_.Json) Report(gauge);
        Fail(options_.ModulePath + " does not run here: " + notRun_ + "; only its face is shown");
        return RuntimeFailure;
    }

    // What the step asked of the simulator, and below what it sent, printed
    // even when it then faulted.
    void Log(std::string_view step, const PanelHost& host)
    {
        // The listener is installed whether or not a log is wanted, so the option is tested here.
        if (!options_.Log) return;
        std::cout << "# " << step << '\n';
        for (const ServiceCall& call : host.Calls())
            std::cout << ReadableCall(host, call) << '\n';
    }

    void Print(const GaugeStep& step)
    {
        // The JSON document lists the key events itself; nothing else may
        // come before it.
        for (const SentKeyEvent& sent : step.KeyEvents) {
            if (options_.Json) {
                // Kept in the order sent, until Report puts them in the document.
                keyEvents_.push_back(sent);
            } else {
                std::cout << KeyEventText(sent) << '\n';
            }
        }
        // What the step printed stays printed if a later one takes the
        // process down.
        std::cout.flush();
        ReportChildProgress();
    }

    bool Started(SingleGauge& gauge) { return gauge.Start() || Fail(gauge.Fault()); }

    bool Frame(SingleGauge& gauge, const std::string& name)
    {
        // One frame has two named parts, for example "update 1" and "update 1: refresh". Fail
        // returns false, so the whole expression is true only when the frame ran without a fault.
        return gauge.Frame(name, name + ": refresh") || Fail(gauge.Fault());
    }

    bool Click(SingleGauge& gauge, const ClickPoint& click)
    {
        const std::string where = std::to_string(click.X) + "," + std::to_string(click.Y);
        int hit = -1;
        // The step's name depends on the record that was hit, so it is made by a callback. Records
        // count from 0 and are shown from 1: record 0 reads "on mouse record 1", while a negative
        // one leaves only the position.
        const bool ok = gauge.Click(click.X, click.Y, hit, [&](int record) {
            return record < 0 ? "click " + where : "click " + where + " on mouse record " + std::to_string(record + 1);
        });
        if (!ok) return Fail(gauge.Fault());
        // A miss is only a warning: the run goes on and can still end with 0.
        if (hit < 0) std::cerr << "gaugehost: the click at " << where << " is in no mouse box\n";
        // The update after the click lets the gauge react to it; a fault there ends the run like a
        // fault in the click itself.
        return Frame(gauge, "update after click " + where);
    }

    bool WritePicture(const SingleGauge& gauge)
    {
        PanelRenderer renderer(RenderOptions{.MouseBoxes = options_.MouseBoxes});
        const Outcome<Picture> picture = gauge.Draw(renderer);
        if (!picture) return Fail(options_.ModulePath + ": cannot draw the gauge: " + picture.Refused().Reason);
        std::string error;
        if (!WritePng(*picture, options_.PngPath, error)) return Fail(error);
        return true;
    }

    void Report(const SingleGauge& gauge)
    {
        const GaugeDocument report = gauge.Document(KeyEventEntries(keyEvents_));
        // JSON wins when both reports are asked for, so that the document stands alone on the
        // output.
        if (options_.Json) {
            PrintJson(std::cout, report);
        } else {
            PrintStateText(std::cout, report);
        }
    }

    bool Fail(const std::string& message)
    {
        std::cout.flush();
        // Whatever a module that ran wild left in the host's own text.
        std::cerr << "gaugehost: " << ShownFileText(message) << '\n';
        return false;
    }

    const GaugeHostOptions& options_;
    std::vector<SentKeyEvent> keyEvents_; // for the JSON document
    std::string notRun_;                  // why only the gauge's face is shown
};

// What a run's child is handed: the command line's options, and the gauges
// of a panel to draw as boxes from the start.
struct RunRequest {
    GaugeHostOptions Options;
    BoxedGauges Boxed;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RunRequest, Options, Boxed)

// The modules' whole life in a plain run or a panel's, in a child process,
// which prints as the run goes; the parent gets its exit status. A fault the
// guard catches in one gauge of a panel boxes that gauge; anything worse ends
// the child, not gaugehost, and the panel runs again with the gauge whose
// code it was boxed from the start.
int RunGauges(const RunRequest& request)
{
    try {
        if (request.Options.Action == Command::Panel)
            return RunPanel(request.Options, request.Boxed, std::cout, std::cerr);
        return Session(request.Options).Run();
    } catch (const std::exception& exception) {
        std::cerr << "gaugehost: " << exception.what() << '\n';
        return RuntimeFailure;
    }
}

constexpr ChildOperation<RunRequest, int> RunOperation{"run", RunGauges};

} // namespace

ChildJob RunChildJob() { return RunOperation.Job(); }

int RunGaugesInChild(const GaugeHostOptions& options)
{
    const bool panel = options.Action == Command::Panel;
    BoxedGauges boxed;
    const RetriedChild<int> run = RunBoxingCrashedGauges<RunRequest, int>(
        RunOperation, [&](const BoxedGauges& boxedNow) { return RunRequest{.Options = options, .Boxed = boxedNow}; },
        {.TimeoutSeconds = options.TimeoutSeconds,
         .Panel = panel,
         .Path = panel ? options.PanelPath : options.ModulePath,
         .Again = "runs again",
         .EndRequest = {}},
        boxed);
    if (run.Outcome.Value) return *run.Outcome.Value == 0 ? 0 : RuntimeFailure;
    std::cerr << "gaugehost: " << (panel ? options.PanelPath : options.ModulePath) << ": " << run.Outcome.Problem
              << '\n';
    return RuntimeFailure;
}

} // namespace gaugehost
