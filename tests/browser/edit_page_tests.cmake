# The page's tests that each start servers of their own from the test panel,
# as NAME=SCRIPT: run against gaugehost (tests/browser/) and against
# gaugehost.exe under this machine's Wine (tests/windows_runs.cmake).
set(edit_page_tests
    edit=panel_edit_test.mjs
    arrange=panel_arrange_test.mjs
    window=window_edit_test.mjs
    desktop=desktop_habits_test.mjs
    findings=panel_findings_test.mjs
    page_state=page_state_test.mjs)
set(edit_page_tests_folder ${CMAKE_CURRENT_LIST_DIR})

# Each of them as PREFIXworkbench_NAME_browser, the program served by
# `runner` (empty: run directly); the tests' names go into `added`.
function(add_edit_page_tests prefix program runner added)
    set(names)
    foreach(entry ${edit_page_tests})
        string(REPLACE "=" ";" pair ${entry})
        list(GET pair 0 name)
        list(GET pair 1 script)
        add_test(NAME ${prefix}workbench_${name}_browser COMMAND node ${edit_page_tests_folder}/${script}
            ${PLAYWRIGHT_DIR} ${GAUGE_DIST_DIR} ${program} ${runner})
        list(APPEND names ${prefix}workbench_${name}_browser)
    endforeach()
    set(${added} ${names} PARENT_SCOPE)
endfunction()
