// Charset detection, one byte per step: the plain form of the pass that
// ../detect.cpp makes, whose comment gives the reasons for the ranges.
#include "reference/reference.h"

namespace nelkaconv::reference {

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

} // namespace nelkaconv::reference
