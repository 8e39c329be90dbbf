/*
 * Gathers what a panel host did into a session record and renders it as JSON. Take drains the
 * host's calls and key events, running the events through the model; the JSON methods then read
 * the kept variables and events. Mouse boxes come straight from the host's registered table.
 */
#include "host/workbench/bench_record.h"

#include <algorithm>
#include <bit>

#include "host/panel/variables_read.h"

namespace bench {
namespace {

using Json = nlohmann::ordered_json;

// Enough for a long session at the page.
constexpr std::size_t KeptEvents = 200;

// A damaged table's numbers may be anything; no box is this far off the
// page, and the mapping's sums stay in range.
int32_t Near(int32_t value)
{
    constexpr int32_t farOff = 1 << 24;
    return std::clamp(value, -farOff, farOff);
}

} // namespace

void BenchRecord::Take(PanelHost& host, const Json& source)
{
    for (const uint32_t id : VariablesRead(host, host.Calls()))
        variables_.insert(id);
    for (const KeyEvent& event : host.KeyEvents()) {
        // The number comes from a running count, so it stays unique after old events are dropped.
        events_.push_back({++count_, source, {event, ApplyKeyEvent(model_, host, event)}});
        if (events_.size() > KeptEvents) events_.pop_front();
    }
    // Without this the next Take would log and apply the same events again.
    host.ClearRecords();
}

Json BenchRecord::EventJson(const LoggedEvent& logged)
{
    Json json = KeyEventJson(logged.Sent);
    json["number"] = logged.Number;
    // Keys in the source replace equal ones already set.
    if (logged.Source.is_object()) json.update(logged.Source);
    return json;
}

Json BenchRecord::EventsJson() const
{
    Json events = Json::array();
    // Newest first, unlike the overload taking `after`, which lists oldest first.
    for (auto logged = events_.rbegin(); logged != events_.rend(); ++logged)
        events.push_back(EventJson(*logged));
    return events;
}

Json BenchRecord::EventsJson(uint64_t after) const
{
    Json events = Json::array();
    for (const LoggedEvent& logged : events_) {
        if (logged.Number > after) events.push_back(EventJson(logged));
    }
    return events;
}

Json BenchRecord::VariablesJson(const SimVariables& values) const
{
    Json variables = Json::array();
    for (const uint32_t id : variables_) {
        const auto found = values.find(id);
        // The stored value is a double's bit pattern; a variable with no entry shows as 0.
        const double value = found == values.end() ? 0.0 : std::bit_cast<double>(found->second);
        variables.push_back({{"id", id}, {"value", JsonNumber(value)}});
    }
    return variables;
}

void AppendMouseBoxes(Json& boxes, const PanelHost& host, const GaugePlace& place, const std::string& gauge)
{
    const MouseRect* table = host.RegisteredMouseTable();
    if (table == nullptr) return;
    // The table has no length, so it must end with a MouseTableEnd record.
    for (int i = 0; table[i].RectKind != MouseTableEnd; ++i) {
        const MouseRect& rect = table[i];
        if (rect.RectKind != MouseChild) continue;
        const PixelRect box =
            place.WindowRect({Near(rect.BoxX), Near(rect.BoxY), Near(rect.BoxWidth), Near(rect.BoxHeight)});
        Json json;
        if (!gauge.empty()) json["gauge"] = gauge;
        // Counts from 1 over all records, skipped kinds included.
        json.update({{"record", i + 1},
                     {"x", box.X},
                     {"y", box.Y},
                     {"width", box.Width},
                     {"height", box.Height},
                     {"cursor", rect.CursorCode}});
        boxes.push_back(std::move(json));
    }
}

} // namespace bench
