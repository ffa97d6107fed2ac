// An output file that is written whole or not at all.
//
// The text goes to a new temporary file in the directory of the file the
// name leads to (through symbolic links, which stay as they are; on Windows
// through every reparse point), and the temporary replaces that file only
// once all of it is written and on disk. Until then the old file is
// untouched, whatever happens: a failed write, an interrupt (the temporary
// is removed), a kill (it is left behind, and the next run onto the same
// file removes it). So an output may also be one of the inputs. On POSIX
// the new file keeps the permission bits of the file it replaces, and its
// owner and group where the process may set them; a new one gets the usual
// 0666 less the umask. On Windows it keeps what ReplaceFileW keeps.
//
// A name that leads to something other than a regular file (a device, a
// pipe) cannot be renamed over: it is written directly, as standard output is.
#ifndef NELKACONV_TOOL_OUTPUT_FILE_H
#define NELKACONV_TOOL_OUTPUT_FILE_H

#include "directory.h"

#include <cstdio>
#include <memory>
#include <string>

namespace tool {

class OutputFile {
  public:
    // The file for `name`, or null with the errno value in `error` and the
    // file that failed in `failed`.
    static std::unique_ptr<OutputFile> Create(const std::string &name, int &error,
                                              std::string &failed);
    // Removes the temporary unless Commit succeeded.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    FILE *Stream() const { return stream_; }

    // Puts the text in place: true, or false with the errno value of the step
    // that failed, and then the temporary is gone and the old file as it was.
    bool Commit(int &error);

  private:
    OutputFile(FILE *stream, std::unique_ptr<Directory> directory, std::string target,
               std::string temporary);

    FILE *stream_;
    std::unique_ptr<Directory> directory_; // null when written directly
    std::string target_;                   // the file replaced, in directory_
    std::string temporary_;                // in directory_
    bool committed_ = false;
};

} // namespace tool

#endif
