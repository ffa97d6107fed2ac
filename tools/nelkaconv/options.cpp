#include "options.h"

#include <cstring>

namespace tool {

namespace {

struct NamedCharset {
    const char *name;
    NelkaCharset charset;
};
constexpr NamedCharset Known[] = {
    {"shift_jis", CharsetShiftJis},
    {"euc-jp", CharsetEucJp},
    {"iso-2022-jp", CharsetIso2022jp},
};

bool equalsIgnoringAsciiCase(const char *a, const char *b) {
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

// Not GetCharset: it answers every unknown name with ISO-2022-JP, and a typo
// must not silently pick a conversion.
std::optional<NelkaCharset> charsetNamed(const char *name) {
    for (const auto &known : Known)
        if (equalsIgnoringAsciiCase(name, known.name))
            return known.charset;
    return std::nullopt;
}

std::string unknownCharset(const char *name) {
    return std::string("unknown charset '") + name + "'; known: shift_jis, euc-jp, iso-2022-jp";
}

} // namespace

const char *CharsetName(NelkaCharset charset) {
    for (const auto &known : Known)
        if (known.charset == charset)
            return known.name;
    return charset == CharsetUndetermined ? "undetermined" : "?";
}

const char *UsageText() {
    return "usage: nelkaconv [-f FROM] [-t TO] [--hankaku] [-o OUT] [FILE...]\n"
           "       nelkaconv --detect [FILE...]\n"
           "       nelkaconv --help | --version\n"
           "\n"
           "Converts Japanese text between Shift_JIS, EUC-JP and ISO-2022-JP.\n"
           "\n"
           "  -f FROM      charset of the input: shift_jis, euc-jp, iso-2022-jp, or auto\n"
           "               (the default): detected from the first 64 KiB of each input,\n"
           "               and further on while all of it is 7-bit without escapes\n"
           "  -t TO        charset of the output: shift_jis (the default), euc-jp,\n"
           "               iso-2022-jp. Charset names ignore letter case.\n"
           "  --hankaku    half-width katakana: ISO-2022-JP output keeps them half-width\n"
           "               (ESC ( I) instead of widening them; ISO-2022-JP input has them\n"
           "               widened instead of kept. EUC-JP keeps them half-width always.\n"
           "  -o OUT       write to OUT instead of standard output\n"
           "  --detect     print each input's name and its detected charset\n"
           "  FILE         an input; none or '-' reads standard input. Each file is a\n"
           "               text of its own.\n"
           "\n"
           "Exit status: 0 success; 1 a file could not be read or written, or an input\n"
           "ended inside a character (the bytes dropped are counted on stderr);\n"
           "2 a usage error (an unknown option or charset name).\n";
}

Parsed ParseOptions(int argc, char **argv) {
    Parsed parsed;
    Options &o = parsed.options;
    bool conversionOption = false;
    bool detect = false;
    bool endOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (endOfOptions || arg[0] != '-' || std::strcmp(arg, "-") == 0) {
            o.inputs.emplace_back(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            endOfOptions = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            o.action = Options::Action::Help;
            return parsed;
        } else if (std::strcmp(arg, "--version") == 0) {
            o.action = Options::Action::Version;
            return parsed;
        } else if (std::strcmp(arg, "--detect") == 0) {
            detect = true;
        } else if (std::strcmp(arg, "--hankaku") == 0) {
            o.hankakuKana = true;
            conversionOption = true;
        } else if (std::strcmp(arg, "-f") == 0 || std::strcmp(arg, "-t") == 0 ||
                   std::strcmp(arg, "-o") == 0) {
            if (i + 1 >= argc) {
                parsed.error = std::string("option ") + arg + " needs an argument";
                return parsed;
            }
            const char *value = argv[++i];
            conversionOption = true;
            if (arg[1] == 'o') {
                o.output = value;
            } else if (arg[1] == 'f' && equalsIgnoringAsciiCase(value, "auto")) {
                o.from.reset();
            } else if (const auto charset = charsetNamed(value)) {
                if (arg[1] == 'f')
                    o.from = *charset;
                else
                    o.to = *charset;
            } else {
                parsed.error = unknownCharset(value);
                return parsed;
            }
        } else {
            parsed.error = std::string("unknown option '") + arg + "'";
            return parsed;
        }
    }
    if (detect) {
        if (conversionOption) {
            parsed.error = "--detect takes no -f, -t, -o or --hankaku";
            return parsed;
        }
        o.action = Options::Action::Detect;
    }
    return parsed;
}

} // namespace tool
