// Opening and closing client handles through quordakit.dll, with the engine
// watched from outside: its module handle, and its journal.
#include "quordakit_library.h"

#include <functional>
#include <optional>

namespace quordakit_tests {
namespace {

using ClientHandles = QuordakitTest;

// The journal line of an open and of a close, as the stand-in writes them.
std::string openLine(int clientId, const char *param = "0x00000000") {
    const std::string client = "client " + std::to_string(clientId);
    return client + ": TqOpenQuorda(" + param + ", 0x00010000, record) = " + client;
}
std::string closeLine(int clientId) {
    return "client " + std::to_string(clientId) + ": TqCloseQuorda() = 1";
}

// The journal lines whose text starts with one of the entry-point calls.
std::vector<std::string> callsIn(const std::vector<std::string> &lines, const char *entryPoint) {
    std::vector<std::string> calls;
    for (const auto &line : lines)
        if (line.find(std::string(": ") + entryPoint + "(") != std::string::npos)
            calls.push_back(line);
    return calls;
}

TEST_F(ClientHandles, EngineIsLoadedWhileAnyHandleIsOpen) {
    EXPECT_FALSE(engineLoaded());
    QuordaHandle *first = api.Open(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(engineLoaded());
    QuordaHandle *second = api.Open(0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(api.Close(first), 1);
    EXPECT_TRUE(engineLoaded());
    EXPECT_EQ(api.Close(second), 1);
    EXPECT_FALSE(engineLoaded());

    // Released for real: the next open loads a fresh engine, whose client
    // numbers start again at 1.
    QuordaHandle *again = api.Open(0);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(engineLoaded());
    EXPECT_EQ(api.Close(again), 1);
    EXPECT_FALSE(engineLoaded());

    const auto lines = journal();
    EXPECT_EQ(callsIn(lines, "TqOpenQuorda"),
              (std::vector<std::string>{openLine(1), openLine(2), openLine(1)}));
    EXPECT_EQ(callsIn(lines, "TqCloseQuorda"),
              (std::vector<std::string>{closeLine(1), closeLine(2), closeLine(1)}));
}

// Clients that the host left open belong to the engine: unloading quordakit
// neither closes them nor releases the engine under them.
TEST_F(ClientHandles, UnloadingTheModuleLeavesOpenClientsAlone) {
    ASSERT_NE(api.Open(0), nullptr);
    unloadQuordakit();
    EXPECT_TRUE(engineLoaded());
    EXPECT_EQ(callsIn(journal(), "TqCloseQuorda"), std::vector<std::string>{});
    FreeLibrary(GetModuleHandleA("Quorda.dll"));
}

TEST_F(ClientHandles, OpenHandsTheEngineItsParameterAndTheInitialGuide) {
    QuordaHandle *handle = api.Open(-0x7FFFFFFF);
    ASSERT_NE(handle, nullptr);
    const auto lines = journal();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], openLine(1, "0x80000001"));
    EXPECT_EQ(lines[1], "client 1: status window (guide): \"Initializing..\" [NONE | NONE | NONE]");
    const auto bytes = journalBytes(lines[2]);
    ASSERT_EQ(bytes.size(), 24u);
    for (std::size_t i : {4u, 5u, 6u, 7u, 20u, 21u})
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_EQ(api.Close(handle), 1);
}

// A failed open leaves the count as it was and releases the engine it loaded,
// so a later open loads the engine again and one close releases it.
TEST_F(ClientHandles, FailedFirstOpenReleasesTheEngineItLoaded) {
    setOption("QUORDA_SIM_FAIL", "TqOpenQuorda");
    EXPECT_EQ(api.Open(0), nullptr);
    EXPECT_FALSE(engineLoaded());
    EXPECT_EQ(api.Open(0), nullptr);
    EXPECT_FALSE(engineLoaded());
    EXPECT_EQ(callsIn(journal(), "TqOpenQuorda").size(), 2u) << "each open loads and asks afresh";

    setOption("QUORDA_SIM_FAIL", nullptr);
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(engineLoaded());
    EXPECT_EQ(api.Close(handle), 1);
    EXPECT_FALSE(engineLoaded());
}

TEST_F(ClientHandles, FailedOpenBesideAnOpenHandleKeepsTheEngine) {
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    setOption("QUORDA_SIM_FAIL", "TqOpenQuorda");
    EXPECT_EQ(api.Open(0), nullptr);
    EXPECT_TRUE(engineLoaded());
    setOption("QUORDA_SIM_FAIL", nullptr);
    EXPECT_EQ(api.Close(handle), 1);
    EXPECT_FALSE(engineLoaded()) << "the failed open left the count raised";
}

TEST_F(ClientHandles, OpenSucceedsOnceTheEngineIsInstalled) {
    registerEngine("NoSuchEngine");
    EXPECT_EQ(api.Open(0), nullptr);
    removeEngineKey();
    EXPECT_EQ(api.Open(0), nullptr);

    registerEngine(kFullEngine);
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(api.Close(handle), 1);
    EXPECT_FALSE(engineLoaded());
}

TEST_F(ClientHandles, CloseSucceedsWhenTheEngineCloseFails) {
    setOption("QUORDA_SIM_FAIL", "TqCloseQuorda");
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(api.Close(handle), 1);
    EXPECT_FALSE(engineLoaded());
}

// Every export that takes a handle, called with harmless arguments.
struct HandleCall {
    const char *name;
    std::function<int32_t(const QuordakitExports &, QuordaHandle *)> call;
};

std::vector<HandleCall> handleCalls() {
    static uint32_t version;
    static const ListItemRecord items[] = {{0, "One", 0, 0}};
    return {
        {"Close", [](auto &api, auto *h) { return api.Close(h); }},
        {"GetVersion", [](auto &api, auto *h) { return api.GetVersion(h, &version); }},
        {"SetGuideState",
         [](auto &api, auto *h) { return api.SetGuideState(h, "s", "a", "b", "c"); }},
        {"SetShiftGuideState",
         [](auto &api, auto *h) { return api.SetShiftGuideState(h, "s", "a", "b", "c"); }},
        {"SetLauncherState", [](auto &api, auto *h) { return api.SetLauncherState(h); }},
        {"ChangeListViewStateDefaultItemNumber",
         [](auto &api, auto *h) { return api.ChangeListViewStateDefaultItemNumber(h, 1); }},
        {"EnableModalDlgEmulation",
         [](auto &api, auto *h) { return api.EnableModalDlgEmulation(h, 1); }},
        {"EnableCancelButtonEvent",
         [](auto &api, auto *h) { return api.EnableCancelButtonEvent(h, 1); }},
        {"SetListViewState",
         [](auto &api, auto *h) { return api.SetListViewState(h, "List", items, 1, 0, 0, 0, 0); }},
        {"SetShiftListViewState",
         [](auto &api, auto *h) {
             return api.SetShiftListViewState(h, "List", items, 1, 0, 0, 0, 0);
         }},
    };
}

// A null handle, and a handle record whose client is null whatever its size
// word: no client's lastError can be reached, so nothing is recorded, nothing
// is read through the null client, and the engine is not called.
TEST_F(ClientHandles, HandleWithoutAClientIsRefusedAndRecordsNothing) {
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    clientOf(handle)->lastError = kSentinel;
    struct {
        const char *what;
        std::optional<QuordaHandle> record; // none: a null handle
    } const cases[] = {
        {"null handle", std::nullopt},
        {"size 0, null client", QuordaHandle{0, nullptr}},
        {"size 7, null client", QuordaHandle{7, nullptr}},
        {"size 8, null client", QuordaHandle{8, nullptr}},
    };
    const std::size_t mark = journal().size();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<QuordaHandle> record = c.record;
        QuordaHandle *bad = record ? &*record : nullptr;
        for (const auto &call : handleCalls())
            EXPECT_EQ(call.call(api, bad), 0) << call.name;
        EXPECT_EQ(api.GetLastErrorCode(bad), QUORDA_ERR_INVALID_HANDLE);
        if (record) {
            EXPECT_EQ(record->size, c.record->size);
            EXPECT_EQ(record->client, nullptr);
        }
    }
    EXPECT_EQ(journalFrom(mark), std::vector<std::string>{});
    EXPECT_EQ(clientOf(handle)->lastError, kSentinel);
    EXPECT_EQ(api.Close(handle), 1);
    EXPECT_FALSE(engineLoaded());
}

TEST_F(ClientHandles, HandleOfTheWrongSizeIsRefusedWithInvalidHandle) {
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    QuordaHandle damaged{7, clientOf(handle)};
    const std::size_t mark = journal().size();
    for (const auto &c : handleCalls()) {
        clientOf(handle)->lastError = kSentinel;
        EXPECT_EQ(c.call(api, &damaged), 0) << c.name;
        EXPECT_EQ(clientOf(handle)->lastError, QUORDA_ERR_INVALID_HANDLE) << c.name;
        EXPECT_EQ(api.GetLastErrorCode(&damaged), QUORDA_ERR_INVALID_HANDLE) << c.name;
    }
    EXPECT_EQ(journalFrom(mark), std::vector<std::string>{}) << "the engine was called";
    EXPECT_TRUE(engineLoaded());

    // The refused close lowered no count: one close of the real handle
    // releases the engine.
    EXPECT_EQ(api.Close(handle), 1);
    EXPECT_FALSE(engineLoaded());
}

// A handle after its close: its record as it was (the freed memory need not
// change), with the engine kept loaded by another handle. Nothing reaches the
// closed client, nothing is written into it, and the refused close lowers no
// count.
TEST_F(ClientHandles, ClosedHandleIsRefusedWithInvalidHandle) {
    QuordaHandle *closing = api.Open(0);
    QuordaHandle *other = api.Open(0);
    ASSERT_NE(closing, nullptr);
    ASSERT_NE(other, nullptr);
    const QuordaHandle records[] = {*closing, {7, clientOf(closing)}};
    ASSERT_EQ(api.Close(closing), 1);
    const std::size_t mark = journal().size();
    for (const QuordaHandle &record : records) {
        SCOPED_TRACE(record.size);
        QuordaHandle stale = record;
        for (const auto &c : handleCalls())
            EXPECT_EQ(c.call(api, &stale), 0) << c.name;
        EXPECT_EQ(api.GetLastErrorCode(&stale), QUORDA_ERR_INVALID_HANDLE);
    }
    EXPECT_EQ(journalFrom(mark), std::vector<std::string>{}) << "the engine was called";
    EXPECT_TRUE(engineLoaded());
    EXPECT_EQ(api.SetGuideState(other, "s", "a", "b", "c"), 1);
    EXPECT_EQ(api.Close(other), 1);
    EXPECT_FALSE(engineLoaded());
}

// A copy of an open handle's record names an open client: it acts on it, and
// its close frees quordakit's own record of the handle, not the copy.
TEST_F(ClientHandles, CopyOfAnOpenHandleActsOnItsClient) {
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    QuordaHandle copy = *handle;
    EXPECT_EQ(api.SetGuideState(&copy, "s", "a", "b", "c"), 1);
    EXPECT_EQ(api.Close(&copy), 1);
    EXPECT_FALSE(engineLoaded());
    EXPECT_EQ(api.Close(&copy), 0);
    EXPECT_EQ(api.GetLastErrorCode(&copy), QUORDA_ERR_INVALID_HANDLE);
}

TEST_F(ClientHandles, LastErrorCodeReadsTheClientsWord) {
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(api.GetLastErrorCode(handle), 0u);
    clientOf(handle)->lastError = 0xC0DE0001;
    EXPECT_EQ(api.GetLastErrorCode(handle), 0xC0DE0001u);
    EXPECT_EQ(api.Close(handle), 1);
}

// Quorda_GetVersion asks the engine again and returns what it says, but the
// version gates keep the word read at the open.
TEST_F(ClientHandles, GetVersionForwardsAndLeavesTheGatesAlone) {
    setEngineVersion(0x00030000);
    QuordaHandle *handle = api.Open(0);
    ASSERT_NE(handle, nullptr);

    setEngineVersion(0x00050002);
    setOption("QUORDA_SIM_RESULT", "-3");
    uint32_t version = 0;
    EXPECT_EQ(api.GetVersion(handle, &version), -3);
    EXPECT_EQ(version, 0x00050002u);
    EXPECT_EQ(api.EnableCancelButtonEvent(handle, 1), 0);
    EXPECT_EQ(api.GetLastErrorCode(handle), QUORDA_ERR_ENGINE_VERSION);
    EXPECT_EQ(api.Close(handle), 1);
}

// An engine that cannot tell its version counts as major version 1, also when
// its failing TqGetVersion writes a newer word.
TEST_F(ClientHandles, EngineThatCannotTellItsVersionCountsAsMajorOne) {
    struct {
        const char *variant;
        const char *fail;
    } const cases[] = {
        {kEngineWithoutVersion, nullptr},
        {kFullEngine, "TqGetVersion"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variant);
        registerEngine(c.variant);
        setOption("QUORDA_SIM_FAIL", c.fail);
        setEngineVersion(0x00050000);
        QuordaHandle *handle = api.Open(0);
        ASSERT_NE(handle, nullptr);
        uint32_t version = 0xAAAAAAAA;
        EXPECT_EQ(api.GetVersion(handle, &version), 0);
        EXPECT_EQ(api.SetGuideState(handle, "s", "a", "b", "c"), 1);
        EXPECT_EQ(api.SetShiftGuideState(handle, "s", "a", "b", "c"), 0);
        EXPECT_EQ(api.GetLastErrorCode(handle), QUORDA_ERR_ENGINE_VERSION);
        EXPECT_EQ(api.Close(handle), 1);
        EXPECT_FALSE(engineLoaded(c.variant));
    }
}

TEST_F(ClientHandles, RegisterMessageNeedsNoEngine) {
    removeEngineKey();
    const UINT expected = RegisterWindowMessageA("TarvelQuorda");
    ASSERT_NE(expected, 0u);
    EXPECT_EQ(api.RegisterMessage(), expected);
}

} // namespace
} // namespace quordakit_tests
