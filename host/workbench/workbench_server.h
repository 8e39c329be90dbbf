// gaugehost serve's web server: the page, and the JSON API that the page and
// scripts use, in front of a WorkbenchView; frames run about 18 times a second
// while a page is open. Loopback only (see request_rules.h).
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "host/workbench/workbench_view.h"

namespace gaugehost {

// The API refuses bodies larger than this: room for a batch that pastes a
// few hundred gauges.
inline constexpr std::size_t MaxRequestBody = 65536;

// How a serve ended, as the server tells it and a serving child tells its parent.
enum class ServeEnd {
    Stopped, // by Ctrl-C or a termination request
    Reload,  // the page asked for the module afresh, or the files it was read from changed
    Failed,  // the port is taken, the server failed, or there was nothing to serve
};
NLOHMANN_JSON_SERIALIZE_ENUM(ServeEnd, {{ServeEnd::Stopped, "stopped"},
                                        {ServeEnd::Reload, "reload"},
                                        {ServeEnd::Failed, "failed"}})

// A port on 127.0.0.1 that no program listens on now; 0 when none is found.
uint16_t FreeLoopbackPort();

// Serves until Ctrl-C (or a termination request) or the page's asking for the
// module again; port 0 picks a free one. Prints the address to open on `out`.
// `load` counts the module's starts on this port; the state carries it, so
// that a page can tell the module loaded again from the one it asked to go.
// `outdated`, asked every frame period, ends it as a reload when true: the
// files the view was read from changed.
ServeEnd ServeWorkbench(WorkbenchView& view, uint16_t port, unsigned load, std::ostream& out, std::ostream& err,
                        const std::function<bool()>& outdated = {});

} // namespace gaugehost
