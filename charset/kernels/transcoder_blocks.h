// Block code for one pair of CharsetTranscoder's decoder and encoder: the
// common characters of a text converted many at a time, where the unit loop
// would take each through a decoder's Fast and an encoder's Fast.
//
// A pair with block code specializes PairBlocks with Has true and a Take:
//
//   static BlocksTaken Take(const Decoder &, const Encoder &,
//                           unsigned char &inMode, EncoderState out,
//                           const unsigned char *p, int n,
//                           unsigned char *o, int room);
//
// Take converts whole units from p on, stopping before the first it does not
// take, and returns the input bytes it took and the bytes it wrote. It takes
// only what the unit loop would write as the same bytes with no problem:
// never a malformed unit, a character without a form, or anything while the
// encoder holds a half-width katakana; and it leaves inMode and out.mode as
// the unit loop would after the same units (ISO-2022-JP's escapes). It reads
// only the n bytes at p and writes only the room bytes at o, scratch and all.
// Taking nothing is always right: the unit loop then takes one unit or a few
// and asks again. Each Take chooses its form by the vector path
// (kernels/dispatch.h), and every form gives the same bytes.
#ifndef NELKACONV_KERNELS_TRANSCODER_BLOCKS_H
#define NELKACONV_KERNELS_TRANSCODER_BLOCKS_H

#include "encodings/unicode_encoders.h"

namespace nelkaconv {

struct BlocksTaken {
    int consumed;
    int written;
};

template <class Decoder, class Encoder> struct PairBlocks { static constexpr bool Has = false; };

} // namespace nelkaconv

#endif
