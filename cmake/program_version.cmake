# gaugehost's version and the commit it was built from, for --version.
# GAUGEHOST_VERSION is the one place the version is kept; the commit is read
# at every build (`git describe --always --dirty`, "unknown" outside a git
# tree) into a header that changes only when the commit does, so a rebuild
# recompiles one file.
set(GAUGEHOST_VERSION 0.1.0)

if(CMAKE_SCRIPT_MODE_FILE)
    execute_process(COMMAND git -C ${SOURCE_DIR} describe --always --dirty
        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed OR commit STREQUAL "")
        set(commit unknown)
    endif()
    set(text "#define GAUGEHOST_VERSION \"${GAUGEHOST_VERSION}\"\n#define GAUGEHOST_COMMIT \"${commit}\"\n")
    if(EXISTS ${OUTPUT})
        file(READ ${OUTPUT} old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE ${OUTPUT} "${text}")
    endif()
    return()
endif()

# program_version_header(TARGET): TARGET's sources may include
# "program_version.h", written before each build of TARGET.
function(program_version_header target)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/program-version)
    add_custom_target(${target}_version
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${folder}/program_version.h
            -P ${CMAKE_SOURCE_DIR}/cmake/program_version.cmake
        BYPRODUCTS ${folder}/program_version.h
        COMMENT "" VERBATIM)
    add_dependencies(${target} ${target}_version)
    target_include_directories(${target} PRIVATE ${folder})
endfunction()
