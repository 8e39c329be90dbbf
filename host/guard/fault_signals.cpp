// The guard's handler on Linux: the fault signals.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "host/guard/fault_handlers.h"
#include "host/guard/module_fault.h"

namespace gaugehost {
namespace {

bool quiet = false;

void OnSignal(int signal, siginfo_t* info, void*)
{
    if (!InModuleCall()) {
        // Not module code, or a module that wrecked the guard's own way
        // back: let the fault take its ordinary course.
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
        }
        std::signal(signal, SIG_DFL);
        std::raise(signal); // for a signal that no instruction will raise again
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "module faulted: %s at address %p", strsignal(signal), info->si_addr);
    ReportModuleFault(text);
}

} // namespace

void QuietUnguardedFaults()
{
    quiet = true;
    InstallFaultHandlers();
}

void InstallFaultHandlers()
{
    static bool installed = false;
    if (installed) return;
    // The handler runs on a stack of its own: a module may have run its
    // stack out, or pointed the stack register anywhere.
    static char handlerStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    // Not blocked while handled, so the jump out needs no saved signal mask.
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE})
        sigaction(signal, &action, nullptr);
    installed = true;
}

} // namespace gaugehost
