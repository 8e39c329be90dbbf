// serve --open: the page opened in the default browser once the server
// answers on its port, and not before, since a browser shown a refused
// connection does not try again.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <thread>

namespace gaugehost {

class PageOpener {
public:
    // Waits on a thread of its own; a browser that cannot be started is said on `err`.
    PageOpener(uint16_t port, std::ostream& err);
    ~PageOpener();
    PageOpener(const PageOpener&) = delete;
    PageOpener& operator=(const PageOpener&) = delete;

private:
    std::atomic<bool> ending_{false};
    std::thread waiter_;
};

} // namespace gaugehost
