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
