# Cross build for 64-bit Windows with Debian's mingw-w64 compilers: everything
# but the window (there is no Qt for mingw among Debian's packages). The POSIX
# thread model is needed: GoogleTest uses std::mutex, which the win32 model
# lacks. Everything is linked statically, so the programs need no DLLs of the
# compiler beside them. Tests run under Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVAN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVAN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVAN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVAN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVAN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 package puts the loader in /usr/lib/wine only.
find_program(QUORVAN_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(QUORVAN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVAN_WINE})
endif()
