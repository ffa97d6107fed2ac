// Quorda_Open when the handle cannot be allocated after the engine client
// opened: the client is closed again and the open undone as a failed one.
#include "quordakit.h"
#include "stand_in_engine.h"

#include <new>

namespace {

bool failHandleAllocation = false;

} // namespace

// quordakit allocates its handles, and nothing else, with the non-throwing
// form: replacing it here (linked before the runtime's) lets the test refuse.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    if (failHandleAllocation)
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace quordakit_tests {
namespace {

using HandleAllocation = StandInEngineTest;

TEST_F(HandleAllocation, FailureClosesTheClientAndUndoesTheOpen) {
    failHandleAllocation = true;
    EXPECT_EQ(Quorda_Open(0), nullptr);
    failHandleAllocation = false;
    EXPECT_FALSE(engineLoaded());
    const auto lines = journal();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "client 1: TqCloseQuorda() = 1");

    // The count went back to 0: the next open loads the engine afresh and
    // its close releases it.
    QuordaHandle *handle = Quorda_Open(0);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(engineLoaded());
    EXPECT_EQ(Quorda_Close(handle), 1);
    EXPECT_FALSE(engineLoaded());
    EXPECT_EQ(journal().back(), "client 1: TqCloseQuorda() = 1") << "a fresh engine";
}

} // namespace
} // namespace quordakit_tests
