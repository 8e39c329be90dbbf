/*
 * Drives one window of a panel from start to end: it picks the panel, shows its gauges, applies
 * the settings, runs the updates and clicks, then writes the picture and the reports asked for. A
 * single session object holds the gauge set and listens to it, printing key events or storing them
 * for the JSON document, and turning problems into warnings. The reports come last because they
 * describe the gauges as the steps left them.
 */
#include "host/commands/panel_command.h"

#include <map>
#include <sstream>

#include "host/commands/chosen_panel.h"
#include "host/gauge_set/window_gauges.h"
#include "host/isolation/child_process.h"
#include "host/picture/png_output.h"
#include "host/report/state_report.h"
#include "host/simulator/simulator_model.h"
#include "host/text/module_text.h"

namespace gaugehost {
namespace {

// A rectangle at 10,20 that is 300 wide and 200 high gives "10,20, 300 x 200".
std::string Where(const PixelRect& rect)
{
    return std::to_string(rect.X) + "," + std::to_string(rect.Y) + ", " + std::to_string(rect.Width) + " x " +
           std::to_string(rect.Height);
}

// Keeps references to the options, the boxed gauges and both streams, which must outlive it. The
// listeners given to the gauge set capture `this`, so a session must stay where it is while that
// set lives.
class PanelSession {
public:
    PanelSession(const GaugeHostOptions& options, const BoxedGauges& boxed, std::ostream& out, std::ostream& err)
        : options_(options), boxed_(boxed), out_(out), err_(err)
    {
    }

    // Gives the exit status. The model is loaded before the panel is chosen, so a bad model file
    // ends the run before any gauge is set up; without Simulate the gauge set gets no model.
    int Run()
    {
        std::string error;
        std::optional<SimulatorModel> model;
        if (options_.Simulate) {
            model = SimulatorModel::LoadOrDefault(options_.ModelPath, error);
            if (!model) return Fail(error);
        }
        std::optional<ChosenPanel> panel = ChoosePanel(options_, err_, error);
        if (!panel) return Fail(error);
        gauges_.emplace(std::move(model),
                        GaugeSetListeners{
                            .Called = {},
                            .Stepped = [this](const GaugeStep& step) { Print(step); },
                            .Unshown = [this](int, const std::string& problem) { Warn(WithHowShown(problem, false)); },
                            .Stopped = [this](const std::string& news) { Warn(WithHowShown(news, true)); }},
                        std::move(panel->Config), panel->GaugesFolder, boxed_, ReportRunningGauge);
        // Only Config was moved out of `panel`, so its Window can still be read.
        if (const Completion shown = gauges_->Show(panel->Window); !shown) return Fail(shown.Refused().Reason);
        Printed();

        // Set before the first update, so that even a run with one update has the values in place
        // for it.
        for (const VariableSetting& setting : options_.Settings)
            gauges_->Set(setting.Id, setting.Value);
        for (uint32_t i = 0; i < options_.Updates; ++i) {
            gauges_->Frame();
            Printed();
        }
        for (const ClickPoint& click : options_.Clicks)
            Click(click);
        // A picture that fails ends the run here, before the state or the JSON is printed.
        if (!options_.PngPath.empty() && !WritePicture()) return 1;
        if (options_.State) PrintState();
        if (options_.Json) PrintJson();
        return 0;
    }

private:
    // Runs the click and one more frame, whether or not it hit anything, and warns only
    // afterwards. The gauge is therefore judged as it stands after that frame.
    void Click(const ClickPoint& click)
    {
        const std::string where = std::to_string(click.X) + "," + std::to_string(click.Y);
        const WindowClick hit = gauges_->Click(click.X, click.Y);
        Printed();
        // The simulator's next cycle shows what the click did.
        gauges_->Frame();
        Printed();
        // A negative Gauge means no gauge lies there and must be ruled out before it is used as an
        // index. The cases below go from the gauge to its boxes, so a gauge that does not run is
        // named as the reason before a missed mouse box is.
        if (hit.Gauge < 0) return Warn("the click at " + where + " is on no gauge");
        const PlacedGauge& gauge = gauges_->Shown().Gauges()[static_cast<std::size_t>(hit.Gauge)];
        if (gauge.FaceShown()) {
            Warn("the click at " + where + " is on " + gauge.Label() + ", which does not run");
        } else if (!gauge.Running()) {
            Warn("the click at " + where + " is on " + gauge.Label() + ", which is not shown");
        } else if (hit.Record < 0) {
            Warn("the click at " + where + " is in no mouse box of " + gauge.Label());
        }
    }

    // A gauge's key events as it sent them, under its name.
    void Print(const GaugeStep& step)
    {
        // With Json the events are held back, since text printed here would come before the
        // document; otherwise they go out at once and are not stored.
        for (const SentKeyEvent& sent : step.KeyEvents) {
            if (options_.Json) {
                keyEvents_[*step.Gauge].push_back(sent);
            } else {
                out_ << *step.Gauge << ": " << KeyEventText(sent) << '\n';
            }
        }
    }

    // What the step printed stays printed if a later one takes the process
    // down.
    void Printed()
    {
        out_.flush();
        ReportChildProgress();
    }

    // Problems met while drawing are only warned about. False means there is no picture at all or
    // the file could not be written.
    bool WritePicture()
    {
        PanelRenderer renderer(RenderOptions{.MouseBoxes = options_.MouseBoxes});
        std::vector<std::string> problems;
        const Outcome<Picture> picture = gauges_->Draw(renderer, problems);
        for (const std::string& problem : problems)
            Warn(problem);
        if (!picture) {
            Warn(picture.Refused().Reason);
            return false;
        }
        std::string error;
        if (WritePng(*picture, options_.PngPath, error)) return true;
        Warn(error);
        return false;
    }

    void PrintState()
    {
        const PanelWindowHost& shown = gauges_->Shown();
        const PanelWindow& window = shown.Window();
        out_ << "panel " << options_.PanelPath << ", " << WindowSectionName(window.Number);
        if (!window.Title.empty()) out_ << " \"" << window.Title << "\"";
        out_ << ", " << shown.Width() << " x " << shown.Height() << '\n';
        for (const PlacedGauge& gauge : shown.Gauges()) {
            out_ << gauge.Placement.Key << ": " << gauge.Placement.Name() << " at " << Where(gauge.Place.Window);
            if (!gauge.Placement.Parameter.empty()) out_ << ", parameter \"" << gauge.Placement.Parameter << '"';
            // A gauge with only its face shown ends its line with the problem and still gets its
            // state below. One not shown ends here, as there is no state to print. For the rest
            // Host is dereferenced, so it must be set.
            if (gauge.FaceShown()) {
                out_ << ", not run, its face shown: " << gauge.Problem << '\n';
            } else if (!gauge.Running()) {
                out_ << ", not shown: " << gauge.Problem << '\n';
                continue;
            }
            if (gauge.Running()) out_ << '\n';
            // Written to a string first, so that each line can be indented by two spaces under its
            // gauge.
            std::ostringstream report;
            PrintStateText(report, GaugeDocumentOf(gauge.ModulePath, *gauge.Host, KeyEvents(gauge)));
            std::istringstream lines(report.str());
            for (std::string line; std::getline(lines, line);)
                out_ << "  " << line << '\n';
        }
    }

    // Looked up by the placement's key, which has to equal the name Print stored the events under.
    // A gauge that sent nothing has no entry and gives an empty list, as does every gauge in a run
    // without Json.
    std::vector<KeyEventEntry> KeyEvents(const PlacedGauge& gauge) const
    {
        const auto events = keyEvents_.find(gauge.Placement.Key);
        return events == keyEvents_.end() ? std::vector<KeyEventEntry>{} : KeyEventEntries(events->second);
    }

    // The window, then each gauge: where it is and, when shown, what
    // `run --json` says of it (its own key events among them), else why not.
    void PrintJson()
    {
        // The qualified name is needed because this member hides the namespace's function of the
        // same name.
        gaugehost::PrintJson(out_, gauges_->Document([this](const PlacedGauge& gauge) { return KeyEvents(gauge); }));
    }

    // Output is flushed first, so that a warning appears after the text printed before it when
    // both streams go to one terminal.
    void Warn(const std::string& message)
    {
        out_.flush();
        // Whatever a module that ran wild left in the host's own text.
        err_ << "gaugehost: " << ShownFileText(message) << '\n';
    }

    // Returns the failing status, so that Run can warn and leave in one statement.
    int Fail(const std::string& message)
    {
        Warn(message);
        return 1;
    }

    const GaugeHostOptions& options_;
    const BoxedGauges& boxed_;
    std::ostream& out_;
    std::ostream& err_;
    // Empty until Run has the model and the panel it is built from; the other methods use it
    // without a check and may be called only after that.
    std::optional<WindowGauges> gauges_;
    std::map<std::string, std::vector<SentKeyEvent>> keyEvents_; // by gauge key, for the JSON document
};

} // namespace

// The session is a temporary that lasts until Run is done, so its gauge set is gone before this
// returns.
int RunPanel(const GaugeHostOptions& options, const BoxedGauges& boxed, std::ostream& out, std::ostream& err)
{
    return PanelSession(options, boxed, out, err).Run();
}

} // namespace gaugehost
