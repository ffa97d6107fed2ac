# GoogleTest from the sources Debian ships (package googletest), built with our
# compiler and flags: natively, under the sanitizers and for MinGW alike.
set(NELKA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${NELKA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

# add_gtest(name SOURCES... LIBRARIES... [ENVIRONMENT var=value...]
#           [PROPERTIES prop value...]): a test executable whose cases CTest
# lists one by one. Under a cross build the list is read through the emulator
# (Wine) when the tests run, not when they are built.
function(add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ENVIRONMENT;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main)
    project_warnings(${name})
    set(properties LABELS ${name} ${ARG_PROPERTIES})
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        # A test that passed can be run again when Wine crashes at its exit.
        list(APPEND ARG_ENVIRONMENT WINE_RUN_RETRIES=2)
    endif()
    if(ARG_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ${properties})
endfunction()
