# Cross-builds for Windows with Debian's MinGW-w64 (scripts/lib/deps-windows installs it, with
# giflib and libpng built for it; scripts/build-windows uses this file):
#
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake \
#         -DPELLORY_WINDOWS_DEPS=build-windows/deps/x86_64-w64-mingw32
#
# PELLORY_WINDOWS_ARCH=i686 builds 32-bit executables instead of 64-bit ones.
# PELLORY_WINDOWS_DEPS is the folder with the MinGW builds of the libraries
# (include/, lib/); the default is deps/TRIPLET in the build folder, where
# scripts/build-windows has them made.

set(PELLORY_WINDOWS_ARCH x86_64 CACHE STRING "Windows processor: x86_64 or i686")
set_property(CACHE PELLORY_WINDOWS_ARCH PROPERTY STRINGS x86_64 i686)
if(NOT PELLORY_WINDOWS_ARCH MATCHES "^(x86_64|i686)$")
    message(FATAL_ERROR "PELLORY_WINDOWS_ARCH is x86_64 or i686, not ${PELLORY_WINDOWS_ARCH}")
endif()
# The GNU name of the target, also the prefix of its tools and the folder of its libraries.
set(PELLORY_WINDOWS_TRIPLET ${PELLORY_WINDOWS_ARCH}-w64-mingw32)
set(PELLORY_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/deps/${PELLORY_WINDOWS_TRIPLET} CACHE PATH
    "MinGW builds of giflib and libpng (include/, lib/)")
# The checks CMake compiles on its own read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PELLORY_WINDOWS_ARCH PELLORY_WINDOWS_DEPS)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${PELLORY_WINDOWS_ARCH})

# The -posix compilers: their C++ library has std::thread; the default -win32 ones do not.
set(CMAKE_C_COMPILER ${PELLORY_WINDOWS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELLORY_WINDOWS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PELLORY_WINDOWS_TRIPLET}-windres)

# The compiler's own libraries are linked in, so that the executable needs
# only the DLLs every Windows has: no libgcc, libstdc++ or libwinpthread beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# A release is shipped without symbols; RelWithDebInfo keeps them for winedbg.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Libraries, headers and CMake packages are looked for only in the MinGW tree
# and the libraries' folder, never among the host's Linux ones; programs (the
# build's own tools) only on the host.
set(CMAKE_FIND_ROOT_PATH ${PELLORY_WINDOWS_DEPS} /usr/${PELLORY_WINDOWS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# libz-mingw-w64-dev has both libz.a and an import library for zlib1.dll, and
# CMake prefers the import library; a static build wants the archive.
set(ZLIB_USE_STATIC_LIBS ON)
# pkg-config, where a project asks it, answers for MinGW's libraries, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${PELLORY_WINDOWS_DEPS}/lib/pkgconfig:/usr/${PELLORY_WINDOWS_TRIPLET}/lib/pkgconfig)

# CTest runs cross-built test programs through Wine: 64-bit ones with Debian's, where it is
# installed, and 32-bit ones with the Wine of Debian 13 that runs them inside a 64-bit
# process (scripts/lib/wine-wow64), as Debian 12's gives up on a 32-bit program and still
# exits with 0.
if(PELLORY_WINDOWS_ARCH STREQUAL "i686")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-wow64/wine)
else()
    find_program(PELLORY_WINE wine)
    if(PELLORY_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${PELLORY_WINE})
    endif()
endif()
