# install_cmake_package(name [COMPONENT component]): the CMake package of the
# exported targets <name>Targets, so that find_package(<name>) gives
# <name>::<name>: the targets file, <name>Config.cmake made from
# <name>Config.cmake.in beside the calling list file, and a version file (same
# major version), in lib/cmake/<name>/, all in the install component given.
include(CMakePackageConfigHelpers)

function(install_cmake_package name)
    cmake_parse_arguments(ARG "" "COMPONENT" "" ${ARGN})
    set(component)
    if(ARG_COMPONENT)
        set(component COMPONENT ${ARG_COMPONENT})
    endif()
    set(dir ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
    set(config ${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake)
    set(version ${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake)
    install(EXPORT ${name}Targets NAMESPACE ${name}:: DESTINATION ${dir} ${component})
    configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/${name}Config.cmake.in ${config} INSTALL_DESTINATION ${dir})
    write_basic_package_version_file(${version} COMPATIBILITY SameMajorVersion)
    install(FILES ${config} ${version} DESTINATION ${dir} ${component})
endfunction()
