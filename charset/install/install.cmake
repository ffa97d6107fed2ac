# Install layout: the shared library (with soname on Linux; on Windows the DLL
# and both import libraries, GNU's libnelkaconv.dll.a and Microsoft's
# nelkaconv.lib), the static library libnelkaconv.a, the public headers
# nelkaconv.h and nelkaconv_c.h, a pkg-config file and a CMake package, so
# that 'pkg-config --cflags --libs nelkaconv' (with --static for the static
# library) and 'find_package(nelkaconv)' work. Components: Runtime (the shared
# library itself) and Development (everything a host is built with).
include(PackageInstall)

install(TARGETS nelkaconv EXPORT nelkaconvTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
            NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
install(TARGETS nelkaconv_static EXPORT nelkaconvTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)

install_cmake_package(nelkaconv COMPONENT Development)

file(RELATIVE_PATH NELKACONV_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" NELKACONV_PC_TO_PREFIX "${NELKACONV_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/nelkaconv.pc.in ${CMAKE_CURRENT_BINARY_DIR}/nelkaconv.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/nelkaconv.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
