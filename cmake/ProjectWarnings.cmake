# Warnings for every target of ours; third-party code (GoogleTest) keeps its own.
# The test presets turn on NELKA_WERROR, so a new warning fails ./dev test.
option(NELKA_WERROR "Treat warnings in the project's own code as errors" OFF)

function(project_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
    if(NELKA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
