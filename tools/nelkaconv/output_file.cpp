#include "output_file.h"

#include "interrupts.h"

#include <cerrno>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tool {

namespace {

// The directory part of a file name, with its separator; empty for the
// current directory.
std::string directoryOf(const std::string &name) {
#if defined(_WIN32)
    const std::size_t end = name.find_last_of("/\\:");
#else
    const std::size_t end = name.find_last_of('/');
#endif
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

std::string baseOf(const std::string &name) {
    return name.substr(directoryOf(name).size());
}

struct Existing {
    bool exists = false;
    bool regular = false;
#if !defined(_WIN32)
    struct stat status = {};
#endif
};

#if defined(_WIN32)

int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

std::string followLinks(const std::string &name) {
    return name;
}

Existing existing(const std::string &name) {
    Existing found;
    const HANDLE file =
        CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return found;
    found.exists = true;
    // A device such as NUL, or what Wine maps a Unix device to, is a
    // character file.
    found.regular = GetFileType(file) == FILE_TYPE_DISK &&
                    (GetFileAttributesA(name.c_str()) & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(file);
    return found;
}

// A new file of that name, open so that an interrupt may delete it while
// it is open; null with errno set when it cannot be made, or exists.
FILE *createNew(const std::string &name, const Existing &) {
    const HANDLE file =
        CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS ? EEXIST : errnoOf(error);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    FILE *stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (stream == nullptr) {
        fd < 0 ? CloseHandle(file) : _close(fd);
        DeleteFileA(name.c_str());
        errno = EIO;
    }
    return stream;
}

// Makes a name for the temporary and creates it.
FILE *createTemporary(const std::string &target, const Existing &found, std::string &temporary) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directoryOf(target) + "." + baseOf(target) + ".nelkaconv-" +
                    std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
        if (FILE *stream = createNew(temporary, found))
            return stream;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

bool syncToDisk(FILE *stream) {
    return _commit(_fileno(stream)) == 0;
}

bool replace(const std::string &temporary, const std::string &target) {
    if (MoveFileExA(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = errnoOf(GetLastError());
    return false;
}

void removeFile(const std::string &name) {
    DeleteFileA(name.c_str());
}

#else

// The file a chain of symbolic links ends at, which need not exist yet.
std::string followLinks(std::string name) {
    for (int depth = 0; depth < 40; ++depth) {
        std::vector<char> target(4096);
        const ssize_t length = readlink(name.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return name; // not a link (or a name that is then refused)
        std::string next(target.data(), static_cast<std::size_t>(length));
        name = next.front() == '/' ? next : directoryOf(name) + next;
    }
    return name;
}

Existing existing(const std::string &name) {
    Existing found;
    found.exists = stat(name.c_str(), &found.status) == 0;
    found.regular = found.exists && S_ISREG(found.status.st_mode);
    return found;
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

FILE *createTemporary(const std::string &target, const Existing &found, std::string &temporary) {
    std::string pattern = directoryOf(target) + "." + baseOf(target) + ".nelkaconv-XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0 && errno == ENAMETOOLONG) {
        pattern = directoryOf(target) + ".nelkaconv-XXXXXX";
        fd = mkstemp(pattern.data());
    }
    if (fd < 0)
        return nullptr;
    temporary = pattern;
    if (found.exists) {
        // Owner first: a change of owner clears the set-user-ID bits.
        [[maybe_unused]] const bool owned =
            fchown(fd, found.status.st_uid, found.status.st_gid) == 0 ||
            fchown(fd, static_cast<uid_t>(-1), found.status.st_gid) == 0;
        fchmod(fd, found.status.st_mode & 07777);
    } else {
        fchmod(fd, 0666 & ~currentUmask());
    }
    FILE *stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        close(fd);
        unlink(temporary.c_str());
    }
    return stream;
}

bool syncToDisk(FILE *stream) {
    return fsync(fileno(stream)) == 0;
}

bool replace(const std::string &temporary, const std::string &target) {
    return rename(temporary.c_str(), target.c_str()) == 0;
}

void removeFile(const std::string &name) {
    unlink(name.c_str());
}

#endif

} // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string &name, int &error,
                                               std::string &failed) {
    const std::string target = followLinks(name);
    const Existing found = existing(target);
    if (found.exists && !found.regular) {
        FILE *stream = std::fopen(target.c_str(), "wb");
        if (stream == nullptr) {
            error = errno;
            failed = name;
            return nullptr;
        }
        const std::string note = name + " is incomplete";
        interrupts::Expect(nullptr, note.c_str());
        return std::unique_ptr<OutputFile>(new OutputFile(stream, target, ""));
    }
    // Held off so that an interrupt cannot come between the temporary's
    // making and its name being known.
    interrupts::Hold hold;
    std::string temporary;
    FILE *stream = createTemporary(target, found, temporary);
    if (stream == nullptr) {
        error = errno;
        const std::string directory = directoryOf(target);
        failed = "creating a file in " + (directory.empty() ? std::string(".") : directory);
        return nullptr;
    }
    const std::string note = name + " is left as it was";
    interrupts::Expect(temporary.c_str(), note.c_str());
    return std::unique_ptr<OutputFile>(new OutputFile(stream, target, temporary));
}

OutputFile::OutputFile(FILE *stream, std::string target, std::string temporary)
    : stream_(stream), target_(std::move(target)), temporary_(std::move(temporary)) {}

OutputFile::~OutputFile() {
    if (committed_)
        return;
    interrupts::Hold hold;
    if (stream_ != nullptr)
        std::fclose(stream_);
    if (!temporary_.empty())
        removeFile(temporary_);
    interrupts::Expect(nullptr, nullptr);
}

bool OutputFile::Commit(int &error) {
    // fclose's own result is not enough: a C runtime may report success for
    // a close whose last flush failed.
    errno = 0;
    bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    if (ok && !temporary_.empty())
        ok = syncToDisk(stream_);
    error = ok ? 0 : (errno != 0 ? errno : EIO);
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (ok && !closed) {
        ok = false;
        error = errno != 0 ? errno : EIO;
    }
    if (!ok)
        return false; // the destructor removes the temporary
    interrupts::Hold hold;
    if (!temporary_.empty() && !replace(temporary_, target_)) {
        error = errno;
        return false;
    }
    committed_ = true;
    interrupts::Expect(nullptr, nullptr);
    return true;
}

} // namespace tool
