/*
 * Converts names between UTF-8 and UTF-16 and opens files by UTF-8 name. On Windows OpenFile
 * widens both the name and the mode for the C runtime; elsewhere the bytes go to fopen as they
 * are.
 */
#include "file_names.h"

#include <cerrno>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tool {

#if defined(_WIN32)

std::wstring Wide(const std::string &utf8) {
    // MultiByteToWideChar fails for a length of 0, so empty text never reaches it.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // The first call only measures, the second fills. The length is passed, so no terminator is
    // counted: the 3 bytes of one kana become a string of size 1.
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8(const std::wstring &wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                        nullptr, nullptr);
    return utf8;
}

std::string Utf8(const wchar_t *wide) {
    return Utf8(std::wstring(wide));
}

FILE *OpenFile(const std::string &name, const char *mode) {
    FILE *file = _wfopen(Wide(name).c_str(), Wide(mode).c_str());
    // The C runtime says EACCES for a directory, as for a file it may not open.
    if (file == nullptr && errno == EACCES) {
        const DWORD attributes = GetFileAttributesW(Wide(name).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
    }
    return file;
}

#else

FILE *OpenFile(const std::string &name, const char *mode) {
    return std::fopen(name.c_str(), mode);
}

#endif

} // namespace tool
