// Who may talk to `gaugehost serve`: it listens on the loopback address only,
// and a request must name that address in its Host header, and in its Origin
// header when it has one, so that no web page from elsewhere can drive the
// gauge through the user's browser (DNS rebinding, cross-site requests).
#pragma once

#include <cstdint>
#include <string>

namespace gaugehost {

inline constexpr const char* LoopbackAddress = "127.0.0.1";

// "127.0.0.1:8098" or "localhost:8098" for the server's port.
bool IsLocalHost(const std::string& host, uint16_t port);
// The same, as "http://127.0.0.1:8098".
bool IsLocalOrigin(const std::string& origin, uint16_t port);

} // namespace gaugehost
