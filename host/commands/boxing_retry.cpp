/*
 * Runs a child job, and on each crash that names a new gauge of a panel adds it to the caller's
 * map and starts over, so the map afterwards also tells which gauges were given up.
 */
#include "host/commands/boxing_retry.h"

#include <iostream>

namespace gaugehost {

RetriedChild RunBoxingCrashedGauges(const BoxingRetry& retry, BoxedGauges& boxed)
{
    for (;;) {
        RetriedChild run;
        ChildEndRequest endRequest;
        if (retry.EndRequest) {
            endRequest = [&] {
                // Once the caller has asked for the end, the answer stays yes for this start.
                if (retry.EndRequest()) run.EndRequested = true;
                return run.EndRequested;
            };
        }
        run.Outcome = RunInChild(retry.JobName, retry.Args(boxed), retry.TimeoutSeconds, endRequest);
        const ChildOutcome& outcome = run.Outcome;
        if (run.EndRequested || outcome.Finished) return run;
        // Every retry adds a key that was not there, so no gauge is boxed twice.
        if (!retry.Panel || outcome.RunningGauge.empty() || boxed.contains(outcome.RunningGauge)) return run;
        std::cerr << "gaugehost: " << retry.Path << ": " << outcome.RunningGauge << ": " << outcome.Problem
                  << "; the panel " << retry.Again << " with that gauge drawn as a box\n";
        boxed[outcome.RunningGauge] = outcome.Problem;
    }
}

} // namespace gaugehost
