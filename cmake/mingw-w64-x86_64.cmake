# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compiler (the POSIX threading
# variant, which the C++ standard library's threads and mutexes need). Everything is linked
# statically, so an executable needs no DLL beside it, only the system's own. Programs built here
# run on the build machine under wine, which is how ctest runs the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LOTTO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LOTTO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LOTTO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LOTTO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LOTTO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
