// Charset detection from the bytes alone.
//
// The evidence is where the two 8-bit encodings differ. Shift_JIS first bytes
// 0x81-0x9F occur in EUC-JP only as SS2 (0x8E) and SS3 (0x8F); SS2 is excluded,
// SS3 is not, so EUC-JP with a JIS X 0212 kanji counts as Shift_JIS. Second
// bytes 0x40-0x7E and 0x80-0xA0 never follow a first byte in EUC-JP, whose
// second bytes lie in 0xA1-0xFE. Only whether something was seen counts, never
// how often.
#include "nelkaconv.h"

NelkaCharset DetectCharset(const unsigned char *src, int srcLen) {
    bool escapeSeen = false;
    bool eightBitSeen = false;
    bool sjisEvidence = false;
    bool pending = false; // a first byte waits for its second byte

    for (int i = 0; i < srcLen; ++i) {
        const unsigned char b = src[i];
        if (b == 0x1B) {
            escapeSeen = true;
            pending = false;
        } else if (pending) {
            // Whatever follows a first byte ends the pair; it never opens one.
            if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xA0))
                sjisEvidence = true;
            pending = false;
        } else if (b >= 0x80) {
            eightBitSeen = true;
            if (b >= 0x81 && b <= 0x9F && b != 0x8E)
                sjisEvidence = true;
            pending = true;
        }
    }

    if (escapeSeen)
        return CharsetIso2022jp;
    if (!eightBitSeen)
        return CharsetUndetermined;
    return sjisEvidence ? CharsetShiftJis : CharsetEucJp;
}
