# The trial of WholeInstall.cmake, run by the install script itself: the
# install once more, into a scratch prefix, with the same component and
# configuration and without DESTDIR.
if(NELKA_INSTALL_TRIAL)
    return()
endif()
# A scratch directory of this install's own: installs from one tree may run
# at once (the tests do).
string(RANDOM LENGTH 12 name)
set(trial ${NELKA_INSTALL_BUILD_TREE}/install-trial-${name})
file(MAKE_DIRECTORY ${trial})
set(args -DNELKA_INSTALL_TRIAL=ON -DCMAKE_INSTALL_PREFIX=${trial}/prefix)
foreach(variable CMAKE_INSTALL_COMPONENT CMAKE_INSTALL_CONFIG_NAME)
    if(DEFINED ${variable})
        list(APPEND args -D${variable}=${${variable}})
    endif()
endforeach()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR
            ${CMAKE_COMMAND} ${args} -P ${NELKA_INSTALL_BUILD_TREE}/cmake_install.cmake
    WORKING_DIRECTORY ${trial}
    RESULT_VARIABLE status
    OUTPUT_QUIET
    ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${trial})
if(NOT status EQUAL 0)
    set(missing "${errors}")
    if(errors MATCHES "cannot find[ \n]*\"([^\"]*)\"")
        set(missing "${CMAKE_MATCH_1} is not built")
    endif()
    message(FATAL_ERROR
        "Nothing was installed: ${missing}.\n"
        "Build the whole tree first (cmake --build ${NELKA_INSTALL_BUILD_TREE}), or install only "
        "the components that are built: --component Runtime, Development or Tools.")
endif()
