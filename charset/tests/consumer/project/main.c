/* A C host that uses the installed library. */
#include <nelkaconv_c.h>

#include <stdio.h>
#include <string.h>

int main(void) {
    static const unsigned char sjis[] = {0x93, 0xFA, 0x96, 0x7B};
    static const unsigned char euc[] = {0xC6, 0xFC, 0xCB, 0xDC};
    /* Both conversions write into this one buffer, so the first result has to be compared before
       the second call overwrites it. */
    unsigned char dst[NELKA_OUTPUT_BUFFER_SIZE(SJIS2EUC, sizeof sjis)];
    /* U+4E02, from JIS X 0212, in EUC-JP and in UTF-16LE. */
    static const unsigned char x0212[] = {0x8F, 0xB0, 0xA1}, utf16[] = {0x02, 0x4E};
    nelka_stream_out stream;
    nelka_transcoder transcoder;
    int written = 0, ok;
    nelka_stream_out_init(&stream);
    /* The return value must equal the input length and written the output length. Since && works
       left to right, written is read only after the call, and dst, which starts uninitialised, is
       compared only once the length matches. */
    ok = nelka_stream_out_convert(&stream, sjis, sizeof sjis, dst, (int)sizeof dst,
                                  NELKA_CHARSET_EUC_JP, &written) == (int)sizeof sjis &&
         written == (int)sizeof euc && memcmp(dst, euc, sizeof euc) == 0;
    /* A failed first check skips all of this, leaving the transcoder uninitialised and unused. */
    ok = ok &&
         nelka_transcoder_init(&transcoder, NELKA_ENCODING_EUC_JP, NELKA_ENCODING_UTF16LE, 0) &&
         nelka_transcoder_convert(&transcoder, x0212, sizeof x0212, dst, (int)sizeof dst,
                                  &written) == (int)sizeof x0212 &&
         written == (int)sizeof utf16 && memcmp(dst, utf16, sizeof utf16) == 0;
    puts(ok ? "c consumer: ok" : "c consumer: wrong answers");
    return ok ? 0 : 1;
}
