// A child job that runs a gauge or a panel's window, started again while a
// gauge of the panel takes the child down: that gauge becomes a box, and the
// rest run without it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/isolation/child_process.h"
#include "host/panel_window/panel_window_host.h"

namespace gaugehost {

struct BoxingRetry {
    std::string JobName;
    // The job's arguments for a start with these gauges boxed.
    std::function<std::vector<std::string>(const BoxedGauges& boxed)> Args;
    double TimeoutSeconds = 0;
    bool Panel = false; // a lone gauge is never boxed: its crash is the outcome
    std::string Path;   // the gauge's or panel's file, for the messages
    std::string Again;  // how the message says the job starts again: "runs again"
    ChildEndRequest EndRequest;
};

struct RetriedChild {
    bool EndRequested = false; // EndRequest asked, and the child was ended
    ChildOutcome Outcome;      // of the last start
};

// Starts the job with `boxed` boxed, and again, each time with the gauge whose
// code took it down added to `boxed`, until it finishes, the crash is no new
// gauge's, or EndRequest asks.
RetriedChild RunBoxingCrashedGauges(const BoxingRetry& retry, BoxedGauges& boxed);

} // namespace gaugehost
