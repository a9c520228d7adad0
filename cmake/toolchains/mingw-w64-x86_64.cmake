# Cross-build for Windows x64 with Debian's MinGW-w64 (posix thread model, so std::thread
# and std::mutex work), e.g.
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VARNEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARNEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VARNEL_MINGW_TRIPLET}-windres)

# Libraries and headers only from the MinGW tree (plus any extra root given by the caller,
# e.g. static Windows builds of third-party libraries); build tools from the host; CMake
# package files from both, so host-side packages such as JUCE's can still be found.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VARNEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Programs built here run under Wine when a build step or test needs to run them.
find_program(VARNEL_WINE_PROGRAM wine)
if(VARNEL_WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNEL_WINE_PROGRAM})
endif()
