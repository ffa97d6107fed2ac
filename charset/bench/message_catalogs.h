// Reads GNU gettext message catalogs (.mo files): the benchmark's source of
// real Japanese text, from the translations Debian packages install.
#ifndef NELKACONV_BENCH_MESSAGE_CATALOGS_H
#define NELKACONV_BENCH_MESSAGE_CATALOGS_H

#include <string>
#include <vector>

namespace bench {

struct Message {
    std::string original;    // the msgid, usually English
    std::string translation; // the msgstr (its first plural form), UTF-8
};

// Every translated message of every .mo file in folder, in file-name order so
// that the text is the same from run to run.
std::vector<Message> ReadCatalogs(const std::string &folder);

} // namespace bench

#endif
