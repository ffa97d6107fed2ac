#include "stand_in_server.h"

#include "stand_in_engine.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <thread>

namespace quordakit_tests {

namespace {

// These paths are relative to HKEY_CLASSES_ROOT.
const std::string kClassKey = std::string("CLSID\\") + kServerClsid;
const std::string kInterfaceKey = std::string("Interface\\") + kServerIid;
// The proxy/stub's class is named by the interface's own identifier.
const std::string kProxyClassKey = std::string("CLSID\\") + kServerIid;

// A null valueName sets the key's default value. The NUL is added here because setRegistryValue
// stores only the bytes it is given.
void setClassesValue(const std::string &keyPath, const char *valueName, const std::string &text) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << keyPath;
    const LSTATUS status = setRegistryValue(key, valueName, text + '\0', REG_SZ);
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS) << keyPath;
}

// Pads the text with zeros to the field's size: 6 characters in a field of 32 are followed by 26
// zeros, and a text of exactly 32 has no NUL. The std::min keeps the unsigned subtraction from
// wrapping when a text is too long; that text fails the test but is still added whole.
void addField(Bytes &bytes, const std::string &text, std::size_t size) {
    EXPECT_LE(text.size(), size) << "a test's field does not fit";
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), size - std::min(size, text.size()), 0);
}

// Counts the calls on the thread it is registered on.
class InitializeSpy final : public IInitializeSpy {
  public:
    InitializeSpy(ComTrace &trace, std::optional<HRESULT> forcedStatus)
        : trace_(trace), forcedStatus_(forcedStatus) {}

    // CoInitialize calls that succeeded in truth, whatever they reported.
    int hiddenSuccesses = 0;

    // Hands out the object without counting, in keeping with the fixed results of AddRef and
    // Release.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override {
        if (iid == IID_IUnknown || iid == IID_IInitializeSpy) {
            *object = static_cast<IInitializeSpy *>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of the traced thread, longer than its registration.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE PreInitialize(DWORD, DWORD) override { return S_OK; }
    // COM returns this method's result to the caller of CoInitializeEx, which is how a forced
    // status reaches the code under test. The true outcome is counted first, because it is lost
    // once status is replaced. S_FALSE counts as a success too, since it also needs a matching
    // CoUninitialize.
    HRESULT STDMETHODCALLTYPE PostInitialize(HRESULT status, DWORD, DWORD) override {
        if (forcedStatus_) {
            hiddenSuccesses += SUCCEEDED(status);
            status = *forcedStatus_;
        }
        // Keeps the status as the caller saw it, forced or not, and only for the first call.
        if (trace_.initializeCalls++ == 0)
            trace_.firstInitializeStatus = status;
        return status;
    }
    HRESULT STDMETHODCALLTYPE PreUninitialize(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostUninitialize(DWORD) override {
        ++trace_.uninitializeCalls;
        return S_OK;
    }

  private:
    ComTrace &trace_;
    std::optional<HRESULT> forcedStatus_;
};

// CoGetApartmentType fails on a thread where COM is not initialized, which is read as no
// apartment.
Apartment currentApartment() {
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    if (CoGetApartmentType(&type, &qualifier) != S_OK)
        return Apartment::None;
    // A thread without COM of its own counts as in the multithreaded
    // apartment while another thread keeps one; none of ours does.
    EXPECT_NE(qualifier, APTTYPEQUALIFIER_IMPLICIT_MTA);
    // The first single-threaded apartment of a process is reported as APTTYPE_MAINSTA, so
    // everything but the multithreaded type counts as single-threaded.
    return type == APTTYPE_MTA ? Apartment::MultiThreaded : Apartment::SingleThreaded;
}

} // namespace

// Returns the process ids of the running servers, matching the program's name without regard to
// case. If no snapshot can be taken the set is empty, just as when no server runs.
std::set<DWORD> runningServers() {
    std::set<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32 entry;
    // Process32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, kServerProgram) == 0)
            ids.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return ids;
}

// Looks at least once, even with a timeout of 0, and may overrun the limit by about one pause.
bool waitForServersToEnd(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!runningServers().empty()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 is 0x200, or 512 ms.
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(50);
    }
    return true;
}

void registerListViewServer() {
    const std::string folder = programFolder();
    // LocalServer32 holds a command line, so the path is quoted in case the folder has spaces.
    // InProcServer32 below holds a plain DLL path and takes no quotes.
    setClassesValue(kClassKey + "\\LocalServer32", nullptr, "\"" + folder + kServerProgram + "\"");
    setClassesValue(kInterfaceKey, nullptr, "IListViewServer");
    setClassesValue(kInterfaceKey + "\\NumMethods", nullptr, "13");
    setClassesValue(kInterfaceKey + "\\ProxyStubClsid32", nullptr, kServerIid);
    setClassesValue(kProxyClassKey + "\\InProcServer32", nullptr, folder + kServerProxy);
    // "Both" lets the proxy load directly into either kind of apartment, so it works for each kind
    // traceCom can set up.
    setClassesValue(kProxyClassKey + "\\InProcServer32", "ThreadingModel", "Both");
}

// Leaves the interface and proxy entries, so that only the server's class is unknown. A key
// already gone is no error here.
void removeListViewServerClass() {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, kClassKey.c_str());
}

void removeListViewServer() {
    removeListViewServerClass();
    RegDeleteTreeA(HKEY_CLASSES_ROOT, kInterfaceKey.c_str());
    RegDeleteTreeA(HKEY_CLASSES_ROOT, kProxyClassKey.c_str());
}

std::string classesValue(const std::string &keyPath, const char *valueName) {
    // Room for a path of 259 characters, two quotes and a NUL, which is 262 bytes, plus one byte
    // that is not offered to the call and stays zero.
    char text[MAX_PATH + 3] = "";
    DWORD size = sizeof text - 1;
    // A missing value or one too long for the buffer gives an empty string, which cannot be told
    // from a stored empty text; classesKeyExists answers whether the key is there.
    if (RegGetValueA(HKEY_CLASSES_ROOT, keyPath.c_str(), valueName, RRF_RT_REG_SZ, nullptr, text,
                     &size) != ERROR_SUCCESS)
        return {};
    return text;
}

bool classesKeyExists(const std::string &keyPath) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The record does not follow the argument order: after the count come listParam1 and listParam3,
// then the title in 32 bytes, then listParam4 and listParam2, and last the constants 256 and 0.
Bytes serverRecordBytes(int32_t itemCount, const std::string &titleField, int32_t listParam1,
                        int32_t listParam2, int32_t listParam3, int32_t listParam4) {
    Bytes bytes;
    addWord(bytes, itemCount);
    addWord(bytes, listParam1);
    addWord(bytes, listParam3);
    addField(bytes, titleField, 32);
    addWord(bytes, listParam4);
    addWord(bytes, listParam2);
    addWord(bytes, 256);
    addWord(bytes, 0);
    return bytes;
}

// The text must already be cut to 32 bytes or fewer, as addField reports a longer one as a test
// failure.
Bytes serverItemBytes(const std::string &fittedText, int32_t itemParam1, int32_t itemParam2) {
    Bytes bytes;
    addField(bytes, fittedText, 32);
    addWord(bytes, itemParam1);
    addWord(bytes, itemParam2);
    return bytes;
}

// Searching backwards from position 0 can match only at the start of the line, so a line that
// mentions the server further on is left out. The order is kept.
std::vector<std::string> serverLines(const std::vector<std::string> &journal) {
    std::vector<std::string> lines;
    for (const auto &line : journal)
        if (line.rfind("list view server: ", 0) == 0)
            lines.push_back(line);
    return lines;
}

const char *apartmentName(Apartment apartment) {
    switch (apartment) {
    case Apartment::None:
        return "no apartment";
    case Apartment::SingleThreaded:
        return "a single-threaded apartment";
    case Apartment::MultiThreaded:
        return "the multithreaded apartment";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// A new thread gives the call a COM state that nothing before it has touched. It is joined before
// the return, so the references the lambda captures stay valid.
ComTrace traceCom(Apartment apartment, const std::function<void()> &call,
                  std::optional<HRESULT> forcedInitializeStatus) {
    ComTrace trace;
    std::thread([&] {
        // S_FALSE stands for no initialization of our own; only S_OK leads to the matching
        // CoUninitialize below.
        HRESULT own = S_FALSE;
        if (apartment != Apartment::None) {
            own = CoInitializeEx(nullptr, apartment == Apartment::MultiThreaded
                                              ? COINIT_MULTITHREADED
                                              : COINIT_APARTMENTTHREADED);
            ASSERT_EQ(own, S_OK);
        }
        // The spy comes after our own CoInitializeEx, so the trace counts only what happens from
        // the call on.
        InitializeSpy spy(trace, forcedInitializeStatus);
        ULARGE_INTEGER cookie;
        ASSERT_EQ(CoRegisterInitializeSpy(&spy, &cookie), S_OK);
        call();
        // Revoked before the CoUninitialize calls below, which would otherwise be added to the
        // trace, and before the spy leaves the stack.
        EXPECT_EQ(CoRevokeInitializeSpy(cookie), S_OK);
        // Code told that its initialization failed does not undo it, so each success hidden by a
        // forced failure is undone here. Otherwise the apartments read next would include it.
        for (int i = 0; i < spy.hiddenSuccesses; ++i)
            CoUninitialize();
        // A call that balanced its initializations leaves the thread in the apartment it was
        // given.
        trace.after = currentApartment();
        if (own == S_OK)
            CoUninitialize();
        // With our own initialization undone, an apartment still present here is one the call left
        // behind.
        trace.afterOwn = currentApartment();
    }).join();
    return trace;
}

} // namespace quordakit_tests
