# Install layout: the library (with soname on Linux; DLL and import library on
# Windows), the public header, a pkg-config file and a CMake package, so that
# both 'pkg-config --cflags --libs nelkaconv' and 'find_package(nelkaconv)' work.
include(CMakePackageConfigHelpers)

install(TARGETS nelkaconv EXPORT nelkaconvTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/nelkaconv)
install(EXPORT nelkaconvTargets NAMESPACE nelkaconv:: DESTINATION ${_cmake_dir})
configure_package_config_file(nelkaconvConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/nelkaconvConfig.cmake INSTALL_DESTINATION ${_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/nelkaconvConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/nelkaconvConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/nelkaconvConfigVersion.cmake
        DESTINATION ${_cmake_dir})

file(RELATIVE_PATH NELKACONV_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" NELKACONV_PC_TO_PREFIX "${NELKACONV_PC_TO_PREFIX}")
configure_file(nelkaconv.pc.in ${CMAKE_CURRENT_BINARY_DIR}/nelkaconv.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/nelkaconv.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
