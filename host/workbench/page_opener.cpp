/*
 * Asks the server for /api/state from a thread, 100 ms after each failed try for up to 120
 * seconds, and opens the browser at the first response, whatever its status.
 */
#include "host/workbench/page_opener.h"

#include <httplib.h>

#include <chrono>
#include <string>

#include "host/workbench/default_browser.h"
#include "host/workbench/request_rules.h"

namespace gaugehost {
namespace {

// A module's first load under Wine in an emulator can take this long.
constexpr auto MostWait = std::chrono::seconds(120);
constexpr auto Pause = std::chrono::milliseconds(100);

} // namespace

// ending_ is declared before waiter_, so it is ready when the thread starts; `err` must outlive
// the thread.
PageOpener::PageOpener(uint16_t port, std::ostream& err)
    : waiter_([this, port, &err] {
          const std::string url = "http://" + std::string(LoopbackAddress) + ":" + std::to_string(port) + "/";
          httplib::Client client(LoopbackAddress, port);
          client.set_connection_timeout(1, 0);
          const auto until = std::chrono::steady_clock::now() + MostWait;
          while (!ending_ && std::chrono::steady_clock::now() < until) {
              if (client.Get("/api/state")) {
                  if (const Completion opened = OpenInDefaultBrowser(url); !opened)
                      err << "gaugehost: cannot open the page in a browser (" << opened.Refused().Reason << "); open "
                          << url << " in one\n";
                  return;
              }
              std::this_thread::sleep_for(Pause);
          }
      })
{
}

PageOpener::~PageOpener()
{
    // Must come before the join, or the thread would keep trying until its deadline.
    ending_ = true;
    waiter_.join();
}

} // namespace gaugehost
