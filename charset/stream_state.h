// Names for the four state bytes a converter object carries from one call to
// the next. The layout is fixed by the exported class; these only name it.
#ifndef NELKACONV_STREAM_STATE_H
#define NELKACONV_STREAM_STATE_H

namespace nelkaconv {

using StreamState = unsigned char[4];

enum StateByte : int {
    // 0 when nothing is pending. Otherwise, on output a Shift_JIS lead byte;
    // on EUC-JP input SS2 (0x8E) or a first byte with its high bit cleared
    // (so never 0x8E); on ISO-2022-JP input ESC (inside an escape sequence)
    // or the first byte of a JIS X 0208 pair (never ESC).
    PendingByte = 0,
    // With PendingByte, the pair that the JIS arithmetic rewrites in place;
    // inside an ISO-2022-JP escape sequence, its intermediate byte (0 while
    // only ESC has been read).
    SecondByte = 1,
    SpareByte = 2, // carries nothing; copied with the rest
    // The ISO-2022-JP input mode (a JisMode). Nothing else touches it.
    InputModeByte = 3,
};

// The ISO-2022-JP shift modes, numbered alike in both directions.
enum JisMode : unsigned char {
    JisModeAscii = 0, // ASCII, or JIS X 0201 Roman read as ASCII
    JisModeKana = 1,  // JIS X 0201 katakana
    JisModeKanji = 2, // JIS X 0208
};

} // namespace nelkaconv

#endif
