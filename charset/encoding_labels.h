// Every name of every NelkaEncoding, with the convention it follows and the
// codec it is held to: FindEncoding reads them, and the command lists them.
//
// The names are the command's own and the WHATWG Encoding Standard's labels
// of the same encodings, with one exception: WHATWG's "utf-16" is UTF-16LE,
// while ours reads a byte order mark (EncodingUtf16).
#ifndef NELKACONV_ENCODING_LABELS_H
#define NELKACONV_ENCODING_LABELS_H

#include "nelkaconv.h"

namespace nelkaconv {

struct EncodingLabels {
    NelkaEncoding encoding;
    const char *convention; // which mapping, and the reference codec
    const char *names[9];   // the first is the encoding's own name; then aliases
};

inline constexpr EncodingLabels Labels[] = {
    {EncodingShiftJis,
     "code page 932 (Python cp932)",
     {"shift_jis", "sjis", "shift-jis", "cp932", "windows-31j", "ms_kanji", "ms932", "x-sjis",
      "csshiftjis"}},
    {EncodingEucJp,
     "code page 932's characters (glibc EUC-JP-MS)",
     {"euc-jp", "eucjp", "euc_jp", "euc-jp-ms", "eucjp-ms", "x-euc-jp", "cseucpkdfmtjapanese"}},
    {EncodingIso2022jp,
     "code page 932's characters (the pairs of glibc EUC-JP-MS)",
     {"iso-2022-jp", "jis", "iso2022jp", "csiso2022jp"}},
    {EncodingShiftJisJis, "the JIS standard (Python shift_jis)", {"shift_jis-jis"}},
    {EncodingEucJpJis, "the JIS standard (Python euc_jp)", {"euc-jp-jis"}},
    {EncodingIso2022jpJis, "the JIS standard (Python iso2022_jp)", {"iso-2022-jp-jis"}},
    {EncodingIso2022jp1,
     "the JIS standard, JIS X 0212 too (Python iso2022_jp_1)",
     {"iso-2022-jp-1"}},
    {EncodingUtf8,
     "Unicode (Python utf-8)",
     {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8"}},
    {EncodingUtf16LE,
     "Unicode (Python utf-16-le)",
     {"utf-16le", "ucs-2", "unicode", "csunicode", "iso-10646-ucs-2", "unicodefeff"}},
    {EncodingUtf16BE, "Unicode (Python utf-16-be)", {"utf-16be", "unicodefffe"}},
    {EncodingUtf16, "Unicode, by its byte order mark (Python utf-16)", {"utf-16"}},
};

} // namespace nelkaconv

#endif
