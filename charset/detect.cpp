// Charset detection from the bytes alone.
//
// The evidence is where the two 8-bit encodings differ. Shift_JIS first bytes
// 0x81-0x9F occur in EUC-JP only as SS2 (0x8E) and SS3 (0x8F); SS2 is excluded,
// SS3 is not, so EUC-JP with a JIS X 0212 kanji counts as Shift_JIS. Second
// bytes 0x40-0x7E and 0x80-0xA0 never follow a first byte in EUC-JP, whose
// second bytes lie in 0xA1-0xFE. Only whether something was seen counts, never
// how often.
//
// The answer is that of one pass byte by byte, but the pass stops once nothing
// can change it: at an ESC, which outweighs everything, and after Shift_JIS
// evidence it only looks for an ESC. Blocks of ASCII and bytes from 0xA1 up
// are decided whole, carrying only whether a first byte is pending.
#include "encodings/iso2022jp.h"
#include "kernels/detect_blocks.h"
#include "kernels/plain_blocks.h"
#include "nelkaconv.h"

namespace {

using namespace nelkaconv;

NelkaCharset shiftJisUnlessEsc(const unsigned char *rest, int length) {
    return HoldsEsc(rest, length) ? CharsetIso2022jp : CharsetShiftJis;
}

} // namespace

NelkaCharset DetectCharset(const unsigned char *src, int srcLen) {
    bool eightBitSeen = false;
    bool pending = false; // a first byte waits for its second byte
    int byteByByteUntil = 0;

    int i = 0;
    while (i < srcLen) {
        if (i >= byteByByteUntil && srcLen - i >= BlockSize) {
            const unsigned char *block = src + i;
            if (const BlockBits bits = DetectionBitsOf(block); bits.steady) {
                if (bits.high == 0 && !pending) {
                    constexpr int Long = 4 * BlockSize;
                    i += BlockSize;
                    while (srcLen - i >= Long && AllAsciiWithoutEsc<Long>(src + i))
                        i += Long;
                    continue;
                }
                if (HoldsShiftJisEvidence(block, bits.high, pending))
                    return shiftJisUnlessEsc(block, srcLen - i);
                eightBitSeen = eightBitSeen || bits.high != 0;
                i += BlockSize;
                continue;
            }
            byteByByteUntil = i + BlockSize;
        }
        const unsigned char b = src[i++];
        bool evidence = false;
        if (b == Esc) {
            return CharsetIso2022jp;
        } else if (pending) {
            // Whatever follows a first byte ends the pair; it never opens one.
            evidence = IsAsciiSecondByte(b) || (b >= 0x80 && b <= 0xA0);
            pending = false;
        } else if (b >= 0x80) {
            eightBitSeen = true;
            evidence = b >= 0x81 && b <= 0x9F && b != 0x8E;
            pending = true;
        }
        if (evidence)
            return shiftJisUnlessEsc(src + i, srcLen - i);
    }
    return eightBitSeen ? CharsetEucJp : CharsetUndetermined;
}
