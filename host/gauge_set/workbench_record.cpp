/*
 * Gathers for the page what the gauges did: Add takes each step's variables and key events, and
 * the Events and Variables methods turn them into entries. Only variable ids are kept here, so
 * their values are looked up in the gauge set at the time of asking. AppendMouseBoxes stands apart
 * from the record and reads a gauge's mouse table directly.
 */
#include "host/gauge_set/workbench_record.h"

#include <algorithm>
#include <bit>

#include "host/module_host/variables_read.h"

namespace gaugehost {
namespace {

// Enough for a long session at the page.
constexpr std::size_t KeptEvents = 200;

// A damaged table's numbers may be anything; no box is this far off the
// page, and the mapping's sums stay in range.
int32_t Near(int32_t value)
{
    // 1 << 24 is 16777216: a BoxX of 2000000000 becomes that, and adding a width clamped alike
    // gives at most 33554432, well within int32_t.
    constexpr int32_t farOff = 1 << 24;
    return std::clamp(value, -farOff, farOff);
}

} // namespace

void WorkbenchRecord::Add(const GaugeStep& step)
{
    for (const uint32_t id : VariablesRead(step.Host, step.Host.Calls()))
        variables_.insert(id);
    for (const SentKeyEvent& sent : step.KeyEvents) {
        // Numbers go on counting when old events drop: after 201 events the queue holds 2 to 201.
        events_.push_back({.Sent = sent, .Number = ++count_, .Window = step.Window, .Gauge = step.Gauge});
        if (events_.size() > KeptEvents) events_.pop_front();
    }
}

std::vector<KeyEventEntry> WorkbenchRecord::Events() const { return {events_.rbegin(), events_.rend()}; }

std::vector<KeyEventEntry> WorkbenchRecord::Events(uint64_t after) const
{
    std::vector<KeyEventEntry> events;
    for (const KeyEventEntry& logged : events_) {
        // With events 2 to 201 kept, an `after` of 199 gives 200 and 201, and 0 gives all 200.
        if (logged.Number > after) events.push_back(logged);
    }
    return events;
}

std::vector<VariableEntry> WorkbenchRecord::Variables(const GaugeSet& gauges) const
{
    const SimVariables& values = gauges.Variables();
    std::vector<VariableEntry> variables;
    for (const uint32_t id : variables_) {
        const auto found = values.find(id);
        const std::string* name = gauges.Model() ? gauges.Model()->NameOf(id) : nullptr;
        // A listed variable that has no value yet shows as 0. The cast undoes the one in
        // GaugeSet::Set, which stores a double's bits.
        variables.push_back({id, found == values.end() ? 0.0 : std::bit_cast<double>(found->second),
                             name ? std::optional(*name) : std::nullopt});
    }
    return variables;
}

void AppendMouseBoxes(std::vector<MouseBoxEntry>& boxes, const PanelHost& host, const GaugePlace& place,
                      const std::optional<std::string>& gauge)
{
    const MouseRect* table = host.RegisteredMouseTable();
    if (table == nullptr) return;
    for (int i = 0; table[i].RectKind != MouseTableEnd; ++i) {
        const MouseRect& rect = table[i];
        if (rect.RectKind != MouseChild) continue;
        const PixelRect box =
            place.WindowRect({Near(rect.BoxX), Near(rect.BoxY), Near(rect.BoxWidth), Near(rect.BoxHeight)});
        boxes.push_back({.Gauge = gauge,
                         .Record = i + 1,
                         .X = box.X,
                         .Y = box.Y,
                         .Width = box.Width,
                         .Height = box.Height,
                         .Cursor = rect.CursorCode});
    }
}

} // namespace gaugehost
