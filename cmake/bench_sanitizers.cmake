# The bench and its tests under sanitizers, e.g. -DBENCH_SANITIZE=undefined or
# -DBENCH_SANITIZE=address,undefined: every report stops the test that caused
# it. Module code is MinGW's and stays uninstrumented; what is checked is the
# bench's own code around it.
set(BENCH_SANITIZE "" CACHE STRING "sanitizers for the bench and its tests (-fsanitize=...), empty for none")
if(BENCH_SANITIZE)
    add_compile_options(-fsanitize=${BENCH_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${BENCH_SANITIZE})
    # GCC 12 sees std::regex's automaton (which cpp-httplib uses) through the
    # sanitizers' instrumentation and calls a moved std::function maybe
    # uninitialized. The plain build keeps the warning as an
    # error; here it would only stop a build of correct code.
    add_compile_options(-Wno-maybe-uninitialized)
    # AddressSanitizer works under qemu-i386 with three allowances. qemu reports
    # an i686 machine, so the sanitizer expects a 32-bit kernel's 3 GiB and
    # shadows no more, while qemu hands out addresses up to 4 GiB: -R keeps the
    # emulated process within 3 GiB. And the leak check stops the other
    # threads through ptrace at exit, which qemu's user mode cannot do, so
    # every program would hang there. Natively both stay as they are.
    # The loader fuzz test maps and frees thousands of images: under qemu,
    # after about two thousand the sanitizer's allocator is handed memory it
    # cannot shadow and stops on an internal check (AddrIsInMem), inside
    # no code of ours. Here it damages 1,000 copies of each module, as a
    # caller's GAUGE_FUZZ_ITERATIONS may change; the unsanitized run keeps its
    # full count. Tests and run-i386 alike go through this wrapper.
    if(BENCH_SANITIZE MATCHES "address" AND I386_RUNNER)
        set(wrapper ${CMAKE_BINARY_DIR}/qemu-i386-asan)
        file(WRITE ${wrapper} "#!/bin/sh\n"
            "ASAN_OPTIONS=\"detect_leaks=0\${ASAN_OPTIONS:+:\$ASAN_OPTIONS}\" "
            "GAUGE_FUZZ_ITERATIONS=\"\${GAUGE_FUZZ_ITERATIONS:-1000}\" "
            "exec \"${I386_RUNNER}\" -R 0xc0000000 \"$@\"\n")
        file(CHMOD ${wrapper} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
            WORLD_READ WORLD_EXECUTE)
        set(I386_RUNNER ${wrapper})
        set(CMAKE_CROSSCOMPILING_EMULATOR ${wrapper})
    endif()
endif()
