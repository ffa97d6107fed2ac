// The replacement count stops at its largest value rather than wrap to a
// small one, which would tell a host that a lossy text was nearly clean.
#include "converters.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ReplacementCount, StopsAtItsLargestValue) {
    unsigned int count = 0;
    nelkaconv::AddReplacements(count, 3);
    EXPECT_EQ(count, 3u);
    count = UINT_MAX - 1;
    nelkaconv::AddReplacements(count, 1);
    EXPECT_EQ(count, UINT_MAX);
    nelkaconv::AddReplacements(count, 1);
    EXPECT_EQ(count, UINT_MAX);
    count = UINT_MAX - 5;
    nelkaconv::AddReplacements(count, 1000);
    EXPECT_EQ(count, UINT_MAX);
}

} // namespace
