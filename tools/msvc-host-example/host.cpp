// A host of nelkaconv.dll and quordakit.dll built with Microsoft's ABI: it
// converts a Shift_JIS text to UTF-8 with a converter on its stack, in a
// buffer sized by OutputBufferSize, then opens the dial and sets its guides.
// It writes through kernel32 alone (say.h), so the same source builds with a
// C runtime (MSVC or clang-cl on Windows) and without one (clang-cl on Linux,
// see clang-cl-i686.cmake).
#include "say.h"

#include <nelkaconv.h>
#include <quordakit.h>

namespace {

// "日本語ｶﾅ" in Shift_JIS: kanji and half-width katakana.
const unsigned char text[] = {0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA, 0xB6, 0xC5};
const int textLength = sizeof text;

int convert() {
    unsigned char utf8[OutputBufferSize(GrowthSjis2Utf8, textLength)];
    CharsetStreamUtf8Out out;
    int written = 0;
    const int consumed = out.Convert(text, textLength, utf8, sizeof utf8, CharsetUtf8, &written);
    SayBytes("nelkaconv: UTF-8", utf8, written);
    return consumed == textLength && out.ReplacementCount() == 0 ? 0 : 1;
}

void openDial() {
    QuordaHandle *dial = Quorda_Open(0);
    if (dial == 0) {
        // No engine installed, or it refused: nothing more can be read.
        Say("quordakit: no dial\n");
        return;
    }
    if (Quorda_SetGuideState(dial, "Ready", "Play", "Stop", "Menu") != 0)
        Say("quordakit: guides set\n");
    else
        SayNumber("quordakit: guides refused, error", Quorda_GetLastErrorCode(dial));
    Quorda_Close(dial);
}

} // namespace

extern "C" int HostMain() {
    const int status = convert();
    openDial();
    return status;
}
