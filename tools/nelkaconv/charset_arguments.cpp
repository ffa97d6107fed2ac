/*
 * Turns encoding names into the library's values and back, and builds the lists of names for
 * output. Single lookups go to the library, while one table pairs three encodings with their
 * charsets and is searched from either side. Both lists walk the library's labels in their order,
 * and the first name of an entry stands for it.
 */
#include "charset_arguments.h"

#include "encoding_labels.h"

namespace tool {

namespace {

struct Legacy {
    NelkaEncoding encoding;
    NelkaCharset charset;
};
constexpr Legacy LegacyCharsets[] = {
    {EncodingShiftJis, CharsetShiftJis},
    {EncodingEucJp, CharsetEucJp},
    {EncodingIso2022jp, CharsetIso2022jp},
};

} // namespace

bool EqualsIgnoringAsciiCase(const char *a, const char *b) {
    for (;; ++a, ++b) {
        const auto fold = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (fold(*a) != fold(*b))
            return false;
        // The folded characters are equal here, so a zero in a means that b ends too; "ab" against
        // "ABC" has already failed, at zero against c.
        if (*a == '\0')
            return true;
    }
}

std::optional<NelkaEncoding> EncodingNamed(const char *name) {
    const NelkaEncoding encoding = FindEncoding(name);
    if (encoding == EncodingUnknown)
        return std::nullopt;
    return encoding;
}

const char *CharsetName(NelkaEncoding encoding) {
    if (encoding == EncodingUnknown)
        return "binary";
    const char *name = EncodingName(encoding);
    return name != nullptr ? name : "?";
}

const char *CharsetName(NelkaCharset charset) {
    for (const Legacy &legacy : LegacyCharsets)
        if (legacy.charset == charset)
            return CharsetName(legacy.encoding);
    return charset == CharsetUndetermined ? "undetermined" : "?";
}

std::optional<NelkaCharset> LegacyCharset(NelkaEncoding encoding) {
    for (const Legacy &legacy : LegacyCharsets)
        if (legacy.encoding == encoding)
            return legacy.charset;
    return std::nullopt;
}

std::string CharsetList() {
    std::string list;
    for (const auto &labels : nelkaconv::Labels) {
        std::string line = labels.names[0];
        // Pads the name to 16 characters so that the conventions line up; a longer name would be
        // cut.
        line.resize(16, ' ');
        line += labels.convention;
        // Goes before the first alias only: aliases x and y end the line as "; also x y", and an
        // entry without any gets neither.
        const char *separator = "; also ";
        for (const char *alias : labels.names)
            if (alias != nullptr && alias != labels.names[0]) {
                line += std::string(separator) + alias;
                separator = " ";
            }
        list += line + '\n';
    }
    return list;
}

std::string CharsetNames() {
    std::string names;
    for (const auto &labels : nelkaconv::Labels)
        names += std::string(names.empty() ? "" : ", ") + labels.names[0];
    return names;
}

} // namespace tool
