// What the workbench keeps of its gauges' calls, for the page: the variables
// they read or bound, and the key events they sent, each with what the
// simulator model made of it. Older events drop off a long session.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/gauge_set/gauge_set.h"
#include "host/module_host/panel_host.h"
#include "host/picture/gauge_place.h"
#include "host/report/workbench_documents.h"

namespace gaugehost {

class WorkbenchRecord {
public:
    // A gauge's step: the variables its calls read or bound, and its key
    // events, each with what the model made of it.
    void Add(const GaugeStep& step);
    // A variable set from the page, listed from then on.
    void Note(uint32_t id) { variables_.insert(id); }

    // Events are numbered from 1 as they come.
    uint64_t EventCount() const { return count_; }
    // Newest first; or, with `after`, only those after that number, oldest first.
    std::vector<KeyEventEntry> Events() const;
    std::vector<KeyEventEntry> Events(uint64_t after) const;
    // Each variable listed, with its value now and the model's name for it.
    std::vector<VariableEntry> Variables(const GaugeSet& gauges) const;

private:
    std::set<uint32_t> variables_;
    std::deque<KeyEventEntry> events_; // the newest last, each numbered
    uint64_t count_ = 0;
};

// The mouse boxes of the gauge's registered table, in the pixels of `place`'s
// window; `gauge` names the gauge in a panel.
void AppendMouseBoxes(std::vector<MouseBoxEntry>& boxes, const PanelHost& host, const GaugePlace& place,
                      const std::optional<std::string>& gauge = std::nullopt);

} // namespace gaugehost
