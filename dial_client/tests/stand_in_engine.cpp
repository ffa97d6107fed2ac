#include "stand_in_engine.h"

#include "stand_in_server.h"
#include "word_format.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quordakit_tests {

namespace {

// Spelled here, not taken from the library, so that a wrong name in the
// library fails the tests.
constexpr char kVendorKey[] = "Software\\Tarvel Corporation";
// Lies below kVendorKey, so deleting the vendor's tree takes this key and its value along.
constexpr char kEngineKey[] = "Software\\Tarvel Corporation\\Shared Info\\Shared Dlls";
constexpr char kEngineValue[] = "Quorda.dll";

// SetUp unsets each of these. An option left out of the list would keep its value into the next
// case of the same process.
constexpr const char *kOptions[] = {"QUORDA_SIM_VERSION",        "QUORDA_SIM_RESULT",
                                    "QUORDA_SIM_FAIL",           "QUORDA_SIM_LIST_VIEW_STATUS",
                                    "QUORDA_SIM_LIST_VIEW_EXIT", "QUORDA_SIM_LIST_VIEW_HOLD_MS",
                                    "QUORDA_SIM_SERVER_IDLE_MS"};
// TearDown looks for these by name; a variant not listed here could stay loaded unnoticed.
constexpr const char *kVariants[] = {kFullEngine, kOpenCloseOnlyEngine, kEngineWithoutVersion,
                                     kEngineWithoutLaunch};

std::string moduleName(const char *variant) {
    return std::string(variant) + ".dll";
}

} // namespace

// Cuts the program's path after its last backslash: "C:\build\tests.exe" gives "C:\build\".
// Without a backslash, npos + 1 wraps to 0 and the result is empty.
std::string programFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.rfind('\\') + 1);
}

std::string enginePath(const char *variant) {
    return programFolder() + moduleName(variant);
}

// GetModuleHandleA takes no reference, so asking does not change how long the engine stays loaded.
// It matches the file name only, whatever folder the module came from.
bool engineLoaded(const char *variant) {
    return GetModuleHandleA(moduleName(variant).c_str()) != nullptr;
}

// Waits for earlier servers before touching anything, so the options, journal and registry change
// only when no list-view server is running.
void StandInEngineTest::SetUp() {
    ASSERT_TRUE(waitForServersToEnd()) << "a stand-in list-view server of an earlier case runs";
    for (const char *option : kOptions)
        setOption(option, nullptr);
    char folder[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
    // The process id keeps the journals of two test programs apart. A file left under a reused id
    // is deleted before the engine can add to it.
    journalPath_ =
        std::string(folder) + "quorda-journal-" + std::to_string(GetCurrentProcessId()) + ".txt";
    DeleteFileA(journalPath_.c_str());
    ASSERT_TRUE(SetEnvironmentVariableA("QUORDA_SIM_JOURNAL", journalPath_.c_str()));
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kVendorKey);
    registerEngine(kFullEngine);
}

void StandInEngineTest::TearDown() {
    for (const char *variant : kVariants) {
        // An expectation rather than an assertion, so that the freeing and cleaning below still
        // happen after a failure. The loop drops one reference a turn and gives up after 16, so a
        // module that never unloads cannot hang the tests.
        EXPECT_FALSE(engineLoaded(variant)) << variant << " is still loaded";
        // Free it anyway, so that the next case in this process starts afresh.
        for (int i = 0; i < 16 && engineLoaded(variant); ++i)
            FreeLibrary(GetModuleHandleA(moduleName(variant).c_str()));
    }
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kVendorKey);
    SetEnvironmentVariableA("QUORDA_SIM_JOURNAL", nullptr);
    DeleteFileA(journalPath_.c_str());
}

// Creates the key if it is missing, so it also works after removeEngineKey.
void StandInEngineTest::setEngineValue(const std::string &bytes, DWORD type) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kEngineKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const LSTATUS status = setRegistryValue(key, kEngineValue, bytes, type);
    // Closed before the status is asserted, because a failed assertion returns from the function
    // at once.
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS);
}

// Leaves the key in place without its value, a different state from the one removeEngineKey makes.
void StandInEngineTest::removeEngineValue() {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEngineKey, 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    const LSTATUS status = RegDeleteValueA(key, kEngineValue);
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS);
}

void StandInEngineTest::removeEngineKey() {
    ASSERT_EQ(RegDeleteTreeA(HKEY_LOCAL_MACHINE, kVendorKey), ERROR_SUCCESS);
}

// Unsetting a variable that is not set may report failure, so a false result is accepted when
// value is null.
void StandInEngineTest::setOption(const char *name, const char *value) {
    ASSERT_TRUE(SetEnvironmentVariableA(name, value) || value == nullptr);
}

void StandInEngineTest::setEngineVersion(uint32_t version) {
    setOption("QUORDA_SIM_VERSION", hexWord(version).c_str());
}

std::vector<std::string> StandInEngineTest::journal() const {
    std::vector<std::string> lines;
    readJournal([&](const std::string &line) { lines.push_back(line); });
    return lines;
}

// If the journal does not exist yet, the first getline fails and take is not called: a missing
// file reads as an empty one.
void StandInEngineTest::readJournal(const std::function<void(const std::string &)> &take) const {
    std::ifstream file(journalPath_);
    for (std::string line; std::getline(file, line);)
        take(line);
}

// With five lines, a mark of 3 leaves the last two. A mark of 9 is cut to 5 and leaves none,
// instead of running past the end.
std::vector<std::string> StandInEngineTest::journalFrom(std::size_t mark) const {
    std::vector<std::string> lines = journal();
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(std::min(mark, lines.size())));
    return lines;
}

LSTATUS setRegistryValue(HKEY key, const char *name, const std::string &bytes, DWORD type) {
    // For "abc" the buffer holds "abcG" while the count passed stays 3, so the guard can be looked
    // at but is not stored.
    const std::string guarded = bytes + 'G';
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE *>(guarded.data()),
                          DWORD(bytes.size()));
}

std::string journalCodePage() {
    return " = cp" + std::to_string(GetACP()) + " ";
}

std::string journalDecoded(const std::string &text) {
    // One wide unit per byte is enough, as a double-byte character becomes a single unit; the
    // resize then trims to the length returned. An empty text makes the conversion return 0 and
    // stays empty.
    std::wstring wide(text.size(), L'\0');
    wide.resize(std::size_t(MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()),
                                                wide.data(), int(wide.size()))));
    // UTF-8 needs at most three bytes for one UTF-16 unit, so four leave room to spare.
    std::string decoded(4 * wide.size(), '\0');
    decoded.resize(
        std::size_t(WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), decoded.data(),
                                        int(decoded.size()), nullptr, nullptr)));
    return decoded;
}

// Turns "bytes: 0a 1b" into 10 and 27, stopping at the first word that is not hexadecimal. A line
// without the marker gives no bytes.
Bytes journalBytes(const std::string &line) {
    Bytes bytes;
    const std::size_t start = line.find("bytes: ");
    if (start == std::string::npos)
        return bytes;
    std::istringstream hex(line.substr(start + 7));
    for (unsigned value; hex >> std::hex >> value;)
        bytes.push_back(static_cast<unsigned char>(value));
    return bytes;
}

} // namespace quordakit_tests
