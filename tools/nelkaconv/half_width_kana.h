// How half-width katakana cross ISO-2022-JP, as the library's hankaku flag
// decides it for each converter: --hankaku sets both, nkf's -x the first.
#ifndef NELKACONV_TOOL_HALF_WIDTH_KANA_H
#define NELKACONV_TOOL_HALF_WIDTH_KANA_H

namespace tool {

struct HalfWidthKana {
    bool keptOnOutput = false;   // ESC ( I in ISO-2022-JP output, else widened
    bool widenedOnInput = false; // from ISO-2022-JP input, else kept half-width
};

} // namespace tool

#endif
