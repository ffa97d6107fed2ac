// A host program that uses the installed library.
#include <nelkaconv.h>

#include <cstdio>

int main() {
    const unsigned char euc[] = {0xC6, 0xFC, 0xCB, 0xDC};
    // U+4E02, from JIS X 0212.
    const unsigned char x0212[] = {0x8F, 0xB0, 0xA1};
    unsigned char utf16[CharsetTranscoder::OutputReserve + 2];
    CharsetTranscoder transcoder(EncodingEucJp, EncodingUtf16LE, 0);
    int written = 0;
    // The operands run left to right, so written is tested only after Convert has returned 3 for
    // the three input bytes. The uninitialised utf16 is read only once written is 2; little-endian
    // order puts 02 before 4E.
    const bool ok = GetCharset("EUC-JP") == CharsetEucJp && DetectCharset(euc, 4) == CharsetEucJp &&
                    transcoder.Convert(x0212, 3, utf16, sizeof utf16, &written) == 3 &&
                    written == 2 && utf16[0] == 0x02 && utf16[1] == 0x4E;
    std::puts(ok ? "consumer: ok" : "consumer: wrong answers");
    return ok ? 0 : 1;
}
