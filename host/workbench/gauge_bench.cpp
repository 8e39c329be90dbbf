#include "host/workbench/gauge_bench.h"

#include <iostream>

#include "host/panel/panel_state.h"
#include "host/picture/png_output.h"

namespace bench {

bool GaugeBench::Start(const std::string& modulePath, const std::string& gaugeName, std::string& error)
{
    const std::lock_guard lock(mutex_);
    modulePath_ = modulePath;
    if (!host_.Load(modulePath, error, gaugeName)) {
        error = modulePath + " is not a usable gauge module: " + error;
        return false;
    }
    version_ = ModuleVersion(host_.Image());
    // A fault here is the page's to show, like any later one.
    if (Step("install", host_.Install())) Step("initialize", host_.Initialize());
    return true;
}

void GaugeBench::Preset(uint32_t id, double value)
{
    const std::lock_guard lock(mutex_);
    host_.SetVar(id, value);
}

bool GaugeBench::Step(const std::string& what, bool ok)
{
    record_.Take(host_);
    if (!ok && fault_.empty()) {
        fault_ = modulePath_ + ": " + what + ": " + host_.Failure();
        std::cerr << "gaugehost: " << fault_ << '\n';
    }
    return ok;
}

bool GaugeBench::FrameLocked()
{
    if (!fault_.empty()) return false;
    const bool ok = Step("update", host_.Update()) && Step("refresh", host_.RefreshElements());
    ++frames_;
    Draw();
    return ok;
}

void GaugeBench::Draw()
{
    drawError_.clear();
    std::string error;
    const std::optional<bench::Picture> picture = renderer_.Render(host_, error);
    if (picture) {
        picture_ = EncodePng(*picture);
    } else {
        drawError_ = "cannot draw the gauge: " + error;
    }
}

void GaugeBench::Frame()
{
    const std::lock_guard lock(mutex_);
    FrameLocked();
}

void GaugeBench::Idle() { const std::lock_guard lock(mutex_); }

std::string GaugeBench::Picture()
{
    const std::lock_guard lock(mutex_);
    return picture_;
}

nlohmann::ordered_json GaugeBench::State()
{
    const std::lock_guard lock(mutex_);
    nlohmann::ordered_json state = StateJson({.ModulePath = modulePath_,
                                              .Version = version_,
                                              .Gauge = host_.Gauge().GaugeName,
                                              .KeyEvents = {},
                                              .Elements = ReadPanelState(host_)});
    state["key_events"] = record_.EventsJson();
    state["variables"] = record_.VariablesJson(host_.Variables());
    nlohmann::ordered_json& boxes = state["mouse_boxes"] = nlohmann::ordered_json::array();
    AppendMouseBoxes(boxes, host_, GaugePlace::Alone(1, 1));
    state["frame"] = frames_;
    state["crashed"] = false;
    state["fault"] = fault_.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(fault_);
    state["draw_error"] = drawError_.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(drawError_);
    return state;
}

nlohmann::ordered_json GaugeBench::Click(int x, int y, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (!fault_.empty()) {
        refusal = {409, "the module has faulted: " + fault_};
        return {};
    }
    const uint64_t before = record_.EventCount();
    int hit = -1;
    const std::string where = std::to_string(x) + "," + std::to_string(y);
    // As the simulator does: the click, then a frame that shows what it did.
    if (Step("click " + where, host_.Click(x, y, &hit))) FrameLocked();
    return {{"record", hit < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(hit + 1)},
            {"key_events", record_.EventsJson(before)},
            {"fault", fault_.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(fault_)}};
}

nlohmann::ordered_json GaugeBench::Set(uint32_t id, double value, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (!fault_.empty()) {
        refusal = {409, "the module has faulted: " + fault_};
        return {};
    }
    host_.SetVar(id, value);
    record_.Note(id);
    return {{"id", id}, {"value", JsonNumber(value)}};
}

} // namespace bench
