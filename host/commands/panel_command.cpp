#include "host/commands/panel_command.h"

#include <map>
#include <sstream>

#include "host/commands/chosen_panel.h"
#include "host/isolation/child_process.h"
#include "host/panel_window/window_picture.h"
#include "host/picture/png_output.h"
#include "host/report/state_report.h"
#include "host/simulator/simulator_model.h"

namespace bench {
namespace {

std::string Where(const PixelRect& rect)
{
    return std::to_string(rect.X) + "," + std::to_string(rect.Y) + ", " + std::to_string(rect.Width) + " x " +
           std::to_string(rect.Height);
}

class PanelSession {
public:
    PanelSession(const GaugeHostOptions& options, const BoxedGauges& boxed, std::ostream& out, std::ostream& err)
        : options_(options), boxed_(boxed), out_(out), err_(err)
    {
    }

    int Run()
    {
        std::string error;
        if (options_.Simulate) {
            model_ = options_.ModelPath.empty() ? SimulatorModel::Default()
                                                : SimulatorModel::Load(options_.ModelPath, error);
            if (!model_) return Fail(error);
        }
        const std::optional<ChosenPanel> panel = ChoosePanel(options_, err_, error);
        if (!panel) return Fail(error);
        window_.emplace(panel->Config, *panel->Config.Window(panel->Window), panel->GaugesFolder, nullptr, boxed_,
                        ReportChildSubject);
        for (const std::string& problem : window_->Problems())
            Warn(problem + "; drawn as a box");
        Events();

        for (const VariableSetting& setting : options_.Settings)
            window_->SetVar(setting.Id, setting.Value);
        for (uint32_t i = 0; i < options_.Updates; ++i) {
            window_->Update();
            Events();
        }
        for (const ClickPoint& click : options_.Clicks)
            Click(click);
        if (!options_.PngPath.empty() && !WritePicture()) return 1;
        if (options_.State) PrintState();
        if (options_.Json) PrintJson();
        return 0;
    }

private:
    void Click(const ClickPoint& click)
    {
        const std::string where = std::to_string(click.X) + "," + std::to_string(click.Y);
        const WindowClick hit = window_->Click(click.X, click.Y);
        Events();
        // The simulator's next cycle shows what the click did.
        window_->Update();
        Events();
        if (hit.Gauge < 0) return Warn("the click at " + where + " is on no gauge");
        const PlacedGauge& gauge = window_->Gauges()[static_cast<std::size_t>(hit.Gauge)];
        if (!gauge.Running()) {
            Warn("the click at " + where + " is on " + gauge.Label() + ", which is not shown");
        } else if (hit.Record < 0) {
            Warn("the click at " + where + " is in no mouse box of " + gauge.Label());
        }
    }

    // Key events as the gauges sent them, each under its gauge's name, and
    // gauges a fault stopped.
    void Events()
    {
        for (PlacedGauge& gauge : window_->Gauges()) {
            if (!gauge.Host) continue;
            for (const KeyEvent& event : gauge.Host->KeyEvents()) {
                SentKeyEvent sent{event, std::nullopt};
                if (model_) sent.Effect = ApplyKeyEvent(*model_, *gauge.Host, event);
                if (options_.Json) {
                    keyEvents_[gauge.Placement.Key].push_back(sent);
                } else {
                    out_ << gauge.Placement.Key << ": " << KeyEventText(sent) << '\n';
                }
            }
            gauge.Host->ClearRecords();
        }
        for (const std::string& news : window_->TakeNews())
            Warn(news + "; drawn as a box from here on");
        // What the step printed stays printed if a later one takes the
        // process down.
        out_.flush();
        ReportChildProgress();
    }

    bool WritePicture()
    {
        PanelRenderer renderer(RenderOptions{.MouseBoxes = options_.MouseBoxes});
        std::vector<std::string> problems;
        std::string error;
        const std::optional<Picture> picture = DrawPanelWindow(*window_, renderer, problems, error);
        for (const std::string& problem : problems)
            Warn(problem);
        if (picture && WritePng(*picture, options_.PngPath, error)) return true;
        Warn(error);
        return false;
    }

    void PrintState()
    {
        const PanelWindow& window = window_->Window();
        out_ << "panel " << options_.PanelPath << ", " << WindowSectionName(window.Number);
        if (!window.Title.empty()) out_ << " \"" << window.Title << "\"";
        out_ << ", " << window_->Width() << " x " << window_->Height() << '\n';
        for (const PlacedGauge& gauge : window_->Gauges()) {
            out_ << gauge.Placement.Key << ": " << gauge.Placement.Name() << " at " << Where(gauge.Place.Window);
            if (!gauge.Placement.Parameter.empty()) out_ << ", parameter \"" << gauge.Placement.Parameter << '"';
            if (!gauge.Running()) {
                out_ << ", not shown: " << gauge.Problem << '\n';
                continue;
            }
            out_ << '\n';
            std::ostringstream report;
            PrintStateText(report, GaugeDocumentOf(gauge.ModulePath, *gauge.Host, KeyEvents(gauge)));
            std::istringstream lines(report.str());
            for (std::string line; std::getline(lines, line);)
                out_ << "  " << line << '\n';
        }
    }

    std::vector<KeyEventEntry> KeyEvents(const PlacedGauge& gauge) const
    {
        const auto events = keyEvents_.find(gauge.Placement.Key);
        return events == keyEvents_.end() ? std::vector<KeyEventEntry>{} : KeyEventEntries(events->second);
    }

    // The window, then each gauge: where it is and, when shown, what
    // `run --json` says of it (its own key events among them), else why not.
    void PrintJson()
    {
        const PanelWindow& window = window_->Window();
        PanelWindowDocument document{.Panel = options_.PanelPath,
                                     .Window = window.Number,
                                     .Title = window.Title,
                                     .Width = window_->Width(),
                                     .Height = window_->Height(),
                                     .Gauges = {}};
        for (const PlacedGauge& gauge : window_->Gauges())
            document.Gauges.push_back(PlacedGaugeEntryOf(gauge, KeyEvents(gauge)));
        bench::PrintJson(out_, document);
    }

    void Warn(const std::string& message)
    {
        out_.flush();
        err_ << "gaugehost: " << message << '\n';
    }

    int Fail(const std::string& message)
    {
        Warn(message);
        return 1;
    }

    const GaugeHostOptions& options_;
    const BoxedGauges& boxed_;
    std::ostream& out_;
    std::ostream& err_;
    std::optional<PanelWindowHost> window_;
    std::map<std::string, std::vector<SentKeyEvent>> keyEvents_; // by gauge key, for the JSON document
    std::optional<SimulatorModel> model_;                        // with --sim or --model
};

} // namespace

int RunPanel(const GaugeHostOptions& options, const BoxedGauges& boxed, std::ostream& out, std::ostream& err)
{
    return PanelSession(options, boxed, out, err).Run();
}

} // namespace bench
