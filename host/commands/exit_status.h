// gaugehost's exit statuses besides 0: what the run came to, or a command
// line it could not read.
#pragma once

namespace gaugehost {

inline constexpr int RuntimeFailure = 1;
inline constexpr int UsageFailure = 2;

} // namespace gaugehost
