# cmake -DNM=... -DFILE=libnelkaconv.so -P no_allocation.cmake
#
# The library allocates nothing: converters and detection work in the
# caller's buffers and the objects' four state bytes. A shared library that
# never refers to an allocator cannot allocate, so its undefined symbols
# tell, for every input, what no test run could.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} -D --undefined-only ${FILE} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} -D --undefined-only ${FILE} failed")
endif()
# C allocators, and operator new and delete in all their forms.
set(allocator "^(malloc|calloc|realloc|reallocarray|free|aligned_alloc|posix_memalign|memalign|valloc|pvalloc|strdup|strndup|mmap|mmap64|_Znw.*|_Zna.*|_Zdl.*|_Zda.*)$")
string(REPLACE "\n" ";" lines "${symbols}")
set(found)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" symbol "${line}")
    string(REGEX REPLACE "@.*$" "" symbol "${symbol}")
    if(symbol MATCHES "${allocator}")
        list(APPEND found ${symbol})
    endif()
endforeach()
if(found)
    message(FATAL_ERROR "${FILE} refers to allocators: ${found}")
endif()
message(STATUS "${FILE} refers to no allocator")
