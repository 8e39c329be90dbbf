/*
 * Compares the whole text, port included: for port 8098, a bare "localhost" or "localhost:8099"
 * does not match.
 */
#include "host/workbench/request_rules.h"

namespace gaugehost {

bool IsLocalHost(const std::string& host, uint16_t port)
{
    const std::string suffix = ":" + std::to_string(port);
    return host == LoopbackAddress + suffix || host == "localhost" + suffix;
}

bool IsLocalOrigin(const std::string& origin, uint16_t port)
{
    const std::string scheme = "http://";
    // The prefix is checked first, so substr starts inside the string.
    return origin.starts_with(scheme) && IsLocalHost(origin.substr(scheme.size()), port);
}

} // namespace gaugehost
