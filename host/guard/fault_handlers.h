// The platform's half of the module-fault guard: the handler that sees a
// fault in module code first and, while a guarded call runs, turns it into
// ReportModuleFault. Signals on Linux (fault_signals.cpp), a vectored
// exception handler on Windows (fault_exceptions_windows.cpp).
#pragma once

namespace gaugehost {

// Installed once: a sweep makes millions of calls into module code, and
// changing the handlers around each would dominate its time.
void InstallFaultHandlers();

// True while CallIntoModule runs a call, and its way back is whole.
bool InModuleCall();

// Linux, in a child process whose parent reports its end: a fault the guard
// does not catch ends the process by its signal with nothing on stderr
// (qemu-i386 would add a line of its own about the signal).
void QuietUnguardedFaults();

} // namespace gaugehost
