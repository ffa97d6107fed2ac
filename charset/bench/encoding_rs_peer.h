// encoding_rs, the third conversion peer of CharsetTranscoder's rows: its
// decoders and encoders in one whole conversion (encoding_rs_peer/src/lib.rs).
#ifndef NELKACONV_BENCH_ENCODING_RS_PEER_H
#define NELKACONV_BENCH_ENCODING_RS_PEER_H

#include <cstddef>

extern "C" std::size_t encoding_rs_peer_convert(int from, int to, const unsigned char *src,
                                                std::size_t srcLen, unsigned char *dst,
                                                std::size_t dstLen);

#endif
