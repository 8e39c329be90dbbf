// One gauge of a module, alone: `gaugehost run` and the workbench's gauge.
// Its steps are named, for a log and for the fault that ends them: after
// the first step that fails no more run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/gauge_set/gauge_set.h"
#include "host/picture/panel_renderer.h"
#include "host/report/workbench_documents.h"
#include "host/text/outcome.h"

namespace gaugehost {

class SingleGauge : public GaugeSet {
public:
    SingleGauge(std::optional<SimulatorModel> model, GaugeSetListeners listeners);

    // Loads the module and selects its first gauge, or the one named;
    // refused with the loader's reason. Host().Records() tells whether the
    // file's records were read at all. A gauge that cannot run here but whose
    // face can be read is held as its face (Host().FaceOnly()), the refusal
    // saying why it does not run.
    Completion Load(const std::string& modulePath, const std::string& gaugeName);
    // Install, then initialize.
    bool Start();
    // One frame as the simulator draws one: the update, then the refresh,
    // each a step of the name given.
    bool Frame(const std::string& update, const std::string& refresh);
    // A click at (x, y) in gauge pixels; `hit` gets the mouse record that
    // took it (-1: none), and `stepName(hit)` names the step.
    bool Click(int x, int y, int& hit, const std::function<std::string(int hit)>& stepName);

    Outcome<Picture> Draw(PanelRenderer& renderer) const;
    // What `run --json` says of the gauge; `withShows` for the workbench.
    GaugeDocument Document(std::optional<std::vector<KeyEventEntry>> keyEvents, bool withShows = false) const;
    // Its registered mouse table's boxes, in its own pixels.
    std::vector<MouseBoxEntry> MouseBoxes() const;

    // "PATH: STEP: what went wrong" once a step failed; "" until then.
    const std::string& Fault() const { return fault_; }
    const PanelHost& Host() const { return host_; }

private:
    bool Step(const std::string& name, bool ok);

    PanelHost host_{variables_};
    std::string modulePath_;
    std::string fault_;
};

} // namespace gaugehost
