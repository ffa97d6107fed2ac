// Saved inputs of corpus/ that each stand for a fault, replayed through the
// fuzz driver as a test of their own, so that a failure names what broke.
// A finding of ./dev fuzz (a file in build/fuzz/findings/) is kept the same
// way: moved into corpus/stream_<direction>/ under a name that says what it
// broke, and given a case here. A case that fails aborts with the promise
// it broke.
#include "stream_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

template <class Stream> void replay(const std::string &name) {
    std::ifstream in(std::string(NELKA_FUZZ_CORPUS) + "/" + name, std::ios::binary);
    ASSERT_TRUE(in) << "no saved input " << name;
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fuzz::drive<Stream>(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

// No fuzz run has found a fault yet; the first case is one the state
// comparison is there for. A lead byte and a stray second byte (93 11) go
// to EUC-JP in one run, which must leave the pair's JIS second byte in the
// state as the steps do: a run that drops its bookkeeping (lastCell) fails
// here.
TEST(FuzzFindings, EucRunKeepsSecondByte) {
    replay<CharsetStreamOut>("stream_out/euc-run-keeps-second-byte");
}

// Chains of units that are replaced when the next byte breaks them: lead
// bytes without a pair (85 85 85 ...) and starts of UTF-8 sequences that the
// next start breaks (E3 C2 E3 C2 ...). A converter that wrote the
// replacement and took the breaking byte without a test would write the
// whole chain past the output-space bound.
TEST(FuzzFindings, UnpairedLeadBytesWaitForATest) {
    replay<CharsetStreamUtf8Out>("stream_utf8_out/unpaired-leads-wait-for-a-test");
}

TEST(FuzzFindings, BrokenUtf8StartsWaitForATest) {
    replay<CharsetStreamUtf8In>("stream_utf8_in/broken-starts-wait-for-a-test");
}

} // namespace
