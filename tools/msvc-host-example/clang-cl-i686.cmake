# Building a 32-bit Windows host with Microsoft's ABI on Linux: Debian's
# clang-cl (clang-cl-14, from clang-tools-14) and lld-link (lld-14), with no
# Windows SDK and no C runtime on the machine. So the compiler is freestanding
# and includes no runtime headers, the linker takes no default libraries and
# starts the program at HostEntry (no_c_runtime.c), CMake's standard Windows
# libraries are emptied (none exists here), and kernel32.lib comes from
# kernel32.def (CMakeLists.txt). On Windows itself none of this is needed:
# build with MSVC or clang-cl and their own C runtime and SDK.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
find_program(CMAKE_C_COMPILER NAMES clang-cl-14 clang-cl REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang-cl-14 clang-cl REQUIRED)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
find_program(CMAKE_LINKER NAMES lld-link-14 lld-link REQUIRED)
find_program(CMAKE_AR NAMES llvm-lib-14 llvm-lib REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc-14 llvm-rc REQUIRED)
find_program(CMAKE_MT NAMES llvm-mt-14 llvm-mt REQUIRED)
find_program(MSVC_HOST_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
# Without a runtime there is nothing to link a test program against.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_C_FLAGS_INIT "/GS- /clang:-ffreestanding")
set(CMAKE_CXX_FLAGS_INIT "/GS- /GR- /EHs-c- /clang:-ffreestanding")
set(CMAKE_EXE_LINKER_FLAGS_INIT "/nodefaultlib /entry:HostEntry /subsystem:console")
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(MSVC_HOST_NO_C_RUNTIME ON)
