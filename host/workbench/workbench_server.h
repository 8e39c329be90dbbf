// gaugehost serve's web server: the page, and the JSON API that the page and
// scripts use, in front of a BenchView; frames run about 18 times a second
// while a page is open. Loopback only (see request_rules.h).
#pragma once

#include <cstdint>
#include <ostream>

#include "host/workbench/bench_view.h"

namespace bench {

// The API refuses bodies larger than this.
inline constexpr std::size_t MaxRequestBody = 4096;

// Serves until Ctrl-C (or a termination request); port 0 picks a free one.
// Prints the address to open on `out`. 0 when it stopped cleanly, 1 when it
// could not listen.
int ServeBench(BenchView& view, uint16_t port, std::ostream& out, std::ostream& err);

} // namespace bench
