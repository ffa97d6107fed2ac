# Test hosts built as a host developer with Microsoft's compiler builds them:
# clang for i686-pc-windows-msvc (Microsoft's C and C++ ABI), no C runtime,
# linked by lld-link against import libraries in Microsoft's format. The start
# code and the console output they share are in msvc_host/.
find_program(NELKA_MSVC_CLANG NAMES clang-14 clang)
find_program(NELKA_LLD_LINK NAMES lld-link-14 lld-link)
set(NELKA_MSVC_HOST_DIR ${CMAKE_CURRENT_LIST_DIR}/msvc_host)

# msvc_host_kernel32(VAR): VAR is the path of the import library of the few
# kernel32 functions the hosts call (none in Microsoft's format is on the
# machine), made once per build tree.
function(msvc_host_kernel32 out)
    set(lib ${CMAKE_BINARY_DIR}/msvc_host/kernel32.lib)
    if(NOT TARGET msvc_host_kernel32)
        add_custom_command(OUTPUT ${lib}
            COMMAND ${NELKA_DLLTOOL} -m i386 -k -d ${NELKA_MSVC_HOST_DIR}/kernel32.def -l ${lib}
            DEPENDS ${NELKA_MSVC_HOST_DIR}/kernel32.def
            VERBATIM)
        add_custom_target(msvc_host_kernel32 ALL DEPENDS ${lib})
    endif()
    set(${out} ${lib} PARENT_SCOPE)
endfunction()

# add_msvc_host(name SOURCES file... LIBRARIES file... [INCLUDES dir...]
#               [DEPENDS target...]): bin/<name>.exe from C (C99) and C++
# (C++11) sources with every warning an error, its entry point HostEntry
# (msvc_host/entry.c), which runs static constructors and then HostMain.
function(add_msvc_host name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;INCLUDES;DEPENDS" ${ARGN})
    if(NOT NELKA_MSVC_CLANG OR NOT NELKA_LLD_LINK OR NOT NELKA_DLLTOOL)
        message(FATAL_ERROR "clang, lld-link and llvm-dlltool are needed (clang-14, lld-14, llvm-14)")
    endif()
    msvc_host_kernel32(kernel32)
    set(flags --target=i686-pc-windows-msvc -ffreestanding -fno-exceptions -fno-rtti
              -fno-stack-protector -O2 -Wall -Wextra -Werror -I${NELKA_MSVC_HOST_DIR})
    foreach(dir IN LISTS ARG_INCLUDES)
        list(APPEND flags -I${dir})
    endforeach()
    set(objects)
    foreach(source IN LISTS ARG_SOURCES ITEMS ${NELKA_MSVC_HOST_DIR}/entry.c
                                              ${NELKA_MSVC_HOST_DIR}/console.c)
        get_filename_component(source ${source} ABSOLUTE)
        get_filename_component(stem ${source} NAME)
        set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}.msvc/${stem}.obj)
        if(source MATCHES "\\.cpp$")
            set(language -x c++ -std=c++11 -pedantic-errors)
        else()
            set(language -x c -std=c99 -pedantic-errors -Wno-language-extension-token)
        endif()
        add_custom_command(OUTPUT ${object}
            COMMAND ${NELKA_MSVC_CLANG} ${flags} ${language} -MD -MF ${object}.d -c ${source}
                    -o ${object}
            DEPENDS ${source}
            DEPFILE ${object}.d
            COMMENT "Compiling ${stem} for Microsoft's ABI"
            VERBATIM)
        list(APPEND objects ${object})
    endforeach()
    set(exe ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.exe)
    add_custom_command(OUTPUT ${exe}
        COMMAND ${NELKA_LLD_LINK} /nologo /nodefaultlib /entry:HostEntry /subsystem:console
                /out:${exe} ${objects} ${ARG_LIBRARIES} ${kernel32}
        DEPENDS ${objects} ${ARG_LIBRARIES} ${kernel32}
        COMMENT "Linking ${name}.exe with lld-link"
        VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${exe})
    add_dependencies(${name} msvc_host_kernel32 ${ARG_DEPENDS})
endfunction()
