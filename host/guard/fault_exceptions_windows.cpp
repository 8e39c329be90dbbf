// The guard's handler on Windows: a vectored exception handler, which sees a
// fault in module code before any frame-based handler does.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "host/guard/fault_handlers.h"
#include "host/guard/module_fault.h"

namespace gaugehost {
namespace {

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
    if (!InModuleCall() || name == nullptr) return EXCEPTION_CONTINUE_SEARCH;
    char text[128];
    std::snprintf(text, sizeof text, "module faulted: %s (exception 0x%08lX) at address %p", name,
                  static_cast<unsigned long>(record.ExceptionCode), record.ExceptionAddress);
    ReportModuleFault(text);
}

} // namespace

void InstallFaultHandlers()
{
    static const bool installed = AddVectoredExceptionHandler(1, OnException) != nullptr;
    if (!installed) {
        std::fprintf(stderr, "gaugehost: cannot install the module fault handler\n");
        std::abort();
    }
}

} // namespace gaugehost
