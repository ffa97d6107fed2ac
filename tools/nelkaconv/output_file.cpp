#include "output_file.h"

#include "file_names.h"
#include "interrupts.h"

#include <cerrno>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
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

#if defined(_WIN32)

// The file at the end of every reparse point (a symbolic link, a junction)
// on the way; the name itself for a file that does not exist yet.
std::string followLinks(const std::string &name) {
    const HANDLE file =
        CreateFileW(Wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return name;
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                             FILE_NAME_NORMALIZED);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                           FILE_NAME_NORMALIZED);
    }
    CloseHandle(file);
    if (length == 0 || length >= path.size())
        return name;
    path.resize(length);
    // \\?\C:\dir\file reads as C:\dir\file in messages.
    const std::wstring local = L"\\\\?\\";
    if (path.compare(0, local.size(), local) == 0 && path.size() > local.size() + 1 &&
        path[local.size() + 1] == L':')
        path.erase(0, local.size());
    return Utf8(path);
}

bool syncToDisk(FILE *stream) {
    return _commit(_fileno(stream)) == 0;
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

bool syncToDisk(FILE *stream) {
    return fsync(fileno(stream)) == 0;
}

#endif

} // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string &name, int &error,
                                               std::string &failed) {
    const std::string target = followLinks(name);
    const std::string directoryName = directoryOf(target);
    auto directory = Directory::Open(directoryName);
    if (directory == nullptr) {
        error = errno;
        failed = "creating a file in " + (directoryName.empty() ? std::string(".") : directoryName);
        return nullptr;
    }
    const std::string base = baseOf(target);
    const Directory::Entry found = directory->Find(base);
    if (found.exists && !found.regular) {
        FILE *stream = OpenFile(target, "wb");
        if (stream == nullptr) {
            error = errno;
            failed = name;
            return nullptr;
        }
        const std::string note = name + " is incomplete";
        interrupts::Expect(note.c_str());
        return std::unique_ptr<OutputFile>(new OutputFile(stream, nullptr, target, ""));
    }
    directory->RemoveStale(base);
    // Held off so that an interrupt cannot come between the temporary's
    // making and its name being known.
    interrupts::Hold hold;
    std::string temporary;
    FILE *stream = directory->CreateTemporary(base, found, temporary);
    if (stream == nullptr) {
        error = errno;
        failed = "creating a file in " + (directoryName.empty() ? std::string(".") : directoryName);
        return nullptr;
    }
    const std::string note = name + " is left as it was";
    interrupts::Expect(*directory, temporary.c_str(), note.c_str());
    return std::unique_ptr<OutputFile>(
        new OutputFile(stream, std::move(directory), base, std::move(temporary)));
}

OutputFile::OutputFile(FILE *stream, std::unique_ptr<Directory> directory, std::string target,
                       std::string temporary)
    : stream_(stream), directory_(std::move(directory)), target_(std::move(target)),
      temporary_(std::move(temporary)) {}

OutputFile::~OutputFile() {
    if (committed_)
        return;
    interrupts::Hold hold;
    if (stream_ != nullptr)
        std::fclose(stream_);
    if (directory_ != nullptr)
        directory_->Remove(temporary_.c_str());
    interrupts::Expect(nullptr);
}

bool OutputFile::Commit(int &error) {
    // fclose's own result is not enough: a C runtime may report success for
    // a close whose last flush failed.
    errno = 0;
    bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    if (ok && directory_ != nullptr)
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
    if (directory_ != nullptr && !directory_->Replace(temporary_, target_)) {
        error = errno;
        return false;
    }
    committed_ = true;
    interrupts::Expect(nullptr);
    return true;
}

} // namespace tool
