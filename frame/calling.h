// The host calls every routine, callback and handler with the Windows
// callback convention, and the modules call the host's services the same way.
// Both the MinGW build of the modules and the i386 Linux build of the test
// bench are GCC, so one attribute spells it for both.
#pragma once

#if !defined(__i386__)
#error "gauge records and calls are defined for 32-bit x86 only"
#endif

#define GAUGE_CALL __attribute__((stdcall))

// The modules' calls among their own functions on a text's way to the
// display: the first three arguments in registers, where a 486 needs no
// memory access to pass them.
#define IN_REGISTERS __attribute__((regparm(3)))
