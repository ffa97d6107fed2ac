/*
 * Turns the command line into a Parsed, which holds the options for one action or the text of an
 * error. ParseOptions walks the switches with getopt_long, noting settings and a few flags, then
 * takes the remaining words as inputs, and last picks the action and checks that the settings fit
 * together. Those checks wait for the whole line, so switches may come in any order, and of a
 * repeated setting the last value wins. A bad switch or value ends the parse at once. The scan
 * runs on getopt's global variables, so two parses must not overlap.
 */
#include "options.h"

#include "charset_arguments.h"
#include "output_charset.h"

#include <cstring>
#include <getopt.h>

namespace tool {

namespace {

// Long options without a short form.
enum : int {
    // Starts above any unsigned char value, so a long option cannot be taken for a letter.
    OptDetect = 256,
    OptHankaku,
    OptEol,
    OptInPlace,
    OptAcceptReplacements,
    OptVersion,
    OptBom,
    OptGuess,
    OptOmitInvalid,
};

// A long option with a short form returns its letter, so both run the same case in ParseOptions;
// --overwrite is likewise --in-place. getopt_long also accepts an unambiguous beginning of a name,
// so adding a name can make a beginning that worked ambiguous.
constexpr option LongOptions[] = {
    {"from", required_argument, nullptr, 'f'},
    {"to", required_argument, nullptr, 't'},
    {"output", required_argument, nullptr, 'o'},
    {"list", no_argument, nullptr, 'l'},
    {"help", no_argument, nullptr, 'h'},
    {"detect", no_argument, nullptr, OptDetect},
    {"hankaku", no_argument, nullptr, OptHankaku},
    {"eol", required_argument, nullptr, OptEol},
    {"in-place", no_argument, nullptr, OptInPlace},
    {"overwrite", no_argument, nullptr, OptInPlace},
    {"accept-replacements", no_argument, nullptr, OptAcceptReplacements},
    {"version", no_argument, nullptr, OptVersion},
    {"bom", no_argument, nullptr, OptBom},
    {"guess", no_argument, nullptr, OptGuess},
    {"omit-invalid", no_argument, nullptr, OptOmitInvalid},
    {nullptr, 0, nullptr, 0},
};
// The leading ':' has getopt report a missing argument as ':' and print nothing.
// After our own, nkf's that mean nothing else here: w s e j, W S E J, L, x.
constexpr char ShortOptions[] = ":f:t:o:lhwsejWSEJL:x";

// nkf's charset switches: lower case for the output, upper case for the input.
struct NkfCharset {
    char output, input;
    NelkaEncoding encoding;
};
constexpr NkfCharset NkfCharsets[] = {
    {'w', 'W', EncodingUtf8},
    {'s', 'S', EncodingShiftJis},
    {'e', 'E', EncodingEucJp},
    {'j', 'J', EncodingIso2022jp},
};

// nkf's -Lu, -Lw, -Lm.
std::optional<LineEnd> nkfLineEnd(const char *name) {
    if (std::strcmp(name, "u") == 0)
        return LineEnd::Lf;
    if (std::strcmp(name, "w") == 0)
        return LineEnd::CrLf;
    if (std::strcmp(name, "m") == 0)
        return LineEnd::Cr;
    return std::nullopt;
}

std::string unknownCharset(const char *name) {
    return std::string("unknown charset '") + name + "'; known: " + CharsetNames() +
           " (--list shows their aliases)";
}

struct NamedLineEnd {
    const char *name;
    LineEnd lineEnd;
};
constexpr NamedLineEnd LineEndNames[] = {
    {"lf", LineEnd::Lf}, {"crlf", LineEnd::CrLf}, {"cr", LineEnd::Cr}, {"keep", LineEnd::Keep}};

// In any letter case, as charset names.
std::optional<LineEnd> lineEndNamed(const char *name) {
    for (const auto &named : LineEndNames)
        if (EqualsIgnoringAsciiCase(name, named.name))
            return named.lineEnd;
    return std::nullopt;
}

// The option getopt stopped at, as the user wrote it.
std::string offending(int argc, char **argv) {
    const int at = optind - 1;
    // A long option without its argument also leaves its value in optopt, 258 for --eol, which is
    // no letter; such a word is known by its "--" and quoted from argv. An unknown long option
    // leaves optopt 0.
    if (optopt != 0 && (at <= 0 || at >= argc || std::strncmp(argv[at], "--", 2) != 0))
        return std::string("-") + static_cast<char>(optopt);
    return at > 0 && at < argc ? argv[at] : "?";
}

} // namespace

Parsed ParseOptions(int argc, char **argv) {
    Parsed parsed;
    Options &o = parsed.options;
    bool conversionOption = false, detect = false, inPlace = false, list = false, toGiven = false;
    // getopt's own messages are turned off, as errors go into parsed.error, and its global index
    // is set back so that the scan starts at the first argument.
    opterr = 0;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, ShortOptions, LongOptions, nullptr)) != -1;) {
        switch (c) {
        case 'h':
            // Returns at once: nothing after --help is looked at, but a bad option before it has
            // already ended the parse with an error.
            o.action = Options::Action::Help;
            return parsed;
        case OptVersion:
            o.action = Options::Action::Version;
            return parsed;
        case 'l':
            list = true;
            break;
        case OptGuess:
            // --guess is --detect with more to say, so the two together count as one action below.
            o.guess = true;
            [[fallthrough]];
        case OptDetect:
            detect = true;
            break;
        case OptInPlace:
            inPlace = true;
            break;
        case OptAcceptReplacements:
            o.acceptReplacements = true;
            break;
        case OptOmitInvalid:
            o.omitInvalid = true;
            conversionOption = true;
            break;
        case OptBom:
            o.byteOrderMark = true;
            conversionOption = true;
            break;
        case OptHankaku:
            o.halfWidthKana = {true, true};
            conversionOption = true;
            break;
        case 'x':
            // Leaves widenedOnInput as it is, so --hankaku keeps its full effect whether it comes
            // before or after -x.
            o.halfWidthKana.keptOnOutput = true;
            conversionOption = true;
            break;
        case 'L':
            if (const auto lineEnd = nkfLineEnd(optarg)) {
                o.lineEnd = *lineEnd;
            } else {
                parsed.error = std::string("unknown line end '-L") + optarg +
                               "'; known: -Lu (lf), -Lw (crlf), -Lm (cr)";
                return parsed;
            }
            conversionOption = true;
            break;
        case 'w':
        case 's':
        case 'e':
        case 'j':
        case 'W':
        case 'S':
        case 'E':
        case 'J':
            // No letter stands in both columns, so each switch sets one side: -s the output, -S
            // the input, and -Sw reads Shift_JIS and writes UTF-8.
            for (const NkfCharset &nkf : NkfCharsets) {
                if (c == nkf.output) {
                    o.to = nkf.encoding;
                    toGiven = true;
                } else if (c == nkf.input) {
                    o.from = nkf.encoding;
                }
            }
            conversionOption = true;
            break;
        case OptEol:
            if (const auto lineEnd = lineEndNamed(optarg)) {
                o.lineEnd = *lineEnd;
            } else {
                parsed.error =
                    std::string("unknown line end '") + optarg + "'; known: lf, crlf, cr, keep";
                return parsed;
            }
            conversionOption = true;
            break;
        case 'o':
            o.output = optarg;
            conversionOption = true;
            break;
        case 'f':
        case 't':
            conversionOption = true;
            if (c == 'f' && EqualsIgnoringAsciiCase(optarg, "auto")) {
                // No value means that the charset is detected; this also undoes an earlier -f or
                // nkf input switch.
                o.from.reset();
            } else if (const auto charset = EncodingNamed(optarg)) {
                if (c == 'f') {
                    o.from = *charset;
                } else {
                    o.to = *charset;
                    toGiven = true;
                }
            } else {
                parsed.error = unknownCharset(optarg);
                return parsed;
            }
            break;
        case ':':
            parsed.error = "option " + offending(argc, argv) + " needs an argument";
            return parsed;
        default:
            parsed.error = "unknown option '" + offending(argc, argv) + "'";
            return parsed;
        }
    }
    for (int i = optind; i < argc; ++i)
        o.inputs.emplace_back(argv[i]);
    // Waits until the whole line is read, as the default depends on -o and --in-place, which may
    // come after the other switches. A charset from -t or an nkf output switch is kept.
    if (!toGiven)
        o.to = DefaultOutputCharset(o.output || inPlace ? OutputPlace::File
                                                        : OutputPlace::StandardOutput);

    // Each flag counts as 1 however often its option was given: --list --list passes, --list
    // --guess does not.
    if (list + detect + inPlace > 1) {
        parsed.error = "--list, --detect (--guess) and --in-place exclude one another";
    } else if (list) {
        o.action = Options::Action::List;
        if (conversionOption || !o.inputs.empty())
            parsed.error = "--list takes no other options and no files";
    } else if (detect) {
        o.action = Options::Action::Detect;
        if (conversionOption)
            parsed.error = std::string(o.guess ? "--guess" : "--detect") +
                           " takes no -f, -t, -o, --eol, --bom, --hankaku, --omit-invalid or nkf's "
                           "charset, line end and -x switches";
    } else if (inPlace) {
        o.action = Options::Action::InPlace;
        // Having no FILE is an error here and does not mean standard input, which has no file to
        // replace.
        if (o.output)
            parsed.error = "--in-place writes each FILE itself and takes no -o";
        else if (o.inputs.empty())
            parsed.error = "--in-place needs at least one FILE";
        else
            for (const std::string &input : o.inputs)
                if (input == "-")
                    parsed.error = "--in-place cannot convert standard input into itself";
    }
    // This check and the next yield to an error found above, so the earlier message is the one
    // kept.
    if (o.acceptReplacements && o.action != Options::Action::InPlace && parsed.error.empty())
        parsed.error = "--accept-replacements goes with --in-place";
    // Compared after the default is filled in, so --bom without a chosen output charset passes
    // only when the default is UTF-8.
    if (o.byteOrderMark && o.to != EncodingUtf8 && parsed.error.empty())
        parsed.error = "--bom goes with -t utf-8";
    return parsed;
}

} // namespace tool
