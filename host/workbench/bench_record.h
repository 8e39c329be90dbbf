// What the workbench keeps of its gauges' calls, for the page: the variables
// they read or bound, and the key events they sent, each with what the
// simulator model made of it. Older events drop off a long session.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "host/panel/panel_host.h"
#include "host/picture/gauge_place.h"
#include "host/report/state_report.h"
#include "host/simulator/simulator_model.h"

namespace bench {

class BenchRecord {
public:
    explicit BenchRecord(SimulatorModel model) : model_(std::move(model)) {}

    // The host's calls and key events since the last take, the model acting
    // on each event; in a panel, `source` says whose they are, as fields of
    // each event ({"window": 0, "gauge": "gauge02"}).
    void Take(PanelHost& host, const nlohmann::ordered_json& source = {});
    // A variable set from the page, listed from then on.
    void Note(uint32_t id) { variables_.insert(id); }

    // Events are numbered from 1 as they come.
    uint64_t EventCount() const { return count_; }
    // Newest first; or, with `after`, only those after that number, oldest first.
    nlohmann::ordered_json EventsJson() const;
    nlohmann::ordered_json EventsJson(uint64_t after) const;
    // Each variable listed, with its value now.
    nlohmann::ordered_json VariablesJson(const SimVariables& values) const;

private:
    struct LoggedEvent {
        uint64_t Number;
        nlohmann::ordered_json Source;
        SentKeyEvent Sent;
    };
    static nlohmann::ordered_json EventJson(const LoggedEvent& logged);

    SimulatorModel model_;
    std::set<uint32_t> variables_;
    std::deque<LoggedEvent> events_; // the newest last
    uint64_t count_ = 0;
};

// The mouse boxes of the gauge's registered table, in the pixels of `place`'s
// window; `gauge` names the gauge in a panel.
void AppendMouseBoxes(nlohmann::ordered_json& boxes, const PanelHost& host, const GaugePlace& place,
                      const std::string& gauge = "");

} // namespace bench
