#include "host/workbench/gauge_bench.h"

#include <iostream>

#include "host/checks/check_support.h"
#include "host/panel/panel_state.h"
#include "host/picture/png_output.h"

namespace bench {
namespace {

// Enough for a long session at the page; older events drop off.
constexpr std::size_t KeptEvents = 200;

} // namespace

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
    for (const uint32_t id : VariablesRead(host_, host_.Calls()))
        variables_.insert(id);
    for (const KeyEvent& event : host_.KeyEvents()) {
        events_.push_back({++eventCount_, {event, ApplyKeyEvent(model_, host_, event)}});
        if (events_.size() > KeptEvents) events_.pop_front();
    }
    host_.ClearRecords();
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

std::string GaugeBench::Fault()
{
    const std::lock_guard lock(mutex_);
    return fault_;
}

nlohmann::ordered_json GaugeBench::EventJson(const SentKeyEvent& sent, uint64_t number) const
{
    nlohmann::ordered_json json = KeyEventJson(sent);
    json["number"] = number;
    return json;
}

nlohmann::ordered_json GaugeBench::State()
{
    const std::lock_guard lock(mutex_);
    nlohmann::ordered_json state = StateJson({.ModulePath = modulePath_,
                                              .Version = version_,
                                              .Gauge = host_.Gauge().GaugeName,
                                              .KeyEvents = {},
                                              .Elements = ReadPanelState(host_)});
    nlohmann::ordered_json& events = state["key_events"] = nlohmann::ordered_json::array();
    for (auto logged = events_.rbegin(); logged != events_.rend(); ++logged)
        events.push_back(EventJson(logged->Sent, logged->Number));
    nlohmann::ordered_json& variables = state["variables"] = nlohmann::ordered_json::array();
    for (const uint32_t id : variables_)
        variables.push_back({{"id", id}, {"value", JsonNumber(host_.Var(id))}});
    nlohmann::ordered_json& boxes = state["mouse_boxes"] = nlohmann::ordered_json::array();
    if (const MouseRect* table = host_.RegisteredMouseTable()) {
        for (int i = 0; table[i].RectKind != MouseTableEnd; ++i) {
            const MouseRect& rect = table[i];
            if (rect.RectKind != MouseChild) continue;
            boxes.push_back({{"record", i + 1},
                             {"x", rect.BoxX},
                             {"y", rect.BoxY},
                             {"width", rect.BoxWidth},
                             {"height", rect.BoxHeight},
                             {"cursor", rect.CursorCode}});
        }
    }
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
    const uint64_t before = eventCount_;
    int hit = -1;
    const std::string where = std::to_string(x) + "," + std::to_string(y);
    // As the simulator does: the click, then a frame that shows what it did.
    if (Step("click " + where, host_.Click(x, y, &hit))) FrameLocked();
    nlohmann::ordered_json sent = nlohmann::ordered_json::array();
    for (const LoggedEvent& logged : events_) {
        if (logged.Number > before) sent.push_back(EventJson(logged.Sent, logged.Number));
    }
    return {{"record", hit < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(hit + 1)},
            {"key_events", sent},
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
    variables_.insert(id);
    return {{"id", id}, {"value", JsonNumber(value)}};
}

} // namespace bench
