// The directory of an output file, held open while the command writes there,
// so that its temporary is made, put in place and removed in that directory
// even when the directory is renamed meanwhile: relative to its descriptor
// (openat, renameat, unlinkat) on POSIX, and on Windows at the path the
// handle has at each step.
#ifndef NELKACONV_TOOL_DIRECTORY_H
#define NELKACONV_TOOL_DIRECTORY_H

#include <cstdio>
#include <memory>
#include <string>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace tool {

class Directory {
  public:
    // `path` names the directory ("" the current one); null with errno set.
    static std::unique_ptr<Directory> Open(const std::string &path);
    ~Directory();
    Directory(const Directory &) = delete;
    Directory &operator=(const Directory &) = delete;

    struct Entry {
        bool exists = false;
        bool regular = false;
#if !defined(_WIN32)
        struct stat status = {};
#endif
    };
    // What `name` is, through symbolic links.
    Entry Find(const std::string &name) const;

    // A new temporary file for replacing `target` (an entry found as
    // `found`), open for writing, its name in `temporary`; null with errno
    // set. On POSIX it has the permission bits of the file it replaces, and
    // its owner and group where the process may set them.
    FILE *CreateTemporary(const std::string &target, const Entry &found,
                          std::string &temporary) const;

    // Puts the temporary in the place of `target`; false with errno set,
    // and then both are as they were.
    bool Replace(const std::string &temporary, const std::string &target) const;

    // Removes `name`; safe in a signal handler on POSIX.
    void Remove(const char *name) const;

    // Removes the temporaries for `target` that runs whose process is gone
    // left behind.
    void RemoveStale(const std::string &target) const;

  private:
#if defined(_WIN32)
    explicit Directory(void *handle, std::wstring path) : handle_(handle), path_(std::move(path)) {}
    // The full name of `name` in the directory, wherever it is now.
    std::wstring pathOf(const std::string &name) const;

    void *handle_;
    std::wstring path_; // as opened, should the handle not tell where it is
#else
    explicit Directory(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
#endif
};

} // namespace tool

#endif
