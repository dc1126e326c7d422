# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 in its POSIX-threads variant: the win32-threads
# variant has no std::thread, std::mutex or std::future, which Qt and GoogleTest need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)
set(CMAKE_AR ${MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
# Qt for Windows lives in a cache folder outside the sysroot; CMAKE_PREFIX_PATH entries must stay searchable.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Tests run under Wine; CTest starts them through it.
find_program(SKRIVOLANT_WINE NAMES wine wine64)
if(SKRIVOLANT_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SKRIVOLANT_WINE})
endif()
