// The guard on Windows: a fault in module code reaches a vectored exception
// handler first, before any frame-based handler, and it leaves the module's
// frames by a jump back to the guard, as the signal handler does elsewhere.
#include <windows.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "host/panel/module_fault.h"
#include "host/panel/x87_state.h"

namespace bench {
namespace {

// A module's frames hold no C++ objects, so leaving them by a jump is safe;
// the bench's own frames are all below the jump target.
std::jmp_buf* activeJump = nullptr;
std::string pendingFault;

const char* FaultName(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_IN_PAGE_ERROR: return "page error";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer divide by zero";
    case EXCEPTION_INT_OVERFLOW: return "integer overflow";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "array bounds exceeded";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_STACK_CHECK: return "floating-point exception";
    default: return nullptr;
    }
}

// Only faults, and only while a guarded call runs: the system raises and
// handles other exceptions of its own (debug output, for one) that are none
// of the guard's business.
LONG CALLBACK OnException(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    const char* name = FaultName(record.ExceptionCode);
    if (activeJump == nullptr || name == nullptr) return EXCEPTION_CONTINUE_SEARCH;
    char text[128];
    std::snprintf(text, sizeof text, "module faulted: %s (exception 0x%08lX) at address %p", name,
                  static_cast<unsigned long>(record.ExceptionCode), record.ExceptionAddress);
    pendingFault = text;
    std::longjmp(*activeJump, 1);
}

// Installed once: a sweep makes millions of calls into module code.
void InstallFaultHandler()
{
    static const bool installed = AddVectoredExceptionHandler(1, OnException) != nullptr;
    if (!installed) {
        std::fprintf(stderr, "bench: cannot install the module fault handler\n");
        std::abort();
    }
}

} // namespace

void ReportModuleFault(const std::string& message)
{
    if (activeJump == nullptr) {
        std::fprintf(stderr, "bench: %s (outside any module call)\n", message.c_str());
        std::abort();
    }
    pendingFault = message;
    std::longjmp(*activeJump, 1);
}

bool CallIntoModule(const std::function<void()>& call, std::string& failure)
{
    InstallFaultHandler();
    std::jmp_buf jump;
    std::jmp_buf* const outer = activeJump;
    // A Windows host may run the x87 at 53-bit precision (Microsoft's
    // runtime starts it so), MinGW's and Linux's at 64; each keeps its own.
    const uint16_t controlWord = X87ControlWord();

    bool ok = true;
    if (setjmp(jump) == 0) {
        activeJump = &jump;
        call();
    } else {
        failure = pendingFault;
        ok = false;
        ResetX87(controlWord);
    }
    activeJump = outer;
    return ok;
}

} // namespace bench
