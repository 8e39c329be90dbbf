#include "host/guard/module_fault.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "host/guard/fault_handlers.h"
#include "host/guard/x87_state.h"

namespace gaugehost {
namespace {

#ifdef _WIN32
// MinGW's setjmp is the runtime's _setjmp3, whose longjmp also unwinds any
// exception frames the system's dispatcher left above the jump target.
using Jump = std::jmp_buf;
#define SET_JUMP(jump) setjmp(jump)
#define LONG_JUMP(jump) std::longjmp(jump, 1)
#else
// Without the signal mask: the handlers run with SA_NODEFER, so there is none
// to restore.
using Jump = sigjmp_buf;
#define SET_JUMP(jump) sigsetjmp(jump, 0)
#define LONG_JUMP(jump) siglongjmp(jump, 1)
#endif

// A module's frames hold no C++ objects, so leaving them by a jump is safe;
// the host's own frames are all below the jump target.
Jump* activeJump = nullptr;
std::string pendingFault;
// Set from the jump out of a fault until it lands: a fault in between means
// the module wrecked the jump's target, and the guard can do nothing more.
bool jumping = false;

} // namespace

bool InModuleCall() { return activeJump != nullptr && !jumping; }

void ReportModuleFault(std::string message)
{
    if (activeJump == nullptr) {
        std::fprintf(stderr, "gaugehost: %s (outside any module call)\n", message.c_str());
        std::abort();
    }
    // A move assignment would hand pendingFault's old buffer back to
    // `message`, whose destructor the jump skips: the temporary takes it
    // instead, and is destroyed here.
    pendingFault = std::string(std::move(message));
    jumping = true;
    LONG_JUMP(*activeJump);
}

bool CallIntoModule(const std::function<void()>& call, std::string& failure)
{
    InstallFaultHandlers();
    Jump jump;
    Jump* const outer = activeJump;
    // The host's x87 control word survives a fault: a Windows host may run
    // at 53-bit precision (Microsoft's runtime starts it so), Linux and
    // MinGW programs at 64.
    const uint16_t controlWord = X87ControlWord();

    bool ok = true;
    if (SET_JUMP(jump) == 0) {
        activeJump = &jump;
        call();
    } else {
        jumping = false;
        failure = pendingFault;
        ok = false;
        ResetX87(controlWord);
    }
    activeJump = outer;
    return ok;
}

} // namespace gaugehost
