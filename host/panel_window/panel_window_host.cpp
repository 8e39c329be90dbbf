/*
 * Loads, places and runs the gauges of one panel window. The constructor takes each gauge through
 * Open, then sizes the window from the places that result; after that Update and Click run the
 * gauges that still have no Problem. A failing step goes to Stop, which records the reason and
 * queues a news line, so one gauge's failure leaves the others running. Calls into gauge code are
 * bracketed by ReportRunning, with "" once none is running.
 */
#include "host/panel_window/panel_window_host.h"

#include <algorithm>
#include <utility>

#include "host/panel_window/gauges_folder.h"
#include "host/panel_window/window_layout.h"
#include "host/picture/panel_renderer.h"

namespace gaugehost {
namespace {

// Problems() and Stop() end their lines with this exact text, and WithHowShown recognises a shown
// face by it, so it has to stay last on the line.
constexpr std::string_view FaceShownNote = "; only its face is shown";

} // namespace

std::string WithHowShown(const std::string& line, bool fromHereOn)
{
    if (line.ends_with(FaceShownNote)) return line;
    return line + (fromHereOn ? "; drawn as a box from here on" : "; drawn as a box");
}

PanelWindowHost::PanelWindowHost(const PanelConfig& config, const PanelWindow& window, const std::string& gaugesFolder,
                                 std::shared_ptr<SimVariables> variables, const BoxedGauges& boxed,
                                 RunningGaugeReport reportRunning)
    : window_(window), reportRunning_(std::move(reportRunning)),
      variables_(variables ? std::move(variables) : std::make_shared<SimVariables>())
{
    std::string error;
    background_ = ReadWindowBackground(config, window, error);
    // Having no background is a problem only when `error` says why; a window that names none
    // leaves it empty.
    if (!background_ && !error.empty()) backgroundProblem_ = "background: " + error;
    for (const GaugePlacement& placement : window.Gauges) {
        PlacedGauge& gauge = gauges_.emplace_back();
        gauge.Placement = placement;
        // Set before Open, which looks the gauge up among the boxed ones by this text and reports
        // it. Label() reads Placement, so that comes first.
        gauge.RunningGauge = WindowSectionName(window.Number) + " " + gauge.Label();
        Open(gauge, gaugesFolder, boxed);
    }
    ReportRunning("");

    // Done after every Open, since a gauge's place may depend on the size read from its module.
    std::vector<GaugePlace> places;
    for (const PlacedGauge& gauge : gauges_)
        places.push_back(gauge.Place);
    const WindowExtent extent = ExtentOfWindow(window, background_, places);
    width_ = extent.Width;
    height_ = extent.Height;
}

void PanelWindowHost::ReportRunning(const std::string& runningGauge) const
{
    if (reportRunning_) reportRunning_(runningGauge);
}

void PanelWindowHost::Open(PlacedGauge& gauge, const std::string& gaugesFolder, const BoxedGauges& boxed)
{
    const GaugePlacement& placement = gauge.Placement;
    std::optional<PixelRect> natural;
    std::string error;
    // Reported ahead of the load, so a crash while the module is being loaded is also put down to
    // this gauge.
    ReportRunning(gauge.RunningGauge);
    if (const auto found = boxed.find(gauge.RunningGauge); found != boxed.end()) {
        gauge.Problem = found->second;
    } else if (const std::optional<PlacedModule> module = FindPlacedModule(gaugesFolder, placement, error)) {
        gauge.ModulePath = module->File;
        gauge.ModuleGauge = module->Gauge;
        gauge.Host = std::make_unique<PanelHost>(variables_);
        if (!gauge.Host->Load(module->File, error, module->Gauge)) {
            // Its face shown, the module is of this format, whatever stops it running.
            gauge.Problem = error;
            // Where records were read, the module's format was understood and the load error
            // stands as it is; with none read and no face, the error is worded as a wrong format.
            const bool recordsRead = !gauge.Host->Records().Gauges.empty();
            if (!ShowFace(gauge)) {
                if (!recordsRead) gauge.Problem = NotOfThisFormat(error);
                gauge.Host.reset();
            }
        }
        if (gauge.Host) {
            // Measured for a face as well as for a running host. A gauge whose size can't be had
            // gets a Problem, so it is placed but not installed.
            natural = PanelRenderer::NaturalSize(*gauge.Host, error);
            if (!natural) gauge.Problem = error;
        }
    } else {
        gauge.Problem = error;
    }

    // Comes before the Running() test because a gauge that failed still needs a place for its face
    // or box.
    gauge.Place = PlaceGauge(placement, natural);

    if (!gauge.Running()) return;
    if (!gauge.Host->Install()) return Stop(gauge, "install");
    if (!gauge.Host->Initialize()) return Stop(gauge, "initialize");
}

void PanelWindowHost::Stop(PlacedGauge& gauge, const std::string& step)
{
    // The failure is read before ShowFace, which replaces the host that holds it.
    gauge.Problem = step + ": " + gauge.Host->Failure();
    news_.push_back(gauge.Label() + " stopped: " + gauge.Problem);
    // A gauge stopped before it ever drew shows its face; one stopped later is
    // boxed, since its face would show it as at load, not as it had run.
    if ((step == "install" || step == "initialize") && ShowFace(gauge)) news_.back() += FaceShownNote;
}

bool PanelWindowHost::ShowFace(PlacedGauge& gauge)
{
    auto face = std::make_unique<PanelHost>(variables_);
    std::string error;
    // The old host is let go only once the face has loaded; on failure gauge.Host is left as it
    // was.
    if (!face->LoadFace(gauge.ModulePath, error, gauge.ModuleGauge)) return false;
    gauge.Host = std::move(face);
    return true;
}

void PanelWindowHost::Update()
{
    for (PlacedGauge& gauge : gauges_) {
        if (!gauge.Running()) continue;
        ReportRunning(gauge.RunningGauge);
        // The refresh is skipped when the update fails, and Stop sets Problem, so the gauge is
        // passed over from the next cycle on.
        if (!gauge.Host->Update()) {
            Stop(gauge, "update");
        } else if (!gauge.Host->RefreshElements()) {
            Stop(gauge, "refresh");
        }
    }
    ReportRunning("");
}

WindowClick PanelWindowHost::Click(int x, int y)
{
    WindowClick click;
    // Runs backwards because later gauges are drawn over earlier ones, so the first hit is the one
    // on top.
    for (int i = static_cast<int>(gauges_.size()) - 1; i >= 0; --i) {
        PlacedGauge& gauge = gauges_[static_cast<std::size_t>(i)];
        if (!gauge.Place.Window.Contains(x, y)) continue;
        click.Gauge = i;
        click.GaugeX = gauge.Place.GaugeX(x);
        click.GaugeY = gauge.Place.GaugeY(y);
        // A stopped gauge still covers those beneath it: the click is reported as its own, with
        // Record left at -1, and goes no further down.
        if (!gauge.Running()) break;
        ReportRunning(gauge.RunningGauge);
        if (!gauge.Host->Click(click.GaugeX, click.GaugeY, &click.Record)) Stop(gauge, "click");
        ReportRunning("");
        break;
    }
    return click;
}

std::vector<std::string> PanelWindowHost::Problems() const
{
    std::vector<std::string> problems;
    if (!backgroundProblem_.empty()) problems.push_back(backgroundProblem_);
    for (const PlacedGauge& gauge : gauges_) {
        // Tested first, because a gauge showing its face is not running either and would otherwise
        // lose the note about it.
        if (gauge.FaceShown()) {
            problems.push_back(gauge.Label() + ": does not run: " + gauge.Problem + std::string(FaceShownNote));
        } else if (!gauge.Running()) {
            problems.push_back(gauge.Label() + ": " + gauge.Problem);
        }
    }
    return problems;
}

// Hands over the queued lines and leaves the list empty, so each is given out once.
std::vector<std::string> PanelWindowHost::PopNews() { return std::exchange(news_, {}); }

} // namespace gaugehost
