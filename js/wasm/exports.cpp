// The library as a WebAssembly module's plain exports. JavaScript owns every
// byte of memory past __heap_base: it places the objects and buffers and
// passes their addresses, so nothing here allocates, as the library does not.
// A transcoder is plain data, so JavaScript may keep a copy of one between
// calls and place it anywhere.
#include "nelkaconv.h"

#include <cstddef>
#include <new>

#define NK_EXPORT(name) extern "C" __attribute__((export_name(#name), visibility("default")))

// The layouts JavaScript reads through its typed-array views.
static_assert(sizeof(CharsetTranscoder) == 56 && alignof(CharsetTranscoder) == 8);
static_assert(sizeof(NelkaProblems) == 24 && offsetof(NelkaProblems, unmappable) == 4 &&
              offsetof(NelkaProblems, firstMalformed) == 8 &&
              offsetof(NelkaProblems, firstUnmappable) == 16);
static_assert(sizeof(NelkaDetection) == 16 && offsetof(NelkaDetection, ascii) == 4 &&
              offsetof(NelkaDetection, bomLength) == 8 && offsetof(NelkaDetection, lineEnds) == 12);

NK_EXPORT(nk_transcoder_size) int nkTranscoderSize() {
    return sizeof(CharsetTranscoder);
}

NK_EXPORT(nk_transcoder_init) int nkTranscoderInit(void *at, int from, int to, int options) {
    const auto *transcoder = new (at) CharsetTranscoder(static_cast<NelkaEncoding>(from),
                                                        static_cast<NelkaEncoding>(to), options);
    return transcoder->IsValid() ? 1 : 0;
}

NK_EXPORT(nk_convert)
int nkConvert(CharsetTranscoder *transcoder, const unsigned char *src, int srcLen,
              unsigned char *dst, int dstSize, int *written) {
    return transcoder->Convert(src, srcLen, dst, dstSize, written);
}

NK_EXPORT(nk_finish)
int nkFinish(CharsetTranscoder *transcoder, unsigned char *dst, int dstSize, int *written) {
    return transcoder->Finish(dst, dstSize, written) ? 1 : 0;
}

NK_EXPORT(nk_pending) int nkPending(const CharsetTranscoder *transcoder) {
    return transcoder->PendingInputBytes();
}

NK_EXPORT(nk_stopped) int nkStopped(const CharsetTranscoder *transcoder) {
    return transcoder->Stopped() ? 1 : 0;
}

NK_EXPORT(nk_problems) void nkProblems(const CharsetTranscoder *transcoder, NelkaProblems *out) {
    transcoder->GetProblems(out);
}

NK_EXPORT(nk_find_encoding) int nkFindEncoding(const char *name) {
    return FindEncoding(name);
}

NK_EXPORT(nk_encoding_name) const char *nkEncodingName(int encoding) {
    return EncodingName(static_cast<NelkaEncoding>(encoding));
}

NK_EXPORT(nk_detect)
void nkDetect(const unsigned char *src, int srcLen, int last, NelkaDetection *detection) {
    DetectEncoding(src, srcLen, last != 0, detection);
}
