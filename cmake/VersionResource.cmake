# add_version_resource(target PRODUCT name DESCRIPTION text): links a
# VERSIONINFO resource into a Windows DLL or program, made from the project
# version (the one version, in the top-level project()) and the copyright line
# of LICENSE, so that the file's properties show both; and a test that reads
# the resource back from the built file.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE NELKA_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

function(add_version_resource target)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(VERSION "" "PRODUCT;DESCRIPTION" "" ${ARGN})
    set(VERSION_TARGET ${target})
    set(VERSION_COPYRIGHT "${NELKA_COPYRIGHT}")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(VERSION_FILE_TYPE VFT_APP)
    else()
        set(VERSION_FILE_TYPE VFT_DLL)
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_version)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version_resource/version.rc.in ${dir}/version.rc.in @ONLY)
    # The file's own name comes from the target, known once generated.
    file(GENERATE OUTPUT ${dir}/version.rc INPUT ${dir}/version.rc.in)
    target_sources(${target} PRIVATE ${dir}/version.rc)
    if(NELKA_BUILD_TESTS)
        add_test(NAME version_resource.${target}
                 COMMAND python3 ${PROJECT_SOURCE_DIR}/cmake/version_resource/read_version.py
                         --expect ${PROJECT_VERSION} $<TARGET_FILE:${target}>)
    endif()
endfunction()
