// The guide and mode exports through quordakit.dll: their version gates, the
// records and values the engine receives, and the lastError rules.
#include "engine_versions.h"
#include "quordakit_library.h"
#include "word_format.h"

#include <climits>
#include <cstring>
#include <functional>

namespace quordakit_tests {
namespace {

using GuideExports = QuordakitTest;

struct GatedExport {
    const char *name;
    uint32_t majorNeeded; // 0: any engine
    // The journal line of the engine call it makes, for client 1 and a
    // result of -29527.
    const char *engineCall;
    std::function<int32_t(const QuordakitExports &, QuordaHandle *)> call;
};

// The numeric arguments reappear in the expected journal lines as eight-digit hexadecimal words,
// such as 7 as 0x00000007, so changing an argument in a row means changing its engineCall too.
const GatedExport gatedExports[] = {
    {"SetGuideState", 0, "client 1: TqChangeStatusWindow(0x00010000, record) = -29527",
     [](auto &api, auto *h) { return api.SetGuideState(h, "s", "a", "b", "c"); }},
    {"SetShiftGuideState", 2, "client 1: TqChangeStatusWindowOnShift(0x00010000, record) = -29527",
     [](auto &api, auto *h) { return api.SetShiftGuideState(h, "s", "a", "b", "c"); }},
    {"SetLauncherState", 3, "client 1: TqMoveToLaunchState() = -29527",
     [](auto &api, auto *h) { return api.SetLauncherState(h); }},
    {"ChangeListViewStateDefaultItemNumber", 3,
     "client 1: TqChangeListViewDefaultItem(0x00000007) = -29527",
     [](auto &api, auto *h) { return api.ChangeListViewStateDefaultItemNumber(h, 7); }},
    {"EnableModalDlgEmulation", 3, "client 1: TqEnableModalDlgEmulation(0x00000001) = -29527",
     [](auto &api, auto *h) { return api.EnableModalDlgEmulation(h, 1); }},
    {"EnableCancelButtonEvent", 5, "client 1: TqEnableCancelButtonEvent(0x00000001) = -29527",
     [](auto &api, auto *h) { return api.EnableCancelButtonEvent(h, 1); }},
};

TEST_F(GuideExports, VersionGates) {
    // A result that is neither 0 nor 1 shows that the export returns the engine's own value; one
    // that turned it into plain success or failure would fail here.
    setOption("QUORDA_SIM_RESULT", "-29527");
    for (const auto &v : kEngineVersions) {
        setEngineVersion(v.word);
        QuordaHandle *handle = api.Open(0);
        ASSERT_NE(handle, nullptr);
        for (const auto &e : gatedExports) {
            SCOPED_TRACE(::testing::Message() << e.name << " on version " << hexWord(v.word));
            // The same client serves all rows, so a refusal code from the previous export would
            // still be in the word. Writing the sentinel afresh shows whether this call changed
            // it.
            clientOf(handle)->lastError = kSentinel;
            const std::size_t mark = journal().size();
            const int32_t result = e.call(api, handle);
            const auto calls = journalFrom(mark);
            // With version 0x0002FFFF the major part is 2: SetShiftGuideState, which needs 2, goes
            // through and SetLauncherState, which needs 3, is refused. The versions from
            // 0x80000000 on pass all the gates and would fail the test if a gate read the version
            // as a signed number.
            if (v.major >= e.majorNeeded) {
                EXPECT_EQ(result, -29527);
                ASSERT_FALSE(calls.empty());
                // Only the first line is compared, because the guide exports are followed by lines
                // for their record.
                EXPECT_EQ(calls[0], e.engineCall);
                EXPECT_EQ(clientOf(handle)->lastError, kSentinel);
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(calls, std::vector<std::string>{}) << "the engine was called";
                EXPECT_EQ(api.GetLastErrorCode(handle), QUORDA_ERR_ENGINE_VERSION);
            }
        }
        EXPECT_EQ(api.Close(handle), 1);
    }
}

// The 24 bytes of a guide record: the text pointers at 0, 8, 12 and 16, the
// rest zero.
Bytes guideRecordBytes(const char *statusText, const char *label1, const char *label2,
                       const char *label3) {
    // Six words of four bytes make the 24, and they hold the pointers themselves, not the texts. A
    // comparison with these bytes therefore passes only if the engine gets the very addresses the
    // caller gave. The layout needs four-byte pointers, as in a 32-bit process.
    Bytes bytes;
    addWord(bytes, reinterpret_cast<uintptr_t>(statusText));
    addWord(bytes, 0);
    addWord(bytes, reinterpret_cast<uintptr_t>(label1));
    addWord(bytes, reinterpret_cast<uintptr_t>(label2));
    addWord(bytes, reinterpret_cast<uintptr_t>(label3));
    addWord(bytes, 0);
    return bytes;
}

TEST_F(GuideExports, BothGuideExportsHandTheEngineTheSameRecord) {
    // The lowest major version that lets SetShiftGuideState through; SetGuideState has no gate.
    setEngineVersion(0x00020000);
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    static const char status[] = "Ready \"now\"", play[] = "Play", menu[] = "Men\x83\x86";
    const std::size_t mark = journal().size();
    EXPECT_EQ(api.SetGuideState(handle, status, play, nullptr, menu), 1);
    EXPECT_EQ(api.SetShiftGuideState(handle, status, play, nullptr, menu), 1);
    const auto lines = journalFrom(mark);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "client 1: TqChangeStatusWindow(0x00010000, record) = 1");
    // A text beyond ASCII adds the texts decoded from the process's code page.
    const std::string guide = R"("Ready \"now\"" [Play | (null) | Men\x83\x86])" +
                              journalCodePage() + R"("Ready \"now\"" [Play | (null) | Men)" +
                              journalDecoded("\x83\x86") + "]";
    EXPECT_EQ(lines[1], "client 1: status window (guide): " + guide);
    EXPECT_EQ(lines[3], "client 1: TqChangeStatusWindowOnShift(0x00010000, record) = 1");
    EXPECT_EQ(lines[4], "client 1: shifted status window (guide): " + guide);
    const auto expected = guideRecordBytes(status, play, nullptr, menu);
    EXPECT_EQ(journalBytes(lines[2]), expected);
    EXPECT_EQ(journalBytes(lines[5]), expected);
    EXPECT_EQ(api.Close(handle), 1);
}

TEST_F(GuideExports, NullTextsReachTheEngineAsNull) {
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    const std::size_t mark = journal().size();
    EXPECT_EQ(api.SetGuideState(handle, nullptr, nullptr, nullptr, nullptr), 1);
    const auto lines = journalFrom(mark);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "client 1: status window (guide): (null) [(null) | (null) | (null)]");
    // 24 zero bytes mean that no empty text was put in place of a null.
    EXPECT_EQ(journalBytes(lines[2]), Bytes(24, 0));
    EXPECT_EQ(api.Close(handle), 1);
}

TEST_F(GuideExports, ValuesReachTheEngineBitForBit) {
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    // Negative values appear as their two's complement words: -0x12345678 is 0xedcba988. With 2
    // and -1 in the table, an export that reduced its argument to 0 or 1 would fail.
    struct {
        int32_t value;
        const char *hex;
    } const values[] = {
        {0, "0x00000000"},          {1, "0x00000001"},           {2, "0x00000002"},
        {-1, "0xffffffff"},         {INT32_MIN, "0x80000000"},   {INT32_MAX, "0x7fffffff"},
        {0x12345678, "0x12345678"}, {-0x12345678, "0xedcba988"},
    };
    struct {
        const char *entryPoint;
        int32_t (*call)(const QuordakitExports &, QuordaHandle *, int32_t);
    } const valueExports[] = {
        {"TqChangeListViewDefaultItem",
         [](auto &exports, auto *h, int32_t v) {
             return exports.ChangeListViewStateDefaultItemNumber(h, v);
         }},
        {"TqEnableModalDlgEmulation",
         [](auto &exports, auto *h, int32_t v) { return exports.EnableModalDlgEmulation(h, v); }},
        {"TqEnableCancelButtonEvent",
         [](auto &exports, auto *h, int32_t v) { return exports.EnableCancelButtonEvent(h, v); }},
    };
    for (const auto &e : valueExports) {
        for (const auto &v : values) {
            const std::size_t mark = journal().size();
            EXPECT_EQ(e.call(api, handle, v.value), 1);
            EXPECT_EQ(journalFrom(mark),
                      std::vector<std::string>{std::string("client 1: ") + e.entryPoint + "(" +
                                               v.hex + ") = 1"});
        }
    }
    EXPECT_EQ(api.Close(handle), 1);
}

// quordakit never clears lastError: its refusal code stays until the engine
// or another refusal writes the word.
TEST_F(GuideExports, RefusalCodeOutlivesLaterSuccesses) {
    // Major version 3 divides the exports used here: EnableCancelButtonEvent needs 5 and is
    // refused, while EnableModalDlgEmulation needs 3 and reaches the engine.
    setEngineVersion(0x00030000);
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(api.EnableCancelButtonEvent(handle, 1), 0);
    EXPECT_EQ(api.GetLastErrorCode(handle), QUORDA_ERR_ENGINE_VERSION);
    EXPECT_EQ(api.SetGuideState(handle, "s", "a", "b", "c"), 1);
    EXPECT_EQ(api.EnableModalDlgEmulation(handle, 1), 1);
    EXPECT_EQ(api.GetLastErrorCode(handle), QUORDA_ERR_ENGINE_VERSION);

    // The stand-in's own code for a call it was told to fail.
    setOption("QUORDA_SIM_FAIL", "TqEnableModalDlgEmulation");
    // The engine's code has to replace the refusal code first. Only then does the next refusal
    // show that quordakit writes the word again, rather than finding its old value still there.
    EXPECT_EQ(api.EnableModalDlgEmulation(handle, 1), 0);
    EXPECT_EQ(api.GetLastErrorCode(handle), 0xE01u);
    EXPECT_EQ(api.EnableCancelButtonEvent(handle, 1), 0);
    EXPECT_EQ(api.GetLastErrorCode(handle), QUORDA_ERR_ENGINE_VERSION);
    EXPECT_EQ(api.Close(handle), 1);
}

TEST_F(GuideExports, MissingEntryPointGivesZeroAndLeavesLastError) {
    registerEngine(kEngineWithoutLaunch);
    // High enough for SetLauncherState to pass its gate, so the 0 below comes from the empty slot.
    // On a lower major version the export would be refused and the sentinel replaced by
    // QUORDA_ERR_ENGINE_VERSION.
    setEngineVersion(0x00030000);
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    clientOf(handle)->lastError = kSentinel;
    const std::size_t mark = journal().size();
    EXPECT_EQ(api.SetLauncherState(handle), 0);
    EXPECT_EQ(journalFrom(mark), std::vector<std::string>{});
    EXPECT_EQ(api.GetLastErrorCode(handle), kSentinel);
    EXPECT_EQ(api.EnableModalDlgEmulation(handle, 1), 1);
    EXPECT_EQ(api.Close(handle), 1);
    EXPECT_FALSE(engineLoaded(kEngineWithoutLaunch));
}

// Without TqGetVersion the engine counts as major version 1: the gated
// exports refuse, and the guide export finds no entry point to call.
TEST_F(GuideExports, EngineWithOnlyOpenAndClose) {
    registerEngine(kOpenCloseOnlyEngine);
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    for (const auto &e : gatedExports) {
        SCOPED_TRACE(e.name);
        clientOf(handle)->lastError = kSentinel;
        // The result is 0 for each row, so only lastError tells the two reasons apart: a refused
        // version writes the code, a missing entry point leaves the sentinel.
        EXPECT_EQ(e.call(api, handle), 0);
        EXPECT_EQ(api.GetLastErrorCode(handle),
                  e.majorNeeded == 0 ? kSentinel : QUORDA_ERR_ENGINE_VERSION);
    }
    EXPECT_EQ(api.Close(handle), 1);
    EXPECT_FALSE(engineLoaded(kOpenCloseOnlyEngine));
    // Reads the journal from its beginning. With the close as the fourth and last line, nothing
    // from the six exports reached the engine.
    const auto lines = journal();
    ASSERT_EQ(lines.size(), 4u) << "open, its record (two lines), close";
    EXPECT_EQ(lines[3], "client 1: TqCloseQuorda() = 1");
}

} // namespace
} // namespace quordakit_tests
