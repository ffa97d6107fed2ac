# A Windows deliverable must load on a clean Windows system: it may import only
# system DLLs, never MinGW's runtime DLLs. add_import_check(target) adds a test
# that reads the target's import table and fails on any other DLL.
set(NELKA_SYSTEM_DLLS
    kernel32.dll user32.dll gdi32.dll advapi32.dll ole32.dll oleaut32.dll rpcrt4.dll
    shell32.dll msvcrt.dll
    CACHE INTERNAL "DLLs a Windows deliverable may import")

function(add_import_check target)
    if(NOT WIN32 OR NOT NELKA_BUILD_TESTS)
        return()
    endif()
    string(REPLACE ";" "," allowed "${NELKA_SYSTEM_DLLS}")
    add_test(NAME imports.${target}
             COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DFILE=$<TARGET_FILE:${target}>
                     -DALLOWED=${allowed} -P ${PROJECT_SOURCE_DIR}/cmake/check_imports.cmake)
endfunction()

# add_msvc_import_library(target DEF_FILE [COMPONENT component]): the import
# library that Microsoft's linker (and lld-link) reads, DIR/lib/<dll name>.lib,
# made by llvm-dlltool from DEF_FILE, whose LIBRARY line names the DLL;
# installed beside the GNU import library, in the install component given.
# Sets <target>_MSVC_IMPORT_LIBRARY to its path.
find_program(NELKA_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool)

function(add_msvc_import_library target def_file)
    cmake_parse_arguments(ARG "" "COMPONENT" "" ${ARGN})
    if(NOT WIN32)
        return()
    endif()
    if(NOT NELKA_DLLTOOL)
        message(FATAL_ERROR "llvm-dlltool not found (Debian package llvm-14)")
    endif()
    get_filename_component(def_file ${def_file} ABSOLUTE)
    set(lib ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${target}.lib)
    add_custom_command(OUTPUT ${lib}
        COMMAND ${NELKA_DLLTOOL} -m i386 -d ${def_file} -l ${lib}
        DEPENDS ${def_file}
        COMMENT "Making ${target}.lib, the import library for Microsoft's linker"
        VERBATIM)
    add_custom_target(${target}_msvc_import_library ALL DEPENDS ${lib})
    set(component)
    if(ARG_COMPONENT)
        set(component COMPONENT ${ARG_COMPONENT})
    endif()
    install(FILES ${lib} DESTINATION ${CMAKE_INSTALL_LIBDIR} ${component})
    set(${target}_MSVC_IMPORT_LIBRARY ${lib} PARENT_SCOPE)
endfunction()

# add_export_check(target NAME...): a test that reads the target's export
# table and fails unless it holds exactly these names.
function(add_export_check target)
    if(NOT WIN32 OR NOT NELKA_BUILD_TESTS)
        return()
    endif()
    string(REPLACE ";" "," expected "${ARGN}")
    add_test(NAME exports.${target}
             COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DFILE=$<TARGET_FILE:${target}>
                     "-DEXPECTED=${expected}" -P ${PROJECT_SOURCE_DIR}/cmake/check_exports.cmake)
endfunction()
