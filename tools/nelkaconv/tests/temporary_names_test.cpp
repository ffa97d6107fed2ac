// The temporaries' names: a later run must tell its own kind, and whose
// they are, from any other name in the directory, and never take a user's
// file for one.
#include "temporary_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

TEST(TemporaryNames, NameTheirProcessForTheirTarget) {
    for (const std::uint32_t process : {0u, 7u, 4242u, UINT32_MAX})
        for (const std::uint32_t unique : {0u, 0xabcu, UINT32_MAX})
            for (const std::string target : {"out.txt", "テスト.txt", ".hidden", "a-1-b", ""}) {
                const std::string name = tool::TemporaryName(target, process, unique);
                EXPECT_EQ(tool::TemporaryOwner(name, target), process) << name;
                EXPECT_EQ(name.rfind(tool::TemporaryPrefix(target), 0), 0u) << name;
            }
}

struct Foreign {
    const char *name, *target;
};

class TemporaryNamesForeign : public testing::TestWithParam<Foreign> {};

TEST_P(TemporaryNamesForeign, AreNone) {
    EXPECT_EQ(tool::TemporaryOwner(GetParam().name, GetParam().target), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryNamesForeign,
    testing::Values(Foreign{"out.txt", "out.txt"},
                    Foreign{".out.txt.nelkaconv-12-0000abcd", "other.txt"}, // another target's
                    Foreign{".out.txt.nelkaconv-12-0000abcd", "out"},       // a longer target's
                    Foreign{".out.txt.nelkaconv--0000abcd", "out.txt"},     // no process
                    Foreign{".out.txt.nelkaconv-12-0000abc", "out.txt"},    // short
                    Foreign{".out.txt.nelkaconv-12-0000abcde", "out.txt"},  // long
                    Foreign{".out.txt.nelkaconv-12-0000ABCD", "out.txt"},   // not its digits
                    Foreign{".out.txt.nelkaconv-12-0000abcd.bak", "out.txt"},
                    Foreign{".out.txt.nelkaconv-12", "out.txt"},
                    Foreign{".out.txt.nelkaconv-4294967296-0000abcd", "out.txt"}, // too big
                    Foreign{".out.txt.nelkaconv-12345678901-0000abcd", "out.txt"},
                    Foreign{".out.txt.nelkaconv-12-0000abcd", ""}));

} // namespace
