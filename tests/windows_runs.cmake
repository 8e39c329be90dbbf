# The Windows suites, built by the Windows bench build in WINDOWS_BENCH_DIR,
# run here under Wine with the label `windows`, on the system's loader and
# DLLs. Wine needs a kernel that runs 32-bit programs; where this one does
# not (the bench itself then runs through qemu-i386, under which Wine cannot
# start), each suite runs in an i386 Debian guest under qemu-system-i386,
# with Debian's Wine and the source folder shared in at the same path
# (tools/wine-guest/). The file windows-runs says which (`make test` prints it).
set(WINDOWS_BENCH_DIR "" CACHE PATH "the Windows bench build, whose suites run under Wine")
set(windows_runs ${CMAKE_BINARY_DIR}/windows-runs)
file(REMOVE ${windows_runs})
if(NOT WINDOWS_BENCH_DIR)
    return()
endif()
# gaugehost.exe and the Linux gaugehost, same arguments: same key events,
# same pixels.
add_library(stb_image_part OBJECT stb_image_impl.cpp)
add_executable(gaugehost_platforms_test gaugehost_platforms_test.cpp $<TARGET_OBJECTS:stb_image_part>)
target_link_libraries(gaugehost_platforms_test PRIVATE GTest::gtest_main)
target_include_directories(gaugehost_platforms_test PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(gaugehost_platforms_test PRIVATE ${BENCH_WARNINGS})
add_dependencies(gaugehost_platforms_test gaugehost)
target_compile_definitions(gaugehost_platforms_test PRIVATE
    GAUGE_DIST_DIR="${GAUGE_DIST_DIR}" ERA_MODULE="${ERA_MODULE}" LINUX_GAUGEHOST="$<TARGET_FILE:gaugehost>"
    WINDOWS_GAUGEHOST="${WINDOWS_BENCH_DIR}/host/gaugehost.exe" WINE="wine")

# The tests and their commands, with Wine as WINE_PROGRAM names it.
function(windows_test_commands wine_program)
    set(tests)
    foreach(suite ${SHARED_SUITES} windows_loader_test)
        list(APPEND tests windows.${suite})
        set(windows.${suite}_command ${wine_program} ${WINDOWS_BENCH_DIR}/tests/${suite}.exe PARENT_SCOPE)
    endforeach()
    list(APPEND tests windows.gaugehost_platforms)
    set(windows.gaugehost_platforms_command $<TARGET_FILE:gaugehost_platforms_test> PARENT_SCOPE)
    set(windows_tests ${tests} PARENT_SCOPE)
endfunction()

if(I386_RUNNER)
    windows_test_commands(wine)
    # The guest sees only the source folder, so every build it runs from
    # must lie inside it.
    foreach(folder ${CMAKE_BINARY_DIR} ${WINDOWS_BENCH_DIR})
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${folder} NORMALIZE inside)
        if(NOT inside)
            message(FATAL_ERROR "the Wine guest shares only ${CMAKE_SOURCE_DIR}, not ${folder}")
        endif()
    endforeach()
    file(WRITE ${windows_runs} "Windows suites: under Wine in an i386 Debian guest under qemu-system-i386, "
        "one boot per suite (this kernel runs no 32-bit programs)\n")
    # One boot a suite keeps each suite's run its own, its status and its
    # time limit, and lets ctest run several at once, for the cost of a boot
    # and Wine's first start in each (about 20 seconds on an idle machine).
    foreach(test ${windows_tests})
        add_test(NAME ${test} COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-guest/run.sh --share ${CMAKE_SOURCE_DIR}
            --time-limit 900 ${${test}_command})
        set_tests_properties(${test} PROPERTIES LABELS windows TIMEOUT 1000)
    endforeach()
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
    sh -c "\"$0\" wineboot --init && \"$1\" --wait && exec \"$1\" --persistent=60 </dev/null >/dev/null 2>&1"
    ${WINE} ${WINESERVER})
set_tests_properties(windows_wine_prefix PROPERTIES FIXTURES_SETUP wine LABELS windows)
# A server already gone by then is no failure.
add_test(NAME windows_wineserver_end COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
    sh -c "\"$0\" --kill || true" ${WINESERVER})
set_tests_properties(windows_wineserver_end PROPERTIES FIXTURES_CLEANUP wine LABELS windows)

# A suite is one test here: listing its cases would need Wine at build time.
foreach(test ${windows_tests})
    add_test(NAME ${test} COMMAND ${${test}_command})
    set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine LABELS windows TIMEOUT 600)
endforeach()

# The page's test again, against gaugehost.exe under this Wine. (The guest has
# no browser; there the API suite, workbench_serve_test, drives gaugehost.exe
# serve.) Its screenshots stay in the build tree.
add_test(NAME windows.workbench_browser COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/browser/workbench_test.mjs
    ${CMAKE_SOURCE_DIR}/build/cache/node/node_modules/playwright-core ${GAUGE_DIST_DIR}
    ${CMAKE_BINARY_DIR}/wine-screenshots/workbench.png ${WINDOWS_BENCH_DIR}/host/gaugehost.exe ${WINE})
set_tests_properties(windows.workbench_browser PROPERTIES
    ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine LABELS "windows;browser" TIMEOUT 600)
