#include "host/panel/module_fault.h"

#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {
namespace {

// A module's frames hold no C++ objects, so leaving them by a jump is safe;
// the bench's own frames are all below the jump target.
sigjmp_buf* activeJump = nullptr;
std::string pendingFault;

void OnSignal(int signal, siginfo_t* info, void*)
{
    if (activeJump == nullptr) {
        // Not module code: let the fault take its ordinary course.
        std::signal(signal, SIG_DFL);
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "module faulted: %s at address %p", strsignal(signal), info->si_addr);
    pendingFault = text;
    siglongjmp(*activeJump, 1);
}

// Installed once: a sweep makes millions of calls into module code, and
// changing the handlers around each would dominate its time.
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

} // namespace

void ReportModuleFault(const std::string& message)
{
    if (activeJump == nullptr) {
        std::fprintf(stderr, "bench: %s (outside any module call)\n", message.c_str());
        std::abort();
    }
    pendingFault = message;
    siglongjmp(*activeJump, 1);
}

bool CallIntoModule(const std::function<void()>& call, std::string& failure)
{
    InstallFaultHandlers();
    sigjmp_buf jump;
    sigjmp_buf* const outer = activeJump;

    bool ok = true;
    if (sigsetjmp(jump, 0) == 0) {
        activeJump = &jump;
        call();
    } else {
        failure = pendingFault;
        ok = false;
        // The module may have left values on the x87 register stack.
        asm volatile("fninit");
    }
    activeJump = outer;
    return ok;
}

} // namespace bench
