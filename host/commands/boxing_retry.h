// A child job that runs a gauge or a panel's window, started again while a
// gauge of the panel takes the child down: that gauge becomes a box, and the
// rest run without it.
#pragma once

#include <functional>
#include <string>

#include "host/isolation/child_operation.h"
#include "host/panel_window/panel_window_host.h"

namespace gaugehost {

struct BoxingRetry {
    double TimeoutSeconds = 0;
    bool Panel = false; // a lone gauge is never boxed: its crash is the outcome
    std::string Path;   // the gauge's or panel's file, for the messages
    std::string Again;  // how the message says the job starts again: "runs again"
    ChildEndRequest EndRequest;
};

template <class Result>
struct RetriedChild {
    bool EndRequested = false;   // EndRequest asked, and the child was ended
    ChildResult<Result> Outcome; // of the last start
};

// After a start that took the child down with `problem` while `runningGauge`
// ran: true, with that gauge added to `boxed` and the user told, when the
// job should start again.
bool BoxTheCrashedGauge(const BoxingRetry& retry, const std::string& problem, const std::string& runningGauge,
                        BoxedGauges& boxed);

// Starts the job with `boxed` boxed, its request made by `request`, and
// again, each time with the gauge whose code took it down added to `boxed`,
// until it finishes, the crash is no new gauge's, or EndRequest asks.
template <class Request, class Result>
RetriedChild<Result> RunBoxingCrashedGauges(const ChildOperation<Request, Result>& operation,
                                            const std::function<Request(const BoxedGauges& boxed)>& request,
                                            const BoxingRetry& retry, BoxedGauges& boxed)
{
    for (;;) {
        RetriedChild<Result> run;
        ChildEndRequest endRequest;
        if (retry.EndRequest) {
            endRequest = [&] {
                if (retry.EndRequest()) run.EndRequested = true;
                return run.EndRequested;
            };
        }
        run.Outcome = RunInChild(operation, request(boxed), retry.TimeoutSeconds, endRequest);
        if (run.EndRequested || run.Outcome.Value ||
            !BoxTheCrashedGauge(retry, run.Outcome.Problem, run.Outcome.RunningGauge, boxed))
            return run;
    }
}

} // namespace gaugehost
