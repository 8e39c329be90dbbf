// A panel's child jobs are told which gauges to draw as boxes from the start:
// the count, then each gauge's name as it ran (PlacedGauge::RunningGauge) and reason, ahead of the job's own
// arguments.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/panel_window/panel_window_host.h"

namespace gaugehost {

void AppendBoxedGauges(std::vector<std::string>& args, const BoxedGauges& boxed);
// Reads them from the front of `args` into `boxed`; the arguments after them,
// or nothing when they are malformed.
std::optional<std::span<const std::string>> SplitOffBoxedGauges(std::span<const std::string> args, BoxedGauges& boxed);

} // namespace gaugehost
