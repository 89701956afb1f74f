# Cross-build for Windows x86-64 with the MinGW-w64 GNU compilers.
#
# Either thread-model variant of the compiler serves. quillanderby uses no
# threads; quill parses tables and puts catalogue lines together on threads
# of their own where the standard library has them, and does that work in
# place where it has none, as with the win32 variant, which is preferred
# because it needs no pthread runtime.
# The executable is linked statically, so it depends on no DLL beyond the
# ones every Windows system has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLANDERBY_MINGW_PREFIX x86_64-w64-mingw32)

find_program(QUILLANDERBY_MINGW_CXX
  NAMES ${QUILLANDERBY_MINGW_PREFIX}-g++-win32
        ${QUILLANDERBY_MINGW_PREFIX}-g++-posix
        ${QUILLANDERBY_MINGW_PREFIX}-g++
  REQUIRED)
find_program(QUILLANDERBY_MINGW_WINDRES NAMES ${QUILLANDERBY_MINGW_PREFIX}-windres)

set(CMAKE_CXX_COMPILER ${QUILLANDERBY_MINGW_CXX})
if(QUILLANDERBY_MINGW_WINDRES)
  set(CMAKE_RC_COMPILER ${QUILLANDERBY_MINGW_WINDRES})
endif()

# Libraries and headers come from the MinGW-w64 sysroot only; programs run
# during the build come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLANDERBY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

