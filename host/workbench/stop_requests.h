// Ctrl-C, or a request to terminate, taken when the program asks instead of
// when it comes. On Linux the signals stay blocked in every thread started
// while one of these lives, and StopAsked() picks them up, so that no call inside
// the server is interrupted by them; Windows calls a handler on a thread of
// its own, which only notes the request.
#pragma once

#ifndef _WIN32
#include <csignal>
#endif

namespace gaugehost {

class StopRequests {
public:
    StopRequests();
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

    // True once for each request that came.
    bool StopAsked();

private:
#ifndef _WIN32
    sigset_t signals_, before_;
#endif
};

} // namespace gaugehost
