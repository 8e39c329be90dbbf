# The Windows suites, built by the Windows bench build in WINDOWS_BENCH_DIR,
# run here under Wine with the label `windows`, on the system's loader and
# DLLs. Wine needs a kernel that runs 32-bit programs; where this one does
# not (the bench itself then runs through qemu-i386, under which Wine cannot
# start), each suite runs in an i386 Debian guest under qemu-system-i386,
# with Debian's Wine and the source folder shared in at the same path
# (tools/wine-guest/); the page's test drives gaugehost.exe there from this
# machine's browser. The file windows-runs says which (`make test` prints it).
set(WINDOWS_BENCH_DIR "" CACHE PATH "the Windows bench build, whose suites run under Wine")
set(windows_runs ${CMAKE_BINARY_DIR}/windows-runs)
file(REMOVE ${windows_runs})
if(NOT WINDOWS_BENCH_DIR)
    return()
endif()
# gaugehost.exe and the Linux gaugehost, same arguments: same key events,
# same pixels.
add_library(stb_image_part OBJECT program/stb_image_impl.cpp)
add_executable(gaugehost_platforms_test program/gaugehost_platforms_test.cpp $<TARGET_OBJECTS:stb_image_part>)
target_link_libraries(gaugehost_platforms_test PRIVATE GTest::gtest_main text)
target_include_directories(gaugehost_platforms_test PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(gaugehost_platforms_test PRIVATE ${BENCH_WARNINGS})
add_dependencies(gaugehost_platforms_test gaugehost)
target_compile_definitions(gaugehost_platforms_test PRIVATE
    GAUGE_DIST_DIR="${GAUGE_DIST_DIR}" ERA_MODULE="${ERA_MODULE}" FACE_MODULE_DIR="${FACE_MODULE_DIR}" LINUX_GAUGEHOST="$<TARGET_FILE:gaugehost>"
    WINDOWS_GAUGEHOST="${WINDOWS_BENCH_DIR}/host/gaugehost.exe" WINE="wine")

# The tests and their commands, with Wine as WINE_PROGRAM names it.
function(windows_test_commands wine_program)
    set(tests)
    set(split damaged_module_runs_test)
    get_property(suites GLOBAL PROPERTY WINDOWS_BENCH_SUITES)
    foreach(suite ${suites})
        if(NOT suite IN_LIST split)
            list(APPEND tests windows.${suite})
            set(windows.${suite}_command ${wine_program} ${WINDOWS_BENCH_DIR}/tests/${suite}.exe PARENT_SCOPE)
        endif()
    endforeach()
    # The damaged modules' runs take four times as long as any other suite:
    # in three parts, two of them half the damaged copies each (its four
    # shards), so that two runners share them and none runs alone at the end.
    set(damaged ${wine_program} ${WINDOWS_BENCH_DIR}/tests/damaged_module_runs_test.exe)
    set(copies Shard/DamagedCopies.EndWithAVerdictNeverASignalOrAHang)
    list(APPEND tests windows.damaged_module_runs.copies_1 windows.damaged_module_runs.copies_2
        windows.damaged_module_runs.hand_made)
    set(windows.damaged_module_runs.copies_1_command ${damaged} --gtest_filter=${copies}/0:${copies}/1 PARENT_SCOPE)
    set(windows.damaged_module_runs.copies_2_command ${damaged} --gtest_filter=${copies}/2:${copies}/3 PARENT_SCOPE)
    set(windows.damaged_module_runs.hand_made_command ${damaged} --gtest_filter=-${copies}/* PARENT_SCOPE)
    list(APPEND tests windows.gaugehost_platforms)
    set(windows.gaugehost_platforms_command $<TARGET_FILE:gaugehost_platforms_test> PARENT_SCOPE)
    set(windows_tests ${tests} PARENT_SCOPE)
endfunction()

# The page's test again, against gaugehost.exe run by RUNNER; its
# screenshots go beside the Linux test's, named for Windows.
function(add_windows_workbench_browser_test runner)
    add_test(NAME windows.workbench_browser COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/browser/workbench_test.mjs
        ${PLAYWRIGHT_DIR} ${GAUGE_DIST_DIR}
        ${GAUGE_DIST_DIR}/preview/workbench-windows.png ${WINDOWS_BENCH_DIR}/host/gaugehost.exe ${runner})
endfunction()

# Where the kernel runs 32-bit programs the guest is needed for nothing, but
# WINDOWS_SUITES_IN_GUEST runs the suites there all the same, to work on it.
option(WINDOWS_SUITES_IN_GUEST "run the Windows suites in the Wine guest even where this machine's Wine could" OFF)
# When the Windows suites started and ended, for `make test`'s last line.
set(windows_clock ${CMAKE_BINARY_DIR}/windows-suites-clock)
if(I386_RUNNER OR WINDOWS_SUITES_IN_GUEST)
    windows_test_commands(wine)
    # The guest sees only the source folder, so every build it runs from
    # must lie inside it.
    foreach(folder ${CMAKE_BINARY_DIR} ${WINDOWS_BENCH_DIR})
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${folder} NORMALIZE inside)
        if(NOT inside)
            message(FATAL_ERROR "the Wine guest shares only ${CMAKE_SOURCE_DIR}, not ${folder}")
        endif()
    endforeach()
    set(guest_parallel 2)
    file(WRITE ${windows_runs} "Windows suites: under Wine in one i386 Debian guest under qemu-system-i386, "
        "${guest_parallel} at a time\n")
    # One boot for all of them, with Wine's server kept up between them: a
    # boot and Wine's first start cost about 16 seconds each. The guest runs
    # them from a queue, slowest first by the last run's times; these are the
    # slowest before any run has been timed.
    set(slowest windows.damaged_module_runs.copies_2 windows.gaugehost_cli_test windows.damaged_module_runs.copies_1
        windows.damaged_module_runs.hand_made windows.workbench_watch_test windows.gaugehost_platforms)
    list(REMOVE_ITEM windows_tests ${slowest})
    list(PREPEND windows_tests ${slowest})
    set(queue "")
    foreach(test ${windows_tests})
        list(JOIN ${test}_command "\t" words)
        string(APPEND queue "${test}\t${words}\n")
    endforeach()
    set(queue_file ${CMAKE_BINARY_DIR}/windows-guest-queue)
    file(GENERATE OUTPUT ${queue_file} CONTENT "${queue}")
    set(job ${CMAKE_BINARY_DIR}/windows-guest-job)
    set(guest ${CMAKE_SOURCE_DIR}/tools/wine-guest)
    add_test(NAME windows_guest_start COMMAND sh -c "date +%s >\"$0\" && exec \"$@\"" ${windows_clock}
        ${guest}/suites-start.sh ${job} ${queue_file} ${CMAKE_SOURCE_DIR} ${guest_parallel} 900)
    set_tests_properties(windows_guest_start PROPERTIES FIXTURES_SETUP wine_guest LABELS windows)
    add_test(NAME windows_guest_end COMMAND sh -c "\"$@\"; status=$?; date +%s >>\"$0\"; exit $status"
        ${windows_clock} ${guest}/suites-end.sh ${job} 120)
    set_tests_properties(windows_guest_end PROPERTIES FIXTURES_CLEANUP wine_guest LABELS windows TIMEOUT 300)
    # Each suite's test only waits for its result, so its time includes its
    # wait in the queue; the guest holds each suite to 15 minutes.
    foreach(test ${windows_tests})
        add_test(NAME ${test} COMMAND ${guest}/suites-await.sh ${job} ${test})
        set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine_guest LABELS windows TIMEOUT 7200)
    endforeach()
    # The page's test drives gaugehost.exe serve in the guest from this
    # machine's browser, through ports forwarded from this machine's
    # 127.0.0.1 only (run.sh --network). The files it makes for the server
    # must lie where the guest sees them, and only those: the browser's own
    # stay in the system's temporary folder, where its singleton socket's
    # path fits a socket's 107 bytes; the guest keeps a CPU for a server
    # while it runs. (Not the edit mode's test: the guest's share keeps what
    # it has read, for Wine's mapped files, so a server there never sees a
    # file changed on this side.) It starts once every suite has ended: the
    # CPU kept for a server mostly waits, which beside the suites idles a CPU
    # they could use; after them, this machine's own tests use it.
    add_windows_workbench_browser_test(${guest}/serve-in-guest.mjs)
    set(guest_visible_temp ${CMAKE_BINARY_DIR}/windows-guest-temp)
    file(MAKE_DIRECTORY ${guest_visible_temp})
    set_tests_properties(windows.workbench_browser PROPERTIES ENVIRONMENT "WINE_GUEST_JOB=${job};WORKBENCH_SERVER_TEMP=${guest_visible_temp}"
        FIXTURES_REQUIRED wine_guest DEPENDS "${windows_tests}" LABELS "windows;browser" TIMEOUT 1800)
    return()
endif()

find_program(WINE wine)
if(NOT WINE)
    message(FATAL_ERROR "wine not found: the Windows suites need Debian's wine and wine32")
endif()
file(WRITE ${windows_runs} "Windows suites: under this machine's Wine\n")
windows_test_commands(${WINE})

# Its own prefix, made once before the first run, so that parallel runs do
# not race to create one; without Wine's .NET and HTML engines, which the
# suites do not need and which it would otherwise offer to download.
set(wine_environment WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
# One wineserver for the whole run, so that each suite finds Wine's services
# up instead of starting them afresh (about 5 s a suite). It is made
# persistent only once the prefix is made: wineboot under a persistent
# server waits a minute and more for services to settle. It lingers a minute
# after its last client at most, and the last test ends it. It must not keep
# this test's output open, or ctest would wait for it to end.
find_program(WINESERVER wineserver REQUIRED)
add_test(NAME windows_wine_prefix COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
    sh -c "date +%s >\"$2\" && \"$0\" wineboot --init && \"$1\" --wait && exec \"$1\" --persistent=60 </dev/null >/dev/null 2>&1"
    ${WINE} ${WINESERVER} ${windows_clock})
set_tests_properties(windows_wine_prefix PROPERTIES FIXTURES_SETUP wine LABELS windows)
# A server already gone by then is no failure.
add_test(NAME windows_wineserver_end COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
    sh -c "date +%s >>\"$1\"; \"$0\" --kill || true" ${WINESERVER} ${windows_clock})
set_tests_properties(windows_wineserver_end PROPERTIES FIXTURES_CLEANUP wine LABELS windows)

# A suite is one test here: listing its cases would need Wine at build time.
# Its output reaches ctest once it has ended (output_once_ended.sh).
foreach(test ${windows_tests})
    add_test(NAME ${test} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/program/output_once_ended.sh ${${test}_command})
    set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine LABELS windows TIMEOUT 600)
endforeach()

# The page's tests again, against gaugehost.exe under this Wine.
add_windows_workbench_browser_test(${WINE})
include(${CMAKE_CURRENT_SOURCE_DIR}/browser/edit_page_tests.cmake)
add_edit_page_tests(windows. ${WINDOWS_BENCH_DIR}/host/gaugehost.exe ${WINE} windows_page_tests)
set_tests_properties(windows.workbench_browser ${windows_page_tests} PROPERTIES
    ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine LABELS "windows;browser" TIMEOUT 600)
