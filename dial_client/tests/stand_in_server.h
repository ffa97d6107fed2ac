// The test's own registration of the stand-in list-view server
// (tools/dial-sim) in the build tree's Wine prefix, the bytes the server
// should receive, and a way to watch what a call does to COM on its thread.
#pragma once

#include "word_format.h"

#include <windows.h>

#include <objbase.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace quordakit_tests {

// Spelled here, not taken from the interface definition, so that a wrong
// identifier there fails the tests.
inline constexpr char kServerClsid[] = "{6B2E94C7-0D1F-4A85-B3E2-7C59A0D1E8F4}";
inline constexpr char kServerIid[] = "{3F8A1C52-9E47-4D06-A1B9-E250C7D3F619}";
inline constexpr char kServerProgram[] = "ListViewServer.exe";
inline constexpr char kServerProxy[] = "ListViewServerPS.dll";

// The keys that ListViewServer.exe /RegServer and regsvr32 ListViewServerPS.dll
// write, for the stand-ins beside this program: the class's local server, and
// the interface with its proxy/stub.
void registerListViewServer();
// Only the class's key, so that creating the server fails.
void removeListViewServerClass();
// Every key of both.
void removeListViewServer();

// The stand-in servers running in the prefix now, by process id.
std::set<DWORD> runningServers();
// Whether every stand-in server ended within the time given. A server serves
// every client that comes while it runs, with the options and the journal of
// the one that started it: a case that changes them, or starts with its own,
// waits for the servers before it first.
bool waitForServersToEnd(DWORD timeoutMs = 90000);

// A registry key's default value, or the value named; empty when missing.
std::string classesValue(const std::string &keyPath, const char *valueName = nullptr);
bool classesKeyExists(const std::string &keyPath);

// The 60 bytes of a ServerListRecord, whose title field holds exactly titleField.
Bytes serverRecordBytes(int32_t itemCount, const std::string &titleField, int32_t listParam1,
                        int32_t listParam2, int32_t listParam3, int32_t listParam4);
// The 40 bytes of a ServerListItemRecord whose text field holds fittedText
// and then zeros.
Bytes serverItemBytes(const std::string &fittedText, int32_t itemParam1, int32_t itemParam2);

// The journal lines of the server, from "list view server: " on.
std::vector<std::string> serverLines(const std::vector<std::string> &journal);

// The apartment a thread is in.
enum class Apartment { None, SingleThreaded, MultiThreaded };
const char *apartmentName(Apartment apartment);
inline void PrintTo(Apartment apartment, std::ostream *out) {
    *out << apartmentName(apartment);
}

// What a call did to COM on its thread.
struct ComTrace {
    int initializeCalls = 0;
    HRESULT firstInitializeStatus = E_UNEXPECTED;
    int uninitializeCalls = 0;
    // Right after the call (CoGetApartmentType).
    Apartment after = Apartment::None;
    // After the thread undid its own initialization too: whether the call
    // left the thread's count where it found it.
    Apartment afterOwn = Apartment::None;
};

// Runs call on a fresh thread that first enters the apartment, with an
// initialize spy counting the CoInitialize and CoUninitialize calls made
// during the call, then reads the thread's apartment. With a forced status,
// every CoInitialize during the call reports it instead of its own (a spy may
// replace the status); a success hidden so is balanced before `after` is read.
ComTrace traceCom(Apartment apartment, const std::function<void()> &call,
                  std::optional<HRESULT> forcedInitializeStatus = std::nullopt);

} // namespace quordakit_tests
