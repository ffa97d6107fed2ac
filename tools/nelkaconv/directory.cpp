#include "directory.h"

#include "errors.h"
#include "file_names.h"
#include "temporary_names.h"

#include <cerrno>
#include <chrono>
#include <random>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace tool {

namespace {

// Names already taken are passed over: a stale temporary of a process that
// had the same number, or a run that made one at the same moment.
constexpr int NameAttempts = 100;

std::uint32_t uniqueNumber() {
    static std::minstd_rand random(static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return static_cast<std::uint32_t>(random());
}

} // namespace

#if defined(_WIN32)

namespace {

// A replace that another process holds up (a virus scanner, an indexer, a
// second run onto the same file in the middle of its own) is tried again
// until this much time has passed.
constexpr DWORD ReplaceWaitMilliseconds = 3000;
constexpr DWORD LongestPauseMilliseconds = 100;
// A run waits its turn behind others onto the same file, each of which
// holds it for at most the time above: as long as a few of them take.
constexpr DWORD TurnWaitMilliseconds = 10 * ReplaceWaitMilliseconds;

bool heldUp(DWORD error) {
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:              // the old file is being deleted
    case ERROR_UNABLE_TO_REMOVE_REPLACED:  // the old file is open without FILE_SHARE_DELETE
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT: // the same, as Wine says it
    case ERROR_FILE_NOT_FOUND:             // the old file went in between: moved instead
    case ERROR_ALREADY_EXISTS:             // a file came in between: replaced instead
        return true;
    default:
        return false;
    }
}

// Runs of the command onto one file take turns to replace it, so that
// their ReplaceFileW calls do not hold one another up (and so leave Wine's
// files behind, below); one that waits too long goes on all the same.
class Turn {
  public:
    explicit Turn(std::wstring name) {
        // A mutex's name holds no backslash, and tells letter cases apart
        // where file names do not.
        for (wchar_t &c : name)
            c = c == L'\\' ? L'/' : c;
        CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
        name = L"Local\\nelkaconv-replace-" + name.substr(0, MAX_PATH - 32);
        mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
        const DWORD waited =
            mutex_ == nullptr ? WAIT_FAILED : WaitForSingleObject(mutex_, TurnWaitMilliseconds);
        owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~Turn() {
        if (owned_)
            ReleaseMutex(mutex_);
        if (mutex_ != nullptr)
            CloseHandle(mutex_);
    }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

  private:
    HANDLE mutex_;
    bool owned_;
};

// Whether another process holds `name` open without sharing it for
// deletion, which keeps ReplaceFileW from moving it aside: waited for
// before the call, since Wine's ReplaceFileW leaves a file "rf*.tmp"
// behind each time it fails so.
DWORD replaceable(const std::wstring &name) {
    const HANDLE file =
        CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
    CloseHandle(file);
    return ERROR_SUCCESS;
}

bool processGone(std::uint32_t id) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

} // namespace

std::unique_ptr<Directory> Directory::Open(const std::string &path) {
    const std::wstring name = Wide(path.empty() ? std::string(".") : path);
    // Shared for deletion, so that the directory may still be renamed.
    const HANDLE handle = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return nullptr;
    }
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(handle);
        errno = ENOTDIR;
        return nullptr;
    }
    std::wstring full(MAX_PATH, L'\0');
    const DWORD length =
        GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    full.resize(length < full.size() ? length : 0);
    return std::unique_ptr<Directory>(new Directory(handle, full.empty() ? name : full));
}

Directory::~Directory() {
    CloseHandle(handle_);
}

std::wstring Directory::pathOf(const std::string &name) const {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle_, path.data(), static_cast<DWORD>(path.size()),
                                             FILE_NAME_NORMALIZED);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle_, path.data(), static_cast<DWORD>(path.size()),
                                           FILE_NAME_NORMALIZED);
    }
    path.resize(length < path.size() ? length : 0);
    if (path.empty())
        path = path_;
    if (path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    return path + Wide(name);
}

Directory::Entry Directory::Find(const std::string &name) const {
    Entry found;
    const std::wstring path = pathOf(name);
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return found;
    found.exists = true;
    // A device such as NUL, or what Wine maps a Unix device to, is a
    // character file.
    // Asked of the handle, not the name: a run onto the same file may have
    // the name away for a moment (Wine's ReplaceFileW moves the old file
    // aside before it moves the new one in).
    FILE_BASIC_INFO information;
    found.regular =
        GetFileType(file) == FILE_TYPE_DISK &&
        GetFileInformationByHandleEx(file, FileBasicInfo, &information, sizeof information) &&
        (information.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(file);
    return found;
}

FILE *Directory::CreateTemporary(const std::string &target, const Entry &,
                                 std::string &temporary) const {
    std::string base = target;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        temporary = TemporaryName(base, GetCurrentProcessId(), uniqueNumber());
        // Shared for deletion, so that an interrupt may remove it while open.
        const HANDLE file = CreateFileW(pathOf(temporary).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILENAME_EXCED_RANGE && !base.empty()) {
                base.clear();
                continue;
            }
            if (error == ERROR_FILE_EXISTS)
                continue;
            errno = ErrnoOf(error);
            return nullptr;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
        FILE *stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
        if (stream == nullptr) {
            fd < 0 ? CloseHandle(file) : _close(fd);
            Remove(temporary.c_str());
            errno = EIO;
        }
        return stream;
    }
    errno = EEXIST;
    return nullptr;
}

bool Directory::Replace(const std::string &temporary, const std::string &target) const {
    const std::wstring from = pathOf(temporary), to = pathOf(target);
    const Turn turn(to);
    DWORD waited = 0, pause = 1, error = 0;
    for (;;) {
        // ReplaceFileW keeps what the old file has besides its data: its
        // attributes, security descriptor, alternate data streams, creation
        // time and short name; MoveFileExW only where there is none.
        const bool exists = GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES;
        error = exists ? replaceable(to) : ERROR_SUCCESS;
        if (error == ERROR_SUCCESS &&
            (exists ? ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                    : MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)))
            return true;
        if (error == ERROR_SUCCESS)
            error = GetLastError();
        if (!heldUp(error) || waited >= ReplaceWaitMilliseconds)
            break;
        Sleep(pause);
        waited += pause;
        pause = pause * 2 < LongestPauseMilliseconds ? pause * 2 : LongestPauseMilliseconds;
    }
    errno = ErrnoOf(error);
    return false;
}

void Directory::Remove(const char *name) const {
    DeleteFileW(pathOf(name).c_str());
}

void Directory::RemoveStale(const std::string &target) const {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(pathOf(TemporaryPrefix(target) + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = Utf8(entry.cFileName);
        const auto owner = TemporaryOwner(name, target);
        if (owner && !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && processGone(*owner))
            DeleteFileW(pathOf(name).c_str());
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

#else

namespace {

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool processGone(std::uint32_t id) {
    return kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

} // namespace

std::unique_ptr<Directory> Directory::Open(const std::string &path) {
#if defined(O_PATH)
    constexpr int Access = O_PATH; // needs no permission to read the directory
#else
    constexpr int Access = O_RDONLY;
#endif
    const int descriptor =
        open(path.empty() ? "." : path.c_str(), Access | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    return std::unique_ptr<Directory>(new Directory(descriptor));
}

Directory::~Directory() {
    close(descriptor_);
}

Directory::Entry Directory::Find(const std::string &name) const {
    Entry found;
    found.exists = fstatat(descriptor_, name.c_str(), &found.status, 0) == 0;
    found.regular = found.exists && S_ISREG(found.status.st_mode);
    return found;
}

FILE *Directory::CreateTemporary(const std::string &target, const Entry &found,
                                 std::string &temporary) const {
    std::string base = target;
    int fd = -1;
    for (int attempt = 0; attempt < NameAttempts && fd < 0; ++attempt) {
        temporary = TemporaryName(base, static_cast<std::uint32_t>(getpid()), uniqueNumber());
        fd = openat(descriptor_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == ENAMETOOLONG && !base.empty())
            base.clear();
        else if (fd < 0 && errno != EEXIST)
            return nullptr;
    }
    if (fd < 0)
        return nullptr;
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
        const int error = errno;
        close(fd);
        Remove(temporary.c_str());
        errno = error;
    }
    return stream;
}

bool Directory::Replace(const std::string &temporary, const std::string &target) const {
    return renameat(descriptor_, temporary.c_str(), descriptor_, target.c_str()) == 0;
}

void Directory::Remove(const char *name) const {
    unlinkat(descriptor_, name, 0);
}

void Directory::RemoveStale(const std::string &target) const {
    const int listing = openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listing < 0 ? nullptr : fdopendir(listing);
    if (entries == nullptr) {
        if (listing >= 0)
            close(listing);
        return;
    }
    while (const dirent *entry = readdir(entries)) {
        const auto owner = TemporaryOwner(entry->d_name, target);
        struct stat status;
        if (owner && processGone(*owner) &&
            fstatat(descriptor_, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            unlinkat(descriptor_, entry->d_name, 0);
    }
    closedir(entries);
}

#endif

} // namespace tool
