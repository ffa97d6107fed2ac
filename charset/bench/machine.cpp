/*
 * Builds the one-line machine description from /proc/cpuinfo, the thread count, compiler macros
 * and the library's running code path.
 */
#include "machine.h"

#include "kernels/dispatch.h"

#include <fstream>
#include <thread>

namespace bench {

namespace {

std::string cpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        // rfind from position 0 tests for a prefix without searching the whole line.
        if (line.rfind("model name", 0) == 0) {
            const std::size_t colon = line.find(':');
            // Skips the colon and the space after it; "model name : X" yields "X".
            if (colon != std::string::npos && colon + 2 <= line.size())
                return line.substr(colon + 2);
        }
    }
    return "unknown CPU";
}

std::string compiler() {
#if defined(__clang__)
    return "clang " __clang_version__;
#elif defined(__GNUC__)
    return "gcc " __VERSION__;
#else
    return "unknown compiler";
#endif
}

} // namespace

std::string DescribeMachine() {
    return cpuModel() + " (" + std::to_string(std::thread::hardware_concurrency()) + " cores), " +
           compiler() + ", nelkaconv's " + nelkaconv::PathName(nelkaconv::RunningPath()) + " path";
}

} // namespace bench
