// The list view handed to the stand-in list-view server, a process of its
// own: what the server receives, byte for byte, and what the call leaves on
// the calling thread. Each call starts a server (about a second under Wine),
// so each row here carries several checks.
#include "list_view_fixture.h"
#include "word_format.h"

#include <cctype>
#include <set>
#include <thread>

namespace quordakit_tests {
namespace {

struct Item {
    const char *text;
    std::string fitted; // what the server's field holds
};

struct Delivery {
    const char *name;
    Apartment apartment;
    HRESULT initializeStatus;
    int uninitializeCalls;
    uint32_t engineVersion;
    const char *title;
    std::string titleField;
    std::vector<Item> items;  // none: items is null
    const char *serverStatus; // what the server's method returns; null: S_OK
    const char *journalledStatus;
};

void PrintTo(const Delivery &delivery, std::ostream *out) {
    *out << delivery.name;
}

const std::string k30 = "Thirty bytes of plain ASCII...";
const std::string k31 = "Thirty-one bytes of plain ASCII";
const std::string k40 = "Forty bytes of plain ASCII, cut at 31 by";
const std::string kTitle32 = "A title of exactly thirty-two by";
const std::string kTitle40 = kTitle32 + "tes long";

const Delivery deliveries[] = {
    {"thread without COM, four items",
     Apartment::None,
     S_OK,
     1,
     0x00040000,
     kTitle40.c_str(),
     kTitle32,
     {{k30.c_str(), k30}, {k31.c_str(), k31}, {k40.c_str(), k40.substr(0, 31)}, {nullptr, ""}},
     nullptr,
     "0x00000000"},
    {"single-threaded apartment, no items",
     Apartment::SingleThreaded,
     S_FALSE,
     1,
     0x0005FFFF,
     k31.c_str(),
     k31,
     {},
     nullptr,
     "0x00000000"},
    // The server's failure is not quordakit's: the list was handed over.
    {"multithreaded apartment, the server's method failing",
     Apartment::MultiThreaded,
     RPC_E_CHANGED_MODE,
     0,
     0x0004FFFF,
     kTitle32.c_str(),
     kTitle32,
     {{"Only", "Only"}},
     "0x80004005",
     "0x80004005"},
    {"null title",
     Apartment::None,
     S_OK,
     1,
     0x00050000,
     nullptr,
     "",
     {{"Only", "Only"}},
     nullptr,
     "0x00000000"},
};

// The server's reading of the record and of an item, for ASCII texts.
std::string decodedRecord(int32_t count, const std::string &titleField) {
    return "list view server: list: " + std::to_string(count) + " items, title \"" + titleField +
           (titleField.size() == 32 ? "\" (unterminated)" : "\"") +
           ", params 0x11111111 0x22222222 0x33333333 0xbbbbbbbc, form 0x00000100, aux 0x00000000";
}
std::string decodedItem(std::size_t index, const std::string &fitted, const ListItemRecord &item) {
    return "list view server: item " + std::to_string(index) + ": \"" + fitted + "\" [" +
           hexWord(item.itemParam1) + " | " + hexWord(item.itemParam2) + "]";
}

class ListViewServerDeliveries : public ListViewTest,
                                 public ::testing::WithParamInterface<Delivery> {};

TEST_P(ListViewServerDeliveries, ServerReceivesTheListExactly) {
    const Delivery &d = GetParam();
    setOption("QUORDA_SIM_LIST_VIEW_STATUS", d.serverStatus);
    std::vector<ListItemRecord> items;
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const auto n = static_cast<int32_t>(i);
        items.push_back({0x0BAD0000 + n, d.items[i].text, 0x100 + n, -0x200 - n});
    }
    const auto count = static_cast<int32_t>(items.size());
    const ListItemRecord *itemArray = items.empty() ? nullptr : items.data();

    QuordaHandle *handle = openEngine(d.engineVersion);
    ASSERT_NE(handle, nullptr);
    const CallerData caller(d.title, itemArray, items.size());
    const std::size_t mark = journal().size();
    int32_t result = -1;
    const ComTrace com = traceCom(d.apartment, [&] {
        result = api.SetListViewState(handle, d.title, itemArray, count, 0x11111111, 0x22222222,
                                      0x33333333, -0x44444444);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(api.GetLastErrorCode(handle), kSentinel);
    EXPECT_TRUE(caller.unchanged());
    EXPECT_EQ(com.initializeCalls, 1);
    EXPECT_EQ(com.firstInitializeStatus, d.initializeStatus);
    EXPECT_EQ(com.uninitializeCalls, d.uninitializeCalls);
    EXPECT_EQ(com.after, d.apartment);
    EXPECT_EQ(com.afterOwn, Apartment::None);

    // Only the server wrote: the engine was not called.
    const auto lines = journalFrom(mark);
    ASSERT_EQ(serverLines(lines), lines);
    ASSERT_EQ(lines.size(), 5 + 2 * items.size());
    EXPECT_EQ(lines[0], "list view server: object created");
    EXPECT_EQ(lines[1], "list view server: SetListView(client 1, record, " + std::to_string(count) +
                            (items.empty() ? ", null) = " : ", items) = ") + d.journalledStatus);
    EXPECT_EQ(lines[2], decodedRecord(count, d.titleField));
    EXPECT_EQ(journalBytes(lines[3]), serverRecordBytes(count, d.titleField, 0x11111111, 0x22222222,
                                                        0x33333333, -0x44444444));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "item " << i);
        EXPECT_EQ(lines[4 + 2 * i], decodedItem(i, d.items[i].fitted, items[i]));
        EXPECT_EQ(journalBytes(lines[5 + 2 * i]),
                  serverItemBytes(d.items[i].fitted, items[i].itemParam1, items[i].itemParam2));
    }
    EXPECT_EQ(lines.back(), "list view server: object released");
    EXPECT_EQ(api.Close(handle), 1);
}

INSTANTIATE_TEST_SUITE_P(, ListViewServerDeliveries, ::testing::ValuesIn(deliveries),
                         [](const auto &row) {
                             std::string name;
                             for (const char *c = row.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// Failures after the server object was created: the object is released and
// COM brought down before the call gives up with 0.
struct LateFailure {
    const char *name;
    const char *serverExit; // QUORDA_SIM_LIST_VIEW_EXIT; null: the server answers
    int32_t count;
    std::vector<std::string> serverLines;
};

const LateFailure lateFailures[] = {
    // The largest count that can be sized asks for an array of almost 2 GiB,
    // which a 32-bit process cannot have.
    {"item array that cannot be allocated",
     nullptr,
     kLargestSizableCount,
     {"list view server: object created", "list view server: object released"}},
    // A server that ends inside the call never answers: the status that the
    // proxy returns then is the transport's, not the server's, and the list
    // may never have arrived.
    {"server that dies in the call",
     "3",
     1,
     {"list view server: object created", "list view server: exiting inside SetListView"}},
};

TEST_F(ListViewTest, FailuresAfterTheServerWasCreated) {
    static const ListItemRecord oneItem[] = {{0, "One", 0, 0}};
    for (const LateFailure &f : lateFailures) {
        SCOPED_TRACE(f.name);
        setOption("QUORDA_SIM_LIST_VIEW_EXIT", f.serverExit);
        QuordaHandle *handle = openEngine(0x00040000);
        ASSERT_NE(handle, nullptr);
        const std::size_t mark = journal().size();
        int32_t result = -1;
        const ComTrace com = traceCom(Apartment::None, [&] {
            result = api.SetListViewState(handle, "List", oneItem, f.count, 1, 2, 3, 4);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(api.GetLastErrorCode(handle), kSentinel);
        EXPECT_EQ(com.initializeCalls, 1);
        EXPECT_EQ(com.uninitializeCalls, 1);
        EXPECT_EQ(com.after, Apartment::None);
        EXPECT_EQ(journalFrom(mark), f.serverLines);
        EXPECT_EQ(api.Close(handle), 1);
        // The next case's option reaches only a server started after it.
        EXPECT_TRUE(waitForServersToEnd());
    }
}

// The server's wait is for a client that has gone idle, not a bound on a
// call: a call held half as long again as the idle wait is answered, and the
// server stays until its object is released. A server that bounded the call,
// or the time since its object's creation, by that wait would exit in the
// hold, and the call would fail in transport. The wait is twice what the
// server waits for its object (about 0.95 s: COM's client polls for a new
// server once a second) and far more than a one-item list takes to arrive.
TEST_F(ListViewTest, CallOutlastingTheIdleWaitIsAnswered) {
    setOption("QUORDA_SIM_SERVER_IDLE_MS", "2000");
    setOption("QUORDA_SIM_LIST_VIEW_HOLD_MS", "3000");
    static const ListItemRecord oneItem[] = {{0, "One", 2, 3}};
    QuordaHandle *handle = openEngine(0x00040000);
    ASSERT_NE(handle, nullptr);
    const std::size_t mark = journal().size();
    int32_t result = -1;
    const ComTrace com = traceCom(Apartment::None, [&] {
        result = api.SetListViewState(handle, "List", oneItem, 1, 1, 2, 3, 4);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(com.uninitializeCalls, 1);
    const auto lines = journalFrom(mark);
    EXPECT_EQ(api.Close(handle), 1);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "list view server: object created");
    EXPECT_EQ(lines[1], "list view server: holding SetListView");
    EXPECT_EQ(lines[2], "list view server: SetListView(client 1, record, 1, items) = 0x00000000");
    EXPECT_EQ(lines[5], decodedItem(0, "One", oneItem[0]));
    EXPECT_EQ(lines[7], "list view server: object released");
}

// A client that stops answering while it holds its object, as one that died
// or hangs does: Wine never runs such an object down, and the server, which
// then holds whatever its client handed down to it, must still end once it
// has been idle for its wait. The client here keeps the object and its
// apartment until the process ends; the bound is far below the default wait.
TEST_F(ListViewTest, ServerOfAClientThatKeepsItsObjectEndsWhenIdle) {
    setOption("QUORDA_SIM_SERVER_IDLE_MS", "1500");
    const std::set<DWORD> before = runningServers();
    const std::size_t mark = journal().size();
    // On a thread that never ends: Wine releases a thread's objects when the
    // thread ends, even one that left its apartment open.
    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HRESULT status = E_UNEXPECTED;
    std::thread([&] {
        IUnknown *object = nullptr;
        wchar_t text[40];
        CLSID clsid;
        MultiByteToWideChar(CP_ACP, 0, kServerClsid, -1, text, 40);
        status = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(status))
            status = CLSIDFromString(text, &clsid);
        if (SUCCEEDED(status))
            status = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                      reinterpret_cast<void **>(&object));
        SetEvent(created);
        Sleep(INFINITE);
    }).detach();
    ASSERT_EQ(WaitForSingleObject(created, 30000), WAIT_OBJECT_0);
    CloseHandle(created);
    ASSERT_EQ(status, S_OK);
    std::vector<HANDLE> started;
    for (DWORD id : runningServers())
        if (before.count(id) == 0)
            if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id))
                started.push_back(process);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(WaitForSingleObject(started[0], 30000), WAIT_OBJECT_0);
    CloseHandle(started[0]);
    // Its own teardown releases the object it held for the client.
    EXPECT_EQ(journalFrom(mark), (std::vector<std::string>{"list view server: object created",
                                                           "list view server: object released"}));
}

// Hosts that send lists at the same time, each its own process, as a host
// developer's test runs them: every call is served, whether it reaches a
// server that another host's call started or one of its own. The idle wait
// bounds how long a server that COM started for nobody stays.
TEST_F(ListViewTest, ConcurrentHostsAreAllServed) {
    constexpr int kHosts = 8;
    constexpr int kCallsEach = 20;
    setOption("QUORDA_SIM_SERVER_IDLE_MS", "5000");
    const std::string command =
        "\"" + programFolder() + "quordakit_list_host.exe\" " + std::to_string(kCallsEach);
    std::vector<PROCESS_INFORMATION> hosts;
    for (int i = 0; i < kHosts; ++i) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION host{};
        std::string line = command;
        ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &host))
            << GetLastError();
        CloseHandle(host.hThread);
        hosts.push_back(host);
    }
    int failed = 0;
    for (const PROCESS_INFORMATION &host : hosts) {
        EXPECT_EQ(WaitForSingleObject(host.hProcess, 240000), WAIT_OBJECT_0);
        DWORD exitCode = 255;
        GetExitCodeProcess(host.hProcess, &exitCode);
        CloseHandle(host.hProcess);
        failed += static_cast<int>(exitCode);
    }
    EXPECT_EQ(failed, 0) << "of " << kHosts * kCallsEach << " list calls";
    std::size_t served = 0;
    for (const auto &line : serverLines(journal()))
        if (line.find(": SetListView(") != std::string::npos)
            ++served;
    EXPECT_EQ(served, std::size_t(kHosts * kCallsEach));
    EXPECT_TRUE(waitForServersToEnd());
}

// A list of 10^6 items, which the server journals line by line, is served
// whole. The server sees the call only once the list has arrived, one to two
// seconds under Wine and more under load, and until then it counts as idle:
// the server keeps its default idle wait (60 s) here, which no arrival comes
// near.
TEST_F(ListViewTest, MillionItemsThroughTheJournallingServer) {
    constexpr int32_t kCount = 1000000;
    std::vector<ListItemRecord> items;
    items.reserve(kCount);
    for (int32_t i = 0; i < kCount; ++i)
        items.push_back({0, "Item", i, -i});
    QuordaHandle *handle = openEngine(0x00040000);
    ASSERT_NE(handle, nullptr);
    const std::size_t mark = journal().size();
    int32_t result = -1;
    const ComTrace com = traceCom(Apartment::None, [&] {
        result = api.SetListViewState(handle, "List", items.data(), kCount, 1, 2, 3, 4);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(com.uninitializeCalls, 1);

    // Every item arrived, in order: its decoded line and its bytes line.
    std::size_t line = 0, wrong = 0;
    std::string last;
    readJournal([&](const std::string &text) {
        if (line >= mark + 4 && line < mark + 4 + 2 * kCount && (line - mark) % 2 == 0) {
            const std::size_t i = (line - mark - 4) / 2;
            if (text != decodedItem(i, "Item", items[i]) && ++wrong <= 3)
                ADD_FAILURE() << text;
        }
        last = text;
        ++line;
    });
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(line - mark, 5 + 2 * std::size_t(kCount));
    EXPECT_EQ(last, "list view server: object released");
    EXPECT_EQ(api.Close(handle), 1);
}

} // namespace
} // namespace quordakit_tests
