# The Windows suites, built by the Windows bench build in WINDOWS_BENCH_DIR,
# run here under Wine with the label `windows`, on the system's loader and
# DLLs. Wine needs a machine that runs 32-bit programs itself; it cannot start
# under qemu-i386, so there the runs are skipped and the file
# windows-runs-skipped says why (`make test` prints it).
set(WINDOWS_BENCH_DIR "" CACHE PATH "the Windows bench build, whose suites run under Wine")
set(skipped ${CMAKE_BINARY_DIR}/windows-runs-skipped)
file(REMOVE ${skipped})
if(NOT WINDOWS_BENCH_DIR)
    return()
endif()
# gaugehost.exe and the Linux gaugehost, same arguments: same key events,
# same pixels. Built wherever the Windows bench is, run where Wine runs.
add_library(stb_image_part OBJECT stb_image_impl.cpp)
add_executable(gaugehost_platforms_test gaugehost_platforms_test.cpp $<TARGET_OBJECTS:stb_image_part>)
target_link_libraries(gaugehost_platforms_test PRIVATE GTest::gtest_main)
target_include_directories(gaugehost_platforms_test PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(gaugehost_platforms_test PRIVATE ${BENCH_WARNINGS})
add_dependencies(gaugehost_platforms_test gaugehost)
target_compile_definitions(gaugehost_platforms_test PRIVATE
    GAUGE_DIST_DIR="${GAUGE_DIST_DIR}" LINUX_GAUGEHOST="$<TARGET_FILE:gaugehost>"
    WINDOWS_GAUGEHOST="${WINDOWS_BENCH_DIR}/host/gaugehost.exe" WINE="wine")

if(I386_RUNNER)
    file(WRITE ${skipped} "Windows suites built, not run: this machine runs 32-bit programs only through "
        "qemu-i386, and Wine cannot run there.\n")
    return()
endif()
find_program(WINE wine)
if(NOT WINE)
    message(FATAL_ERROR "wine not found: the Windows suites need Debian's wine and wine32")
endif()

# Its own prefix, made once before the first run, so that parallel runs do
# not race to create one; without Wine's .NET and HTML engines, which the
# suites do not need and which it would otherwise offer to download.
set(wine_environment WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
add_test(NAME windows_wine_prefix COMMAND ${CMAKE_COMMAND} -E env ${wine_environment} ${WINE} wineboot --init)
set_tests_properties(windows_wine_prefix PROPERTIES FIXTURES_SETUP wine LABELS windows)

# A suite is one test here: listing its cases would need Wine at build time.
foreach(suite ${SHARED_SUITES} windows_loader_test)
    add_test(NAME windows.${suite} COMMAND ${WINE} ${WINDOWS_BENCH_DIR}/tests/${suite}.exe)
    set_tests_properties(windows.${suite} PROPERTIES
        ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine LABELS windows TIMEOUT 600)
endforeach()

add_test(NAME windows.gaugehost_platforms COMMAND gaugehost_platforms_test)
set_tests_properties(windows.gaugehost_platforms PROPERTIES
    ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine LABELS windows TIMEOUT 600)
