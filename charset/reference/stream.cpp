// The Shift_JIS pass-through, step by step.
#include "encodings/sjis.h"
#include "output_space.h"
#include "reference/reference.h"

namespace nelkaconv::reference {

// Tested before every character; a lead byte takes its second byte along, so
// a character is never split at the stop.
Converted ShiftJis2ShiftJis(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    int i = 0;
    while (i < srcLen && !out.Full()) {
        if (IsLeadByte(src[i]) && i + 1 < srcLen) {
            out.Put(src[i], src[i + 1]);
            i += 2;
        } else {
            out.Put(src[i++]); // a lead byte that ends the input goes alone
        }
    }
    return {i, out.Finish()};
}

} // namespace nelkaconv::reference
