// quordakit.dll loaded afresh for each case, so that each case starts with
// the module's state as a host process first sees it.
#pragma once

#include "records.h"
#include "stand_in_engine.h"

namespace quordakit_tests {

// What a lastError word holds before a call that must not touch it.
inline constexpr uint32_t kSentinel = 0x5E5E5E5E;

// Every export, without its Quorda_ prefix.
#define QUORDAKIT_EXPORTS(X)                                                                       \
    X(Open)                                                                                        \
    X(Close)                                                                                       \
    X(GetVersion)                                                                                  \
    X(GetLastErrorCode)                                                                            \
    X(RegisterMessage)                                                                             \
    X(SetGuideState)                                                                               \
    X(SetShiftGuideState)                                                                          \
    X(SetLauncherState)                                                                            \
    X(ChangeListViewStateDefaultItemNumber)                                                        \
    X(EnableModalDlgEmulation)                                                                     \
    X(EnableCancelButtonEvent)                                                                     \
    X(SetListViewState)                                                                            \
    X(SetShiftListViewState)

// The exports, looked up by name.
struct QuordakitExports {
// For Open this expands to decltype(&::Quorda_Open) Open, so each pointer takes its type, calling
// convention included, from the declaration in quordakit.h.
#define QUORDA_EXPORT_POINTER(name) decltype(&::Quorda_##name) name = nullptr;
    QUORDAKIT_EXPORTS(QUORDA_EXPORT_POINTER)
#undef QUORDA_EXPORT_POINTER
};

class QuordakitTest : public StandInEngineTest {
  protected:
    void SetUp() override {
        StandInEngineTest::SetUp();
        module_ = LoadLibraryA("quordakit.dll");
        ASSERT_NE(module_, nullptr);
// The step through void (*)() keeps GCC and Clang from warning about a cast between unlike
// function types. The assertion names the missing export and leaves SetUp at the first one.
#define QUORDA_LOOK_UP(name)                                                                       \
    api.name = reinterpret_cast<decltype(api.name)>(                                               \
        reinterpret_cast<void (*)()>(GetProcAddress(module_, "Quorda_" #name)));                   \
    ASSERT_NE(api.name, nullptr) << "Quorda_" #name;
        QUORDAKIT_EXPORTS(QUORDA_LOOK_UP)
#undef QUORDA_LOOK_UP
    }

    // The library goes before the base class looks for engines still loaded, so that check sees
    // what remains after the library's own unloading.
    void TearDown() override {
        unloadQuordakit();
        StandInEngineTest::TearDown();
    }

    // May be called by a case before TearDown: module_ is then null and the second call returns at
    // once. The pointers in api are not reset and dangle from here on.
    void unloadQuordakit() {
        if (module_ == nullptr)
            return;
        FreeLibrary(module_);
        module_ = nullptr;
        // FreeLibrary only drops one reference. A null handle here shows that the count reached
        // zero, without which the next case would meet this one's module state.
        EXPECT_EQ(GetModuleHandleA("quordakit.dll"), nullptr);
    }

    // Reads through the handle, so it must be one that is neither null nor already closed.
    static EngineClient *clientOf(QuordaHandle *handle) {
        return handle->client;
    }

    QuordakitExports api;

  private:
    HMODULE module_ = nullptr;
};

} // namespace quordakit_tests
