// EUC-JP: JIS X 0208 with the high bit of both bytes set, and JIS X 0201
// katakana as single shift 2 followed by the Shift_JIS byte.
#ifndef NELKACONV_ENCODINGS_EUC_JP_H
#define NELKACONV_ENCODINGS_EUC_JP_H

namespace nelkaconv {

constexpr unsigned char SingleShift2 = 0x8E;

} // namespace nelkaconv

#endif
