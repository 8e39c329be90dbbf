/*
 * Takes one gauge of a module from loading through install and initialize to its frames and
 * clicks. Start, Frame and Click each run the host first and hand the outcome to Step, which
 * passes on what that step called and sent and keeps the first failure as the fault. Draw,
 * Document and MouseBoxes only read what the host then holds.
 */
#include "host/gauge_set/single_gauge.h"

#include <utility>

#include "host/gauge_set/workbench_record.h"
#include "host/report/state_report.h"
#include "host/text/module_text.h"

namespace gaugehost {

SingleGauge::SingleGauge(std::optional<SimulatorModel> model, GaugeSetListeners listeners)
    : GaugeSet(std::move(model), std::move(listeners))
{
}

Completion SingleGauge::Load(const std::string& modulePath, const std::string& gaugeName)
{
    modulePath_ = modulePath;
    std::string error;
    if (host_.Load(modulePath, error, gaugeName)) return Done{};
    // Kept apart and dropped: the refusal gives the first load's reason, even when the face could
    // be read.
    std::string faceError;
    host_.LoadFace(modulePath, faceError, gaugeName);
    return Refusal{500, error};
}

bool SingleGauge::Step(const std::string& name, bool ok)
{
    // What the step sent is heard even when it then faulted.
    PassOn(name, host_);
    // The step's name is the host's, but a module that ran wild may have
    // written over it.
    if (!ok && fault_.empty()) fault_ = modulePath_ + ": " + ShownFileText(name) + ": " + host_.Failure();
    return ok;
}

// The && stops at the first failed step, so a gauge whose install failed is not initialized.
bool SingleGauge::Start() { return Step("install", host_.Install()) && Step("initialize", host_.Initialize()); }

bool SingleGauge::Frame(const std::string& update, const std::string& refresh)
{
    return Step(update, host_.Update()) && Step(refresh, host_.RefreshElements());
}

bool SingleGauge::Click(int x, int y, int& hit, const std::function<std::string(int hit)>& stepName)
{
    hit = -1;
    const bool ok = host_.Click(x, y, &hit);
    // Named only after the click has run, because the name may depend on the record hit.
    return Step(stepName(hit), ok);
}

Outcome<Picture> SingleGauge::Draw(PanelRenderer& renderer) const
{
    std::string error;
    std::optional<Picture> picture = renderer.Render(host_, error);
    if (!picture) return Refusal{500, error};
    return std::move(*picture);
}

GaugeDocument SingleGauge::Document(std::optional<std::vector<KeyEventEntry>> keyEvents, bool withShows) const
{
    return GaugeDocumentOf(modulePath_, host_, std::move(keyEvents), withShows);
}

std::vector<MouseBoxEntry> SingleGauge::MouseBoxes() const
{
    std::vector<MouseBoxEntry> boxes;
    AppendMouseBoxes(boxes, host_, GaugePlace::Alone(1, 1));
    return boxes;
}

} // namespace gaugehost
