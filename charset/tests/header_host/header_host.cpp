// nelkaconv.h and nelkaconv_c.h as a host's translation unit takes them, every
// class used the way hosts use it: on the stack, copied, assigned, converting
// through the base's virtual member. Compiled with every warning an error,
// never run; it includes nothing else, as a host without a C runtime's
// headers must be able to.
#include "nelkaconv.h"
#include "nelkaconv_c.h"

int nelkaconvHeaderHost(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);

namespace {

template <class Stream>
int convertCopies(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                  NelkaCharset charset) {
    Stream stream;
    stream.EnableHankakuKana(true);
    Stream copy(stream);
    copy = stream;
    CharsetStream &base = copy;
    int written = 0;
    return base.Convert(src, srcLen, dst, dstSize, charset) +
           copy.Convert(src, srcLen, dst, dstSize, charset, &written) + written;
}

} // namespace

int nelkaconvHeaderHost(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize) {
    nelka_stream_out cOut;
    nelka_stream_out_init(&cOut);
    return convertCopies<CharsetStreamOut>(src, srcLen, dst, dstSize, CharsetEucJp) +
           convertCopies<CharsetStreamIn>(src, srcLen, dst, dstSize, CharsetIso2022jp) +
           convertCopies<CharsetStreamUtf8Out>(src, srcLen, dst, dstSize, CharsetUtf8) +
           convertCopies<CharsetStreamUtf8In>(src, srcLen, dst, dstSize, CharsetUtf8) +
           nelka_stream_out_convert(&cOut, src, srcLen, dst, dstSize, NELKA_CHARSET_EUC_JP, 0) +
           GetCharset("euc-jp") + DetectCharset(src, srcLen);
}
