# Install layout: the DLL, both import libraries (GNU's libquordakit.dll.a and
# Microsoft's quordakit.lib), the export list quordakit.def, the public header
# and a CMake package, so that find_package(quordakit) gives the imported
# target quordakit::quordakit.
include(PackageInstall)

# Components: QuordakitRuntime the DLL, what a host ships; QuordakitDevelopment
# the rest, what a host is built with.
install(TARGETS quordakit EXPORT quordakitTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT QuordakitRuntime
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT QuordakitDevelopment
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT QuordakitDevelopment)
install(FILES ${PROJECT_SOURCE_DIR}/dial_client/quordakit.def DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT QuordakitDevelopment)

install_cmake_package(quordakit COMPONENT QuordakitDevelopment)
