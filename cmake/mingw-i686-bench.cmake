# The bench for Windows: the modules' cross compiler in its POSIX-threads
# flavour, which GoogleTest needs for std::mutex. Linked -static (see the
# top CMakeLists.txt), the programs carry its thread library inside.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
