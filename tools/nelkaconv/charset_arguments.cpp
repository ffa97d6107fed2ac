#include "charset_arguments.h"

namespace tool {

namespace {

struct KnownCharset {
    NelkaCharset charset;
    const char *names[6]; // the first is the charset's own name; then aliases
};
constexpr KnownCharset Known[] = {
    {CharsetShiftJis, {"shift_jis", "sjis", "shift-jis", "cp932", "windows-31j", "ms_kanji"}},
    {CharsetEucJp, {"euc-jp", "eucjp", "euc_jp"}},
    {CharsetIso2022jp, {"iso-2022-jp", "jis", "iso2022jp"}},
    {CharsetUtf8, {"utf-8", "utf8"}},
};

} // namespace

bool EqualsIgnoringAsciiCase(const char *a, const char *b) {
    for (;; ++a, ++b) {
        const auto fold = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (fold(*a) != fold(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

std::optional<NelkaCharset> CharsetNamed(const char *name) {
    for (const auto &known : Known)
        for (const char *each : known.names)
            if (each != nullptr && EqualsIgnoringAsciiCase(name, each))
                return known.charset;
    return std::nullopt;
}

const char *CharsetName(NelkaCharset charset) {
    for (const auto &known : Known)
        if (known.charset == charset)
            return known.names[0];
    return charset == CharsetUndetermined ? "undetermined" : "?";
}

std::string CharsetList() {
    std::string list;
    for (const auto &known : Known) {
        list += known.names[0];
        for (const char *alias : known.names)
            if (alias != nullptr && alias != known.names[0])
                list += std::string(" ") + alias;
        list += '\n';
    }
    return list;
}

std::string CharsetNames() {
    std::string names;
    for (const auto &known : Known)
        names += std::string(names.empty() ? "" : ", ") + known.names[0];
    return names;
}

} // namespace tool
