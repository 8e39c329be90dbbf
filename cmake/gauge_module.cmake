# Builds a gauge module: a DLL for a 486DX under Windows 95 that exports only
# its two records, imports only what it calls and runs no C runtime start-up.
set(GAUGE_FRAME_DIR ${CMAKE_SOURCE_DIR}/frame)
# Only what a module names on its own link line; the platform default pulls in
# half of the Windows API.
set(CMAKE_CXX_STANDARD_LIBRARIES "")
set(CMAKE_C_STANDARD_LIBRARIES "")

set(GAUGE_COMPILE_OPTIONS
    -march=i486 -mtune=i486 -mno-mmx -mno-sse
    -Os -fomit-frame-pointer -fno-toplevel-reorder -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector
    -fno-ident -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
    -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror)

set(GAUGE_LINK_OPTIONS
    -nostdlib -shared -s
    -Wl,--entry,_ModuleEntry@12
    -Wl,--subsystem,windows:4.0
    -Wl,--no-insert-timestamp
    -Wl,--dynamicbase -Wl,--nxcompat
    -Wl,--major-os-version,4 -Wl,--minor-os-version,0
    -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0
    -Wl,--disable-auto-import -Wl,--disable-runtime-pseudo-reloc)

# gauge_module(NAME SOURCES... LIBRARIES ...)
function(gauge_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
    set(MODULE_FILE ${name}.gau)
    configure_file(${GAUGE_FRAME_DIR}/module.def.in ${def} @ONLY)
    add_library(${name} SHARED
        ${ARG_SOURCES}
        ${GAUGE_FRAME_DIR}/module_exports.cpp
        ${GAUGE_FRAME_DIR}/display_text.cpp
        ${def})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".gau")
    # The resource compiler's bitmaps are inputs too: a redrawn bitmap must
    # rebuild the module.
    file(GLOB art CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/art/*.bmp)
    foreach(source ${ARG_SOURCES})
        if(source MATCHES "\\.rc$")
            set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${art}")
        endif()
    endforeach()
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${GAUGE_COMPILE_OPTIONS}>)
    target_link_options(${name} PRIVATE ${GAUGE_LINK_OPTIONS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    # No import library: nothing links against a gauge.
    set_target_properties(${name} PROPERTIES IMPORT_SUFFIX ".unused.a")
endfunction()
