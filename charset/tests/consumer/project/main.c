/* A C host that uses the installed library. */
#include <nelkaconv_c.h>

#include <stdio.h>
#include <string.h>

int main(void) {
    static const unsigned char sjis[] = {0x93, 0xFA, 0x96, 0x7B};
    static const unsigned char euc[] = {0xC6, 0xFC, 0xCB, 0xDC};
    unsigned char dst[NELKA_OUTPUT_BUFFER_SIZE(SJIS2EUC, sizeof sjis)];
    nelka_stream_out stream;
    int written = 0, ok;
    nelka_stream_out_init(&stream);
    ok = nelka_stream_out_convert(&stream, sjis, sizeof sjis, dst, (int)sizeof dst,
                                  NELKA_CHARSET_EUC_JP, &written) == (int)sizeof sjis &&
         written == (int)sizeof euc && memcmp(dst, euc, sizeof euc) == 0;
    puts(ok ? "c consumer: ok" : "c consumer: wrong answers");
    return ok ? 0 : 1;
}
