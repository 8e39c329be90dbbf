// The guard's handler on Linux: the fault signals.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "host/panel/fault_handlers.h"
#include "host/panel/module_fault.h"

namespace bench {
namespace {

void OnSignal(int signal, siginfo_t* info, void*)
{
    if (!InModuleCall()) {
        // Not module code: let the fault take its ordinary course.
        std::signal(signal, SIG_DFL);
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "module faulted: %s at address %p", strsignal(signal), info->si_addr);
    ReportModuleFault(text);
}

} // namespace

void InstallFaultHandlers()
{
    static bool installed = false;
    if (installed) return;
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    // Not blocked while handled, so the jump out needs no saved signal mask.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE})
        sigaction(signal, &action, nullptr);
    installed = true;
}

} // namespace bench
