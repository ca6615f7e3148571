# Cross-building for 64-bit Windows with Debian's mingw-w64, posix thread model (std::thread
# through winpthread). The Windows libraries scripts/windows.sh builds live in a cache of their
# own, named by TESSARINE_WINDOWS_LIBS; the system's mingw-w64 root holds zlib and the Win32
# import libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESSARINE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSARINE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSARINE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSARINE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TESSARINE_MINGW_TRIPLE})
if(DEFINED ENV{TESSARINE_WINDOWS_LIBS})
  set(TESSARINE_WINDOWS_LIBS $ENV{TESSARINE_WINDOWS_LIBS})
endif()
if(TESSARINE_WINDOWS_LIBS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TESSARINE_WINDOWS_LIBS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Try-compiles see the same cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSARINE_WINDOWS_LIBS)
