// Cases of the list-view exports: quordakit.dll loaded afresh with the
// stand-in engine, and the stand-in list-view server registered beside it.
#pragma once

#include "quordakit_library.h"
#include "stand_in_server.h"

#include <cstring>

namespace quordakit_tests {

// The largest item count whose array of 40-byte items is an object of at
// most PTRDIFF_MAX bytes, the most a 32-bit program can size.
inline constexpr int32_t kLargestSizableCount = 53687091;
// The smallest whose array's size no longer fits in 32 bits at all.
inline constexpr int32_t kFirstWrappingCount = 107374183;

class ListViewTest : public QuordakitTest {
  protected:
    void SetUp() override {
        QuordakitTest::SetUp();
        registerListViewServer();
    }
    void TearDown() override {
        removeListViewServer();
        QuordakitTest::TearDown();
    }

    // A handle on an engine of this version, with the sentinel in lastError.
    QuordaHandle *openEngine(uint32_t version) {
        setEngineVersion(version);
        QuordaHandle *handle = api.Open(0);
        EXPECT_NE(handle, nullptr);
        if (handle != nullptr)
            clientOf(handle)->lastError = kSentinel;
        return handle;
    }
};

// A caller's list, copied byte for byte, to show afterwards that a call left
// it as it was.
class CallerData {
  public:
    CallerData(const char *title, const ListItemRecord *items, std::size_t count)
        : title_(title), items_(items), count_(count), snapshot_(take()) {}
    bool unchanged() const { return take() == snapshot_; }

  private:
    std::vector<std::string> take() const {
        std::vector<std::string> parts;
        if (title_ != nullptr)
            parts.emplace_back(title_);
        parts.emplace_back(reinterpret_cast<const char *>(items_), count_ * sizeof *items_);
        for (std::size_t i = 0; i < count_; ++i)
            if (items_[i].itemText != nullptr)
                parts.emplace_back(items_[i].itemText);
        return parts;
    }

    const char *title_;
    const ListItemRecord *items_;
    std::size_t count_;
    std::vector<std::string> snapshot_;
};

} // namespace quordakit_tests
