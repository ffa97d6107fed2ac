# Cross toolchain for the 32-bit Windows deliverables (MinGW-w64 i686).
#
# The posix-thread flavour is needed because GoogleTest uses std::mutex. Every
# binary links the GCC runtime statically so that a host loads our DLLs on a
# clean Windows system without libgcc, libstdc++ or libwinpthread DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(_mingw i686-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_OBJDUMP ${_mingw}-objdump CACHE FILEPATH "objdump for PE files")
set(WIDL ${_mingw}-widl CACHE FILEPATH "IDL compiler")

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# find_package looks only below CMAKE_FIND_ROOT_PATH and ignores
# CMAKE_PREFIX_PATH: a host built with this file finds installed packages when
# it names them (-Dquordakit_DIR=<prefix>/lib/cmake/quordakit,
# -Dnelkaconv_DIR=<prefix>/lib/cmake/nelkaconv) or adds <prefix> to
# CMAKE_FIND_ROOT_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Tests and tools run under Wine, in a prefix private to the build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run;${CMAKE_BINARY_DIR}/wineprefix)
