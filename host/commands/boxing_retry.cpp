/*
 * Decides whether a crashed panel job starts again, recording the culprit for the next request.
 */
#include "host/commands/boxing_retry.h"

#include <iostream>

namespace gaugehost {

bool BoxTheCrashedGauge(const BoxingRetry& retry, const std::string& problem, const std::string& runningGauge,
                        BoxedGauges& boxed)
{
    // Each restart must box a new gauge, so the retries cannot repeat forever.
    if (!retry.Panel || runningGauge.empty() || boxed.contains(runningGauge)) return false;
    std::cerr << "gaugehost: " << retry.Path << ": " << runningGauge << ": " << problem << "; the panel " << retry.Again
              << " with that gauge drawn as a box\n";
    boxed[runningGauge] = problem;
    return true;
}

} // namespace gaugehost
