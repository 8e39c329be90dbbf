/*
 * Makes a stop request something to poll. On Windows a handler sets a process-wide flag; elsewhere
 * the signals are blocked and taken from the pending set. The destructor undoes the constructor's
 * setup.
 */
#include "host/workbench/stop_requests.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#else
#include <ctime>
#endif

namespace gaugehost {

#ifdef _WIN32
namespace {

std::atomic<bool> consoleStop{false};

BOOL WINAPI OnConsoleControl(DWORD)
{
    consoleStop = true;
    // Says the event is handled, so the default handler does not end the process.
    return TRUE;
}

} // namespace

StopRequests::StopRequests()
{
    consoleStop = false;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

StopRequests::~StopRequests() { SetConsoleCtrlHandler(OnConsoleControl, FALSE); }

// Reads and clears in one step, so no request is lost in between.
bool StopRequests::StopAsked() { return consoleStop.exchange(false); }
#else
StopRequests::StopRequests()
{
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, &before_);
}

StopRequests::~StopRequests() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

bool StopRequests::StopAsked()
{
    // A zero timeout makes the wait a poll: with nothing pending it fails at once and the answer
    // is false.
    const timespec now{};
    return sigtimedwait(&signals_, nullptr, &now) > 0;
}
#endif

} // namespace gaugehost
