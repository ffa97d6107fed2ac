#include "sink.h"

#include "errors.h"
#include "report.h"

#include <cerrno>
#include <csignal>

namespace tool {

bool Sink::Write(std::span<const unsigned char> bytes) {
    if (failed_)
        return false;
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        Fail(StreamError(file_, errno));
    return !failed_;
}

bool Sink::Flush() {
    if (failed_)
        return false;
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_) != 0)
        Fail(StreamError(file_, errno));
    return !failed_;
}

void Sink::Fail(int error) {
#if defined(SIGPIPE)
    // The reader has gone (head, less): end quietly, as cat and iconv do,
    // by the signal the write was spared. No temporary is open here: a
    // pipe is always written directly.
    if (error == EPIPE) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
#endif
    if (!failed_)
        Complain("writing " + label_, error);
    failed_ = true;
}

} // namespace tool
