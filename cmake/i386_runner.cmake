# Runs the bench's i386 programs natively where the kernel allows 32-bit
# programs, and through qemu-i386 user mode where it does not. Every test and
# tool run goes through CMAKE_CROSSCOMPILING_EMULATOR, which is empty when
# native runs work. I386_THROUGH_QEMU takes the qemu-i386 way all the same,
# to work on or time a machine that has no 32-bit support on one that has.
option(I386_THROUGH_QEMU "run the bench's i386 programs through qemu-i386 even where the kernel runs them" OFF)
try_run(I386_PROBE_RUN I386_PROBE_COMPILED
    ${CMAKE_BINARY_DIR}/i386_probe ${CMAKE_SOURCE_DIR}/cmake/probe/i386_probe.c
    COMPILE_OUTPUT_VARIABLE I386_PROBE_COMPILE_OUTPUT)
if(NOT I386_PROBE_COMPILED)
    message(FATAL_ERROR "cannot build i386 programs (g++-multilib):\n${I386_PROBE_COMPILE_OUTPUT}")
endif()
if(I386_PROBE_RUN EQUAL 0 AND NOT I386_THROUGH_QEMU)
    message(STATUS "i386 programs run natively")
    set(I386_RUNNER "")
else()
    find_program(QEMU_I386 qemu-i386 REQUIRED)
    message(STATUS "i386 programs run through ${QEMU_I386}")
    set(I386_RUNNER ${QEMU_I386})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${I386_RUNNER})
