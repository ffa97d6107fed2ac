/*
 * Finds an errno value for a failed read or write. On Windows StreamError first rules out a dead
 * handle and a directory, then keeps a telling errno, and only for a vague one asks ErrnoOf about
 * the last Windows error. Elsewhere errno already says enough.
 */
#include "errors.h"

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#endif

namespace tool {

#if defined(_WIN32)

int ErrnoOf(unsigned long windowsError) {
    switch (windowsError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    default:
        return EIO;
    }
}

int StreamError(FILE *file, int error) {
    // Taken before the calls below, which may set the last error themselves.
    const DWORD windowsError = GetLastError();
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE)
        return EBADF;
    FILE_BASIC_INFO information;
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &information, sizeof information) &&
        (information.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return EISDIR;
    if (error != EINVAL && error != 0)
        return error;
    // Wine fails a write to a pipe whose reader goes away during it with
    // no Windows error at all (measured with Wine 8, writes over 64 KiB).
    if (windowsError == ERROR_SUCCESS && GetFileType(handle) == FILE_TYPE_PIPE)
        return EPIPE;
    const int mapped = ErrnoOf(windowsError);
    // EIO from ErrnoOf also stands for an unlisted Windows error, so a nonzero errno is preferred
    // to it: EINVAL with ERROR_BROKEN_PIPE gives EPIPE, while EINVAL with an unlisted error stays
    // EINVAL.
    return mapped != EIO || error == 0 ? mapped : error;
}

#else

int StreamError(FILE *, int error) {
    // Zero would read as no error at all.
    return error != 0 ? error : EIO;
}

#endif

} // namespace tool
