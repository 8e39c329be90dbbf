/*
 * Runs one gauge for the page: loading, frames, clicks and settings each take mutex_ and then call
 * gauge_, whose steps come back through a callback into record_. The state and the click answers
 * are put together from record_ and the gauge's fault. Once there is a fault, frames do nothing
 * and clicks and settings are refused.
 */
#include "host/workbench/gauge_workbench.h"

#include "host/report/workbench_documents.h"

namespace gaugehost {

// The callback writes to record_, so record_ has to stay declared before gauge_: it is then built
// first and destroyed last.
GaugeWorkbench::GaugeWorkbench(SimulatorModel model, std::ostream& messages)
    : messages_(messages),
      gauge_(
          std::move(model),
          {.Called = {}, .Stepped = [this](const GaugeStep& step) { record_.Add(step); }, .Unshown = {}, .Stopped = {}})
{
}

Completion GaugeWorkbench::Start(const std::string& modulePath, const std::string& gaugeName)
{
    const std::lock_guard lock(mutex_);
    const Completion loaded = gauge_.Load(modulePath, gaugeName);
    if (!loaded)
        return Refusal{loaded.Refused().Status,
                       modulePath + " is not a usable gauge module: " + loaded.Refused().Reason};
    // A fault here is the page's to show, like any later one.
    Said(gauge_.Start());
    return Done{};
}

// Unlike Set, this neither checks for a fault nor notes the variable in record_.
void GaugeWorkbench::Preset(uint32_t id, double value)
{
    const std::lock_guard lock(mutex_);
    gauge_.Set(id, value);
}

// Hands `ok` back unchanged, so a caller can wrap a gauge call in it and still test the result.
bool GaugeWorkbench::Said(bool ok) const
{
    if (!ok) messages_ << "gaugehost: " << gauge_.Fault() << '\n';
    return ok;
}

// Takes no lock itself, because Frame and Click call it with mutex_ already held.
bool GaugeWorkbench::FrameLocked()
{
    if (!gauge_.Fault().empty()) return false;
    const bool ok = Said(gauge_.Frame("update", "refresh"));
    // A frame that fails is still counted and drawn: from 4, frames_ goes to 5.
    ++frames_;
    Draw();
    return ok;
}

void GaugeWorkbench::Draw() { frame_.Update(gauge_.Draw(renderer_), "the gauge"); }

void GaugeWorkbench::Frame()
{
    const std::lock_guard lock(mutex_);
    FrameLocked();
}

Outcome<WindowAnswer> GaugeWorkbench::ShowWindow(int number)
{
    return Refusal{404,
                   "this workbench shows one gauge, not a panel's windows (window " + std::to_string(number) + ")"};
}

Refusal GaugeWorkbench::Faulted() const { return {409, "the module has faulted: " + gauge_.Fault()}; }

void GaugeWorkbench::SetNotice(std::string notice)
{
    const std::lock_guard lock(mutex_);
    notice_ = std::move(notice);
}

WorkbenchStateDocument GaugeWorkbench::StateLocked(unsigned load)
{
    return GaugeWorkbenchState{.Gauge = gauge_.Document(record_.Events(), true),
                               .Variables = record_.Variables(gauge_),
                               .MouseBoxes = gauge_.MouseBoxes(),
                               .Frame = frames_,
                               .Crashed = false,
                               .Fault = UnlessEmpty(gauge_.Fault()),
                               .DrawError = UnlessEmpty(frame_.DrawError()),
                               .Load = load,
                               .Notice = UnlessEmpty(notice_)};
}

Outcome<ClickAnswerDocument> GaugeWorkbench::Click(int x, int y)
{
    const std::lock_guard lock(mutex_);
    if (!gauge_.Fault().empty()) return Faulted();
    // Taken before the click, so that the answer carries the events of this click and its frame,
    // not the whole record.
    const uint64_t before = record_.EventCount();
    int hit = -1;
    const std::string step = "click " + std::to_string(x) + "," + std::to_string(y);
    // As the simulator does: the click, then a frame that shows what it did.
    if (Said(gauge_.Click(x, y, hit, [&](int) { return step; }))) FrameLocked();
    // `hit` counts from 0 and the answer from 1: a hit of 0 is given as 1, and -1, left when
    // nothing was hit, as no record.
    return ClickAnswerDocument(GaugeClickAnswer{.Record = hit < 0 ? std::nullopt : std::optional(hit + 1),
                                                .KeyEvents = record_.Events(before),
                                                .Fault = UnlessEmpty(gauge_.Fault())});
}

Outcome<SetAnswer> GaugeWorkbench::Set(uint32_t id, double value)
{
    const std::lock_guard lock(mutex_);
    if (!gauge_.Fault().empty()) return Faulted();
    gauge_.Set(id, value);
    record_.Note(id);
    // No frame is run here, and the value answered is the one asked for, not read back from the
    // gauge.
    return SetAnswer{id, value};
}

} // namespace gaugehost
