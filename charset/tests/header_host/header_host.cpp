// nelkaconv.h and nelkaconv_c.h as a host's translation unit takes them, every
// class used the way hosts use it: on the stack, copied, assigned, converting
// through the base's virtual member; the transcoder from C++ and from C. Compiled with every
// warning an error, never run; it includes nothing else, as a host without a C runtime's headers
// must be able to.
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

// The transcoder is plain data: the host's compiler copies and assigns it.
int transcodeCopies(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize) {
    CharsetTranscoder transcoder(EncodingEucJp, EncodingUtf16LE, NelkaJisX0212);
    CharsetTranscoder copy(transcoder);
    copy = transcoder;
    int written = 0;
    NelkaProblems problems;
    copy.GetProblems(&problems);
    return copy.Convert(src, srcLen, dst, dstSize, &written) + copy.Finish(dst, dstSize, &written) +
           static_cast<int>(problems.malformed) + FindEncoding(EncodingName(EncodingUtf8));
}

int transcodeFromC(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize) {
    nelka_transcoder transcoder;
    nelka_problems problems;
    nelka_detection detection;
    int written = 0;
    nelka_transcoder_init(&transcoder, NELKA_ENCODING_EUC_JP, NELKA_ENCODING_UTF16,
                          NELKA_UNMAPPABLE_QUESTION);
    nelka_transcoder copy = transcoder;
    nelka_transcoder_problems(&copy, &problems);
    nelka_detect_encoding(src, srcLen, 1, &detection);
    return nelka_transcoder_convert(&copy, src, srcLen, dst, dstSize, &written) +
           static_cast<int>(problems.first_malformed) + detection.line_ends;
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
           GetCharset("euc-jp") + DetectCharset(src, srcLen) +
           transcodeCopies(src, srcLen, dst, dstSize) + transcodeFromC(src, srcLen, dst, dstSize);
}
