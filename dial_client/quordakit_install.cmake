# Install layout: the DLL, both import libraries (GNU's libquordakit.dll.a and
# Microsoft's quordakit.lib), the export list quordakit.def, the public header
# and a CMake package, so that find_package(quordakit) gives the imported
# target quordakit::quordakit.
include(CMakePackageConfigHelpers)

install(TARGETS quordakit EXPORT quordakitTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES quordakit.def DESTINATION ${CMAKE_INSTALL_LIBDIR})

set(_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/quordakit)
install(EXPORT quordakitTargets NAMESPACE quordakit:: DESTINATION ${_cmake_dir})
configure_package_config_file(quordakitConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/quordakitConfig.cmake INSTALL_DESTINATION ${_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/quordakitConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quordakitConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/quordakitConfigVersion.cmake
        DESTINATION ${_cmake_dir})
