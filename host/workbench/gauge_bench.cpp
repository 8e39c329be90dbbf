/*
 * Runs one gauge module for the page, one request at a time under mutex_. The public methods take
 * the lock, while Step, FrameLocked and Draw expect it to be held. Calls that run the module after
 * loading go through Step, which moves what they did into record_ and keeps the first failure in
 * fault_. From then on Frame does nothing and Click and Set are refused, but State and Picture
 * still answer.
 */
#include "host/workbench/gauge_bench.h"

#include <iostream>

#include "host/picture/png_output.h"
#include "host/report/state_report.h"
#include "host/report/workbench_documents.h"

namespace bench {

bool GaugeBench::Start(const std::string& modulePath, const std::string& gaugeName, std::string& error)
{
    const std::lock_guard lock(mutex_);
    modulePath_ = modulePath;
    if (!host_.Load(modulePath, error, gaugeName)) {
        error = modulePath + " is not a usable gauge module: " + error;
        return false;
    }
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
    // Taken before the result is looked at, so that what a failing call did up to then is recorded
    // too.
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
    // A failed update skips the refresh, but the frame is still counted and drawn.
    const bool ok = Step("update", host_.Update()) && Step("refresh", host_.RefreshElements());
    ++frames_;
    Draw();
    return ok;
}

void GaugeBench::Draw()
{
    // The error speaks of the latest attempt only, while a failed one leaves the earlier picture
    // in place.
    drawError_.clear();
    std::string error;
    std::optional<bench::Picture> picture = renderer_.Render(host_, error);
    if (picture) {
        picture_.Update(std::move(*picture));
    } else {
        drawError_ = "cannot draw the gauge: " + error;
    }
}

void GaugeBench::Frame()
{
    const std::lock_guard lock(mutex_);
    FrameLocked();
}

// Getting the lock is the whole work: it waits until a call made under it by another thread has
// returned.
void GaugeBench::Idle() { const std::lock_guard lock(mutex_); }

std::string GaugeBench::Picture()
{
    const std::lock_guard lock(mutex_);
    return picture_.Bytes();
}

nlohmann::ordered_json GaugeBench::State(unsigned load)
{
    const std::lock_guard lock(mutex_);
    GaugeBenchState state{.Gauge = GaugeDocumentOf(modulePath_, host_, record_.Events(), true),
                          .Variables = record_.Variables(host_.Variables()),
                          .MouseBoxes = {},
                          .Frame = frames_,
                          .Crashed = false,
                          .Fault = UnlessEmpty(fault_),
                          .DrawError = UnlessEmpty(drawError_),
                          .Load = load,
                          .Notice = UnlessEmpty(notice_)};
    AppendMouseBoxes(state.MouseBoxes, host_, GaugePlace::Alone(1, 1));
    return state;
}

nlohmann::ordered_json GaugeBench::Click(int x, int y, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (!fault_.empty()) {
        refusal = {409, "the module has faulted: " + fault_};
        return {};
    }
    // Marks where this click's events begin: if 7 were recorded before, the answer holds those
    // from 8 on, including any sent during the frame that follows.
    const uint64_t before = record_.EventCount();
    int hit = -1;
    const std::string where = std::to_string(x) + "," + std::to_string(y);
    // As the simulator does: the click, then a frame that shows what it did.
    if (Step("click " + where, host_.Click(x, y, &hit))) FrameLocked();
    // The host counts mouse records from 0 and the page from 1: hit 0 becomes 1, and -1 becomes
    // none. A fault raised by this click is reported here, not as a refusal.
    return GaugeClickAnswer{.Record = hit < 0 ? std::nullopt : std::optional(hit + 1),
                            .KeyEvents = record_.Events(before),
                            .Fault = UnlessEmpty(fault_)};
}

nlohmann::ordered_json GaugeBench::Set(uint32_t id, double value, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (!fault_.empty()) {
        refusal = {409, "the module has faulted: " + fault_};
        return {};
    }
    // No frame is run, so the picture shows the new value after the next one at the earliest.
    host_.SetVar(id, value);
    record_.Note(id);
    return SetAnswer{id, value};
}

} // namespace bench
