#include "module_fault.h"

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
    char text[96];
    std::snprintf(text, sizeof text, "module faulted: %s at address %p", strsignal(signal), info->si_addr);
    pendingFault = text;
    siglongjmp(*activeJump, 1);
}

} // namespace

bool InsideModule() { return activeJump != nullptr; }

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
    static const int signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
    struct sigaction previous[4];
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);

    sigjmp_buf jump;
    sigjmp_buf* const outer = activeJump;
    for (int i = 0; i < 4; ++i) sigaction(signals[i], &action, &previous[i]);

    bool ok = true;
    if (sigsetjmp(jump, 1) == 0) {
        activeJump = &jump;
        call();
    } else {
        failure = pendingFault;
        ok = false;
        // The module may have left values on the x87 register stack.
        asm volatile("fninit");
    }
    activeJump = outer;
    for (int i = 0; i < 4; ++i) sigaction(signals[i], &previous[i], nullptr);
    return ok;
}

} // namespace bench
