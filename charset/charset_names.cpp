// Charset names, spelled as in the MIME charset registry.
#include "nelkaconv.h"

#include <string_view>

namespace {

// ASCII folding only, never the C library's tolower: under a Turkish locale
// tolower('I') is the dotless i, and "ISO-2022-JP" would stop matching.
constexpr unsigned char foldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// True when name begins with literal, letter case aside.
bool startsWithFolded(const char *name, std::string_view literal) {
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (name[i] == '\0' || foldAscii(static_cast<unsigned char>(name[i])) !=
                                   foldAscii(static_cast<unsigned char>(literal[i])))
            return false;
    }
    return true;
}

bool equalsFolded(const char *name, std::string_view literal) {
    return startsWithFolded(name, literal) && name[literal.size()] == '\0';
}

} // namespace

NelkaCharset GetCharset(const char *name) {
    if (name == nullptr || equalsFolded(name, "iso-2022-jp"))
        return CharsetIso2022jp;
    if (equalsFolded(name, "euc-jp"))
        return CharsetEucJp;
    if (equalsFolded(name, "Shift_JIS"))
        return CharsetShiftJis;
    if (startsWithFolded(name, "iso-8859"))
        return CharsetIso8859;
    if (equalsFolded(name, "us-ascii"))
        return CharsetUsAscii;
    return CharsetIso2022jp;
}
