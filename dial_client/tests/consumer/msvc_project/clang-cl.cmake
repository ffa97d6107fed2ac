# A toolchain as a host developer with Microsoft's compiler has it: clang-cl
# for 32-bit Windows and lld-link, here without a C runtime (none is on the
# machine), so the host starts at HostEntry and links KERNEL32_LIB alone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
find_program(CMAKE_C_COMPILER NAMES clang-cl-14 clang-cl)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
find_program(CMAKE_LINKER NAMES lld-link-14 lld-link)
find_program(CMAKE_AR NAMES llvm-lib-14 llvm-lib)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc-14 llvm-rc)
find_program(CMAKE_MT NAMES llvm-mt-14 llvm-mt)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_C_FLAGS_INIT "/GS- /clang:-ffreestanding")
set(CMAKE_EXE_LINKER_FLAGS_INIT "/nodefaultlib /entry:HostEntry /subsystem:console")
set(CMAKE_C_STANDARD_LIBRARIES "${KERNEL32_LIB}" CACHE STRING "" FORCE)
