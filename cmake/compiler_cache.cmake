# Every build compiles through ccache where it is installed, so that a clean
# clone on a machine that has built the project before (CI, a second
# checkout, the sanitized bench) compiles only what changed. Paths count from
# the source folder, so that clones at other paths share the cache.
# -DGAUGE_COMPILER_CACHE=OFF compiles without it.
option(GAUGE_COMPILER_CACHE "compile through ccache where it is installed" ON)
find_program(CCACHE_PROGRAM ccache)
if(GAUGE_COMPILER_CACHE AND CCACHE_PROGRAM)
    set(compiler_cache ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${compiler_cache})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${compiler_cache})
endif()
