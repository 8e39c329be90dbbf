# host_role(NAME [INTERFACE] [SOURCES ...] [HEADERS ...] [LINKS ...]): one role
# of the host, or a part of one, as a library. Its headers are reachable only
# through it: each is linked into a folder of the target's own under the build
# tree, at its path from the source root ("host/module_host/panel_host.h"), and only
# that folder is the target's include directory. A role that includes a
# header of one it does not link, a role above it, fails to compile.
# HEADERS defaults to every header of the calling folder; a folder with two
# targets names each one's, and HEADERS with none gives a target none. Sources compile with BENCH_WARNINGS.
set(HOST_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_path(NORMAL_PATH HOST_SOURCE_ROOT)

function(host_role name)
    cmake_parse_arguments(PARSE_ARGV 1 role "INTERFACE" "FOLDER" "SOURCES;HEADERS;LINKS")
    set(folder ${CMAKE_CURRENT_SOURCE_DIR})
    if(role_FOLDER)
        set(folder ${role_FOLDER})
    endif()
    if(NOT role_HEADERS AND NOT "HEADERS" IN_LIST role_KEYWORDS_MISSING_VALUES)
        file(GLOB role_HEADERS CONFIGURE_DEPENDS ${folder}/*.h)
    endif()
    file(RELATIVE_PATH place ${HOST_SOURCE_ROOT} ${folder})
    set(include ${CMAKE_BINARY_DIR}/role-headers/${name})
    file(REMOVE_RECURSE ${include})
    file(MAKE_DIRECTORY ${include}/${place})
    foreach(header IN LISTS role_HEADERS)
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${folder})
        cmake_path(GET header FILENAME file)
        file(CREATE_LINK ${header} ${include}/${place}/${file} SYMBOLIC)
    endforeach()
    if(role_INTERFACE)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${include})
        target_link_libraries(${name} INTERFACE ${role_LINKS})
    else()
        add_library(${name} STATIC ${role_SOURCES})
        target_include_directories(${name} PUBLIC ${include})
        target_link_libraries(${name} PUBLIC ${role_LINKS})
        target_compile_options(${name} PRIVATE ${BENCH_WARNINGS})
    endif()
endfunction()

# The modules' shared headers (records, service slots), which the host reads
# the modules through: its lowest layer, below every role.
if(NOT TARGET frame_headers)
    host_role(frame_headers INTERFACE FOLDER ${HOST_SOURCE_ROOT}/frame)
endif()
