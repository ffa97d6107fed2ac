// The list-view exports through quordakit.dll, without starting the server:
// the version rules, the record the engine receives, and the server form's
// refusals and its handling of COM on the calling thread.
#include "engine_versions.h"
#include "list_view_fixture.h"
#include "word_format.h"

#include <climits>

namespace quordakit_tests {
namespace {

// Where a list goes.
enum class Route { Refused, Engine, Server };

// The normal state's list goes to the engine from major version 2 and to
// the server from 4; the shifted state's goes to the engine from 2 on.
Route normalRoute(uint32_t major) {
    return major < 2 ? Route::Refused : major < 4 ? Route::Engine : Route::Server;
}
Route shiftedRoute(uint32_t major) {
    return major < 2 ? Route::Refused : Route::Engine;
}

const ListItemRecord someItems[] = {{1, "One", 2, 3}, {4, "Two", 5, 6}};

// The server's class is not registered here, so a list routed to the server
// comes back 0 without a server start; the COM calls show where it went.
TEST_F(ListViewTest, VersionRules) {
    removeListViewServerClass();
    setOption("QUORDA_SIM_RESULT", "-29527");
    struct {
        const char *name;
        const char *engineCall;
        Route (*route)(uint32_t major);
        int32_t (*call)(const QuordakitExports &, QuordaHandle *);
    } const listExports[] = {
        {"SetListViewState", "client 1: TqChangeStatusWindow(0x00000100, record) = -29527",
         normalRoute,
         [](auto &exports, auto *h) {
             return exports.SetListViewState(h, "List", someItems, 2, 7, 8, 9, 10);
         }},
        {"SetShiftListViewState",
         "client 1: TqChangeStatusWindowOnShift(0x00000100, record) = -29527", shiftedRoute,
         [](auto &exports, auto *h) {
             return exports.SetShiftListViewState(h, "List", someItems, 2, 7, 8, 9, 10);
         }},
    };
    for (const auto &version : kEngineVersions) {
        QuordaHandle *handle = openEngine(version.word);
        ASSERT_NE(handle, nullptr);
        for (const auto &e : listExports) {
            SCOPED_TRACE(::testing::Message() << e.name << " on version " << hexWord(version.word));
            clientOf(handle)->lastError = kSentinel;
            const std::size_t mark = journal().size();
            int32_t result = -1;
            const ComTrace com = traceCom(Apartment::None, [&] { result = e.call(api, handle); });
            const auto lines = journalFrom(mark);
            switch (e.route(version.major)) {
            case Route::Refused:
                EXPECT_EQ(result, 0);
                EXPECT_EQ(api.GetLastErrorCode(handle), QUORDA_ERR_ENGINE_VERSION);
                EXPECT_EQ(lines, std::vector<std::string>{}) << "the engine was called";
                EXPECT_EQ(com.initializeCalls, 0);
                break;
            case Route::Engine:
                EXPECT_EQ(result, -29527);
                EXPECT_EQ(api.GetLastErrorCode(handle), kSentinel);
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines[0], e.engineCall);
                EXPECT_EQ(com.initializeCalls, 0);
                break;
            case Route::Server:
                EXPECT_EQ(result, 0);
                EXPECT_EQ(api.GetLastErrorCode(handle), kSentinel);
                EXPECT_EQ(lines, std::vector<std::string>{}) << "the engine was called";
                EXPECT_EQ(com.initializeCalls, 1);
                EXPECT_EQ(com.uninitializeCalls, 1);
                break;
            }
        }
        EXPECT_EQ(api.Close(handle), 1);
    }
}

uint32_t address(const void *pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// The 32 bytes of a ListRecord: the four words are not in argument order.
Bytes listRecordBytes(const char *title, const ListItemRecord *items, int32_t itemCount,
                      uint32_t listParam1, uint32_t listParam2, uint32_t listParam3,
                      uint32_t listParam4) {
    Bytes bytes;
    addWord(bytes, 32);
    addWord(bytes, address(items));
    addWord(bytes, static_cast<uint32_t>(itemCount));
    addWord(bytes, listParam1);
    addWord(bytes, listParam3);
    addWord(bytes, address(title));
    addWord(bytes, listParam4);
    addWord(bytes, listParam2);
    return bytes;
}

TEST_F(ListViewTest, BothExportsHandTheEngineTheSameListRecord) {
    static const char title[] = "Tracks \"live\"";
    static const ListItemRecord items[] = {
        {0x0A, "One", 0x0B, 0x0C}, {-1, nullptr, INT32_MIN, INT32_MAX}, {0, "Dr\x83\x86", 0, 0}};
    struct Arguments {
        const char *title;
        const ListItemRecord *items;
        int32_t itemCount;
        std::vector<std::string> decoded; // the engine's reading, after the call line
    };
    const Arguments argumentSets[] = {
        {title,
         items,
         3,
         {R"(status window (list): "Tracks \"live\"", 3 items, params 0x11111111 0x22222222 0x33333333 0x44444444)",
          R"(item 0: "One" [0x0000000a | 0x0000000b | 0x0000000c])",
          R"(item 1: (null) [0xffffffff | 0x80000000 | 0x7fffffff])",
          R"(item 2: "Dr\x83\x86" [0x00000000 | 0x00000000 | 0x00000000])" + journalCodePage() +
              "\"Dr" + journalDecoded("\x83\x86") + "\""}},
        // Nothing is checked on this path: the engine gets what it was given.
        {nullptr,
         nullptr,
         -7,
         {"status window (list): (null), -7 items, params 0x11111111 0x22222222 0x33333333 "
          "0x44444444"}},
    };
    for (uint32_t version : {0x00020000u, 0x0003FFFFu}) {
        QuordaHandle *handle = openEngine(version);
        ASSERT_NE(handle, nullptr);
        for (const auto &a : argumentSets) {
            SCOPED_TRACE(::testing::Message()
                         << a.itemCount << " items on version " << hexWord(version));
            const CallerData caller(title, items, std::size(items));
            const std::size_t mark = journal().size();
            EXPECT_EQ(api.SetListViewState(handle, a.title, a.items, a.itemCount, 0x11111111,
                                           0x22222222, 0x33333333, 0x44444444),
                      1);
            EXPECT_EQ(api.SetShiftListViewState(handle, a.title, a.items, a.itemCount, 0x11111111,
                                                0x22222222, 0x33333333, 0x44444444),
                      1);
            EXPECT_TRUE(caller.unchanged());
            const auto lines = journalFrom(mark);
            // Per export: the call, the decoded record, its bytes, the items.
            const std::size_t perCall = 2 + a.decoded.size();
            ASSERT_EQ(lines.size(), 2 * perCall);
            EXPECT_EQ(lines[0], "client 1: TqChangeStatusWindow(0x00000100, record) = 1");
            EXPECT_EQ(lines[perCall],
                      "client 1: TqChangeStatusWindowOnShift(0x00000100, record) = 1");
            EXPECT_EQ(lines[1], "client 1: " + a.decoded[0]);
            EXPECT_EQ(lines[perCall + 1], "client 1: shifted " + a.decoded[0]);
            const Bytes expected = listRecordBytes(a.title, a.items, a.itemCount, 0x11111111,
                                                   0x22222222, 0x33333333, 0x44444444);
            EXPECT_EQ(journalBytes(lines[2]), expected);
            EXPECT_EQ(journalBytes(lines[perCall + 2]), expected);
            for (std::size_t i = 1; i < a.decoded.size(); ++i) {
                EXPECT_EQ(lines[2 + i], "client 1: " + a.decoded[i]);
                EXPECT_EQ(lines[perCall + 2 + i], "client 1: " + a.decoded[i]);
            }
        }
        EXPECT_EQ(api.Close(handle), 1);
    }
}

// A count below 0, or one whose array of 40-byte items cannot be sized, is
// refused before COM: sized as written, such an array wraps its allocation
// and the copy overruns it.
TEST_F(ListViewTest, UnsizableCountsAreRefusedBeforeCom) {
    QuordaHandle *handle = openEngine(0x00040000);
    ASSERT_NE(handle, nullptr);
    for (int32_t count : {-1, -40, INT32_MIN, kLargestSizableCount + 1, kFirstWrappingCount - 1,
                          kFirstWrappingCount, INT32_MAX}) {
        SCOPED_TRACE(count);
        const std::size_t mark = journal().size();
        int32_t result = -1;
        const ComTrace com = traceCom(Apartment::None, [&] {
            result = api.SetListViewState(handle, "List", someItems, count, 1, 2, 3, 4);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(com.initializeCalls, 0);
        EXPECT_EQ(com.uninitializeCalls, 0);
        EXPECT_EQ(api.GetLastErrorCode(handle), kSentinel);
        EXPECT_EQ(journalFrom(mark), std::vector<std::string>{}) << "the server was started";
    }
    EXPECT_EQ(api.Close(handle), 1);
}

struct ApartmentRow {
    Apartment apartment;
    HRESULT initializeStatus;
    int uninitializeCalls;
};

// CoInitialize's outcomes: a thread without COM enters a single-threaded
// apartment (S_OK) and one in a single-threaded apartment stays (S_FALSE);
// both are balanced. A thread in the multithreaded apartment gets
// RPC_E_CHANGED_MODE and must not be uninitialized, or its apartment goes.
const ApartmentRow apartmentRows[] = {
    {Apartment::None, S_OK, 1},
    {Apartment::SingleThreaded, S_FALSE, 1},
    {Apartment::MultiThreaded, RPC_E_CHANGED_MODE, 0},
};

TEST_F(ListViewTest, ServerNotRegistered) {
    removeListViewServerClass();
    QuordaHandle *handle = openEngine(0x00040000);
    ASSERT_NE(handle, nullptr);
    for (const auto &row : apartmentRows) {
        SCOPED_TRACE(apartmentName(row.apartment));
        const std::size_t mark = journal().size();
        int32_t result = -1;
        const ComTrace com = traceCom(row.apartment, [&] {
            result = api.SetListViewState(handle, "List", someItems, 2, 1, 2, 3, 4);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(api.GetLastErrorCode(handle), kSentinel);
        EXPECT_EQ(journalFrom(mark), std::vector<std::string>{});
        EXPECT_EQ(com.initializeCalls, 1);
        EXPECT_EQ(com.firstInitializeStatus, row.initializeStatus);
        EXPECT_EQ(com.uninitializeCalls, row.uninitializeCalls);
        EXPECT_EQ(com.after, row.apartment);
        EXPECT_EQ(com.afterOwn, Apartment::None);
    }
    EXPECT_EQ(api.Close(handle), 1);
}

// Any other failure of CoInitialize ends the call before the server is
// created, and there is nothing to uninitialize.
TEST_F(ListViewTest, CoInitializeFailing) {
    QuordaHandle *handle = openEngine(0x00040000);
    ASSERT_NE(handle, nullptr);
    const std::size_t mark = journal().size();
    int32_t result = -1;
    const ComTrace com = traceCom(
        Apartment::None,
        [&] { result = api.SetListViewState(handle, "List", someItems, 2, 1, 2, 3, 4); },
        E_OUTOFMEMORY);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(api.GetLastErrorCode(handle), kSentinel);
    EXPECT_EQ(com.initializeCalls, 1);
    EXPECT_EQ(com.uninitializeCalls, 0);
    EXPECT_EQ(com.after, Apartment::None);
    EXPECT_EQ(journalFrom(mark), std::vector<std::string>{}) << "the server was started";
    EXPECT_EQ(api.Close(handle), 1);
}

} // namespace
} // namespace quordakit_tests
