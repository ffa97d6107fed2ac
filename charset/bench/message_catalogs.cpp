#include "message_catalogs.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bench {

namespace {

// The .mo layout: a magic word that also gives the byte order, a revision,
// the number of messages, then the offsets of two tables of (length, offset)
// pairs, originals and translations.
constexpr std::uint32_t Magic = 0x950412DE;

std::uint32_t word(const std::string &file, std::size_t at, bool bigEndian) {
    if (at + 4 > file.size())
        return 0;
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) {
        const auto b =
            static_cast<unsigned char>(file[at + static_cast<std::size_t>(bigEndian ? i : 3 - i)]);
        w = (w << 8) | b;
    }
    return w;
}

// The string of entry i in the table at `table`, up to its first NUL (the
// first plural form); empty when the entry lies outside the file.
std::string entry(const std::string &file, std::uint32_t table, std::uint32_t i, bool bigEndian) {
    const std::size_t at = std::size_t{table} + 8 * std::size_t{i};
    const std::size_t length = word(file, at, bigEndian), offset = word(file, at + 4, bigEndian);
    if (offset > file.size() || length > file.size() - offset)
        return {};
    const std::string s = file.substr(offset, length);
    return s.substr(0, s.find('\0'));
}

} // namespace

std::vector<Message> ReadCatalogs(const std::string &folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto &e : std::filesystem::directory_iterator(folder, error))
        if (e.path().extension() == ".mo")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());

    std::vector<Message> messages;
    for (const auto &path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const bool bigEndian = word(file, 0, false) != Magic; // most are little-endian
        if (word(file, 0, bigEndian) != Magic)
            continue;
        const std::uint32_t count = word(file, 8, bigEndian);
        const std::uint32_t originals = word(file, 12, bigEndian),
                            translations = word(file, 16, bigEndian);
        for (std::uint32_t i = 0; i < count; ++i) {
            Message m{entry(file, originals, i, bigEndian),
                      entry(file, translations, i, bigEndian)};
            if (!m.original.empty() && !m.translation.empty()) // entry 0 is the catalog's header
                messages.push_back(std::move(m));
        }
    }
    return messages;
}

} // namespace bench
