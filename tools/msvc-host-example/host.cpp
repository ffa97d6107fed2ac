// A host of nelkaconv.dll and quordakit.dll built with Microsoft's ABI: it
// converts a Shift_JIS text to UTF-8 with a converter on its stack, in a
// buffer sized by OutputBufferSize, and EUC-JP with a JIS X 0212 character
// to UTF-16LE and back with a CharsetTranscoder on its stack, reading the
// problem counts; then it opens the dial and sets its guides.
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

// The transcoder's layout is shared by both Windows ABIs.
static_assert(sizeof(CharsetTranscoder) == 56, "CharsetTranscoder is 56 bytes");

// "丂あ" in EUC-JP: U+4E02 from JIS X 0212 (SS3 8F), then U+3042.
const unsigned char euc[] = {0x8F, 0xB0, 0xA1, 0xA4, 0xA2};
const int eucLength = sizeof euc;

// The whole text through one transcoder, Finish included; its output length,
// or -1 when something could not be converted.
int transcode(NelkaEncoding from, NelkaEncoding to, const unsigned char *src, int srcLen,
              unsigned char *dst, int dstSize) {
    CharsetTranscoder transcoder(from, to, 0);
    int written = 0;
    int finished = 0;
    const int consumed = transcoder.Convert(src, srcLen, dst, dstSize, &written);
    if (!transcoder.Finish(dst + written, dstSize - written, &finished))
        return -1;
    NelkaProblems problems;
    transcoder.GetProblems(&problems);
    SayNumber("  malformed", problems.malformed);
    SayNumber("  unmappable", problems.unmappable);
    return consumed == srcLen && problems.malformed == 0 && problems.unmappable == 0
               ? written + finished
               : -1;
}

int transcodeBothWays() {
    unsigned char utf16[64];
    unsigned char back[64];
    const int utf16Length =
        transcode(EncodingEucJp, EncodingUtf16LE, euc, eucLength, utf16, sizeof utf16);
    if (utf16Length < 0)
        return 1;
    SayBytes("nelkaconv: UTF-16LE", utf16, utf16Length);
    const int backLength =
        transcode(EncodingUtf16LE, EncodingEucJp, utf16, utf16Length, back, sizeof back);
    if (backLength < 0)
        return 1;
    SayBytes("nelkaconv: EUC-JP again", back, backLength);
    if (backLength != eucLength)
        return 1;
    for (int i = 0; i < eucLength; ++i)
        if (back[i] != euc[i])
            return 1;
    return 0;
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
    const int status = convert() | transcodeBothWays();
    openDial();
    return status;
}
