# release_runtime_at_unload(target): a Windows DLL that links the C++ runtime
# statically gives back, at each FreeLibrary, the heap that the runtime took
# at its LoadLibrary, so that a host that loads it on demand does not grow.
#
# - The emergency exception pool (some 19 KB), which libstdc++ allocates at
#   load and never frees, is freed as the DLL unloads
#   (unload_heap/release_runtime_pool.cpp).
# - The runtime libraries come from the win32-thread flavour of the compiler.
#   The posix-thread ones (which the tests need for std::mutex) take the
#   unwinder's locks through winpthread, which allocates each lock, and a
#   record of the thread that takes it, as the DLL registers its unwind
#   tables, and frees neither: some 350 bytes each time. The DLL's own code
#   takes no lock and calls no thread function, so nothing of winpthread is
#   linked.
#
# A test loads and frees the DLL 200 times and fails unless the process's
# busy heap bytes stay where they were (unload_heap/unload_heap_host.c).
function(release_runtime_at_unload target)
    if(NOT WIN32)
        return()
    endif()
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/unload_heap/release_runtime_pool.cpp)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                    OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(runtime_dir ${libgcc} DIRECTORY)
    if(runtime_dir MATCHES "-posix$")
        string(REGEX REPLACE "-posix$" "-win32" runtime_dir ${runtime_dir})
        if(NOT EXISTS ${runtime_dir}/libstdc++.a OR NOT EXISTS ${runtime_dir}/libgcc_eh.a)
            message(FATAL_ERROR "${runtime_dir}: no win32-thread C++ runtime "
                                "(Debian packages g++-mingw-w64-i686-win32, gcc-mingw-w64-i686-win32)")
        endif()
        # Searched before the compiler's own folder.
        target_link_options(${target} PRIVATE -L${runtime_dir})
    endif()
    if(NOT NELKA_BUILD_TESTS)
        return()
    endif()
    if(NOT TARGET unload_heap_host)
        add_executable(unload_heap_host ${PROJECT_SOURCE_DIR}/cmake/unload_heap/unload_heap_host.c)
        project_warnings(unload_heap_host)
    endif()
    add_dependencies(unload_heap_host ${target})
    add_test(NAME unload_heap.${target}
             COMMAND unload_heap_host $<TARGET_FILE_NAME:${target}>
             WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>)
endfunction()
