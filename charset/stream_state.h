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
    // The ISO-2022-JP input mode (a JisMode, encodings/iso2022jp.h).
    // Nothing else touches it.
    InputModeByte = 3,
};

// The UTF-8 input's state bytes: the start of a sequence that a piece's end
// cut, which is always the start of a well-formed one, and its length.
enum Utf8StateByte : int {
    HeldBytes = 0, // up to three bytes, from the lead byte on
    HeldCountByte = 3,
};

} // namespace nelkaconv

#endif
