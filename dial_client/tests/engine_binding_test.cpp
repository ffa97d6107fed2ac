// EngineBinding against the stand-in engines, with the registry value each
// case needs.
#include "engine_binding.h"
#include "stand_in_engine.h"

#include <algorithm>
#include <string>

namespace quordakit_tests {
namespace {

using quordakit::EngineBinding;
using quordakit::EngineEntry;

class EngineBindingTest : public StandInEngineTest {
  protected:
    void TearDown() override {
        // Unloading comes before the base class cleans up, so the binding no longer holds an
        // engine library at that point. A test that has already unloaded loses nothing here:
        // unload then just returns 0.
        binding.unload();
        StandInEngineTest::TearDown();
    }

    // Whether a load left the binding as it found it: nothing loaded, every
    // slot empty, every forwarding operation giving 0.
    void expectUnloaded() {
        for (std::size_t slot = 0; slot < quordakit::kEngineEntryCount; ++slot)
            EXPECT_EQ(binding.entryPoint(EngineEntry(slot)), nullptr) << "slot " << slot;
        EXPECT_FALSE(engineLoaded());
        // The operations would give the same 0 or null if an engine were called and failed, so the
        // journal's length is compared too: a forwarded call would have added lines.
        const std::size_t mark = journal().size();
        GuideRecord record{};
        EXPECT_EQ(binding.OpenQuorda(0, QUORDA_FORM_GUIDE, &record), nullptr);
        EXPECT_EQ(binding.MoveToLaunchState(nullptr), 0);
        EXPECT_EQ(journal().size(), mark) << "the engine was called";
    }

    EngineBinding binding;
};

// The slots in order, each with the name spelled out here.
struct SlotName {
    EngineEntry entry;
    // The number is written out rather than derived from entry, so reordering the enumerators
    // makes BindsEachSlotByItsName fail instead of moving the expectation along.
    std::size_t slot;
    const char *name;
};

const SlotName slotNames[] = {
    {EngineEntry::TqOpenQuorda, 0, "TqOpenQuorda"},
    {EngineEntry::TqCloseQuorda, 1, "TqCloseQuorda"},
    {EngineEntry::TqChangeStatusWindow, 2, "TqChangeStatusWindow"},
    {EngineEntry::TqChangeStatusWindowOnShift, 3, "TqChangeStatusWindowOnShift"},
    {EngineEntry::TqCaptureMessage, 4, "TqCaptureMessage"},
    {EngineEntry::TqReleaseCapture, 5, "TqReleaseCapture"},
    {EngineEntry::TqGetLastErrorCode, 6, "TqGetLastErrorCode"},
    {EngineEntry::TqGetVersion, 7, "TqGetVersion"},
    {EngineEntry::TqChangeListViewDefaultItem, 8, "TqChangeListViewDefaultItem"},
    {EngineEntry::TqChangeListViewDefaultItemOnShift, 9, "TqChangeListViewDefaultItemOnShift"},
    {EngineEntry::TqChangeStatusWindowAsMenu, 10, "TqChangeStatusWindowAsMenu"},
    {EngineEntry::TqEnableModalDlgEmulation, 11, "TqEnableModalDlgEmulation"},
    {EngineEntry::TqMoveToLaunchState, 12, "TqMoveToLaunchState"},
    {EngineEntry::TqEnableCancelButtonEvent, 13, "TqEnableCancelButtonEvent"},
};
// A slot added to the binding without a row here stops the build; otherwise the loops over
// slotNames would pass without checking it.
static_assert(std::size(slotNames) == quordakit::kEngineEntryCount);

TEST_F(EngineBindingTest, BindsEachSlotByItsName) {
    ASSERT_EQ(binding.load(), 1);
    // GetModuleHandleA finds the library that load() has already brought in and adds no reference,
    // so nothing has to be freed here and the later unload can still release it.
    const HMODULE engine = GetModuleHandleA("Quorda.dll");
    ASSERT_NE(engine, nullptr);
    for (const auto &s : slotNames) {
        EXPECT_EQ(static_cast<std::size_t>(s.entry), s.slot) << s.name;
        const auto expected = reinterpret_cast<EngineBinding::Proc>(GetProcAddress(engine, s.name));
        // Without this check a name the engine does not export would give null on both sides, and
        // the comparison below could pass.
        ASSERT_NE(expected, nullptr) << s.name;
        EXPECT_EQ(binding.entryPoint(s.entry), expected) << s.name;
    }
}

// A missing entry point leaves its own slot empty and no other.
TEST_F(EngineBindingTest, PartialEnginesLoadWithTheirMissingSlotsEmpty) {
    struct {
        const char *variant;
        bool (*has)(EngineEntry);
    } const cases[] = {
        {kOpenCloseOnlyEngine,
         [](EngineEntry e) {
             return e == EngineEntry::TqOpenQuorda || e == EngineEntry::TqCloseQuorda;
         }},
        {kEngineWithoutVersion, [](EngineEntry e) { return e != EngineEntry::TqGetVersion; }},
        {kEngineWithoutLaunch, [](EngineEntry e) { return e != EngineEntry::TqMoveToLaunchState; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variant);
        registerEngine(c.variant);
        ASSERT_EQ(binding.load(), 1);
        // Comparing two booleans checks both directions: an exported entry must be bound, and a
        // withheld one must be null. For kEngineWithoutVersion that means thirteen filled slots
        // and slot 7 empty.
        for (const auto &s : slotNames)
            EXPECT_EQ(binding.entryPoint(s.entry) != nullptr, c.has(s.entry)) << s.name;
        EXPECT_EQ(binding.unload(), 1);
        EXPECT_FALSE(engineLoaded(c.variant));
    }
}

TEST_F(EngineBindingTest, OpenCloseOnlyEngineGivesZeroForTheRest) {
    registerEngine(kOpenCloseOnlyEngine);
    ASSERT_EQ(binding.load(), 1);
    GuideRecord record{};
    EngineClient *client = binding.OpenQuorda(0, QUORDA_FORM_GUIDE, &record);
    ASSERT_NE(client, nullptr);
    uint32_t version = 0xAAAAAAAA;
    EXPECT_EQ(binding.GetVersion(client, &version), 0);
    EXPECT_EQ(version, 0xAAAAAAAAu);
    EXPECT_EQ(binding.ChangeStatusWindow(client, QUORDA_FORM_GUIDE, &record), 0);
    EXPECT_EQ(binding.ChangeStatusWindowOnShift(client, QUORDA_FORM_GUIDE, &record), 0);
    EXPECT_EQ(binding.ChangeListViewDefaultItem(client, 1), 0);
    EXPECT_EQ(binding.EnableModalDlgEmulation(client, 1), 0);
    EXPECT_EQ(binding.MoveToLaunchState(client), 0);
    EXPECT_EQ(binding.EnableCancelButtonEvent(client, 1), 0);
    EXPECT_EQ(binding.CloseQuorda(client), 1);
    // The journal is counted from its start, so these four lines also show that none of the seven
    // calls between open and close reached the engine.
    EXPECT_EQ(journal().size(), 4u) << "open, its record (two lines), close";
}

// The engine's path spelled with exactly `length` characters, padded with
// "." components that the loader takes out again.
std::string paddedEnginePath(std::size_t length) {
    std::string path = programFolder();
    const std::string file = "Quorda.dll";
    // The subtraction is unsigned, so length must cover the folder, the file name and, for an odd
    // rest, at least five characters more. With a folder of 50 characters, 199 leaves 139: "x\..\"
    // takes 5 and 67 pairs of ".\" fill the other 134. For 200 the rest is 140, which 70 pairs
    // fill.
    std::size_t padding = length - path.size() - file.size();
    if (padding % 2 == 1) { // "x\..\" evens out an odd count
        path += "x\\..\\";
        padding -= 5;
    }
    for (; padding > 0; padding -= 2)
        path += ".\\";
    return path + file;
}

// What the registry holds decides whether the engine loads. A value of 200
// bytes with its NUL fits the read and 201 do not; 200 bytes without a NUL
// are refused rather than cut to a path that names some other file.
TEST_F(EngineBindingTest, RegistryValueDecidesTheLoad) {
    ASSERT_LT(programFolder().size() + 20, 199u) << "build tree too deep for the padded paths";
    struct {
        const char *what;
        // Holds the value's raw bytes, with its size as the byte count. Rows that want a
        // terminator append it themselves, so "a value of no bytes" differs from "an empty text",
        // which is one NUL.
        std::string value;
        bool loads;
    } const cases[] = {
        {"the engine's path", enginePath(kFullEngine) + '\0', true},
        {"199 characters and the NUL: 200 bytes", paddedEnginePath(199) + '\0', true},
        {"200 characters and the NUL: 201 bytes", paddedEnginePath(200) + '\0', false},
        {"200 bytes without a NUL, the first 199 naming the engine", paddedEnginePath(199) + 'X',
         false},
        {"an empty text", std::string(1, '\0'), false},
        {"a value of no bytes", std::string(), false},
        {"a missing file", std::string("C:\\no\\such\\folder\\Quorda.dll") + '\0', false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setEngineValue(c.value);
        if (c.loads) {
            EXPECT_EQ(binding.load(), 1);
            EXPECT_TRUE(engineLoaded());
            EXPECT_EQ(binding.unload(), 1);
        } else {
            EXPECT_EQ(binding.load(), 0);
            expectUnloaded();
        }
    }
}

// A copy of the stand-in under a name of its own, planted in the current
// folder and in a folder below it, with the current folder set there for the
// case.
class PlantedEngineTest : public EngineBindingTest {
  protected:
    void SetUp() override {
        EngineBindingTest::SetUp();
        char temp[MAX_PATH];
        ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u);
        folder_ = std::string(temp) + "quorda-planted-" + std::to_string(GetCurrentProcessId());
        // The results go unchecked because a folder left by an earlier run is acceptable. If a
        // folder really is missing, the copy into it fails the assertion below, and FALSE lets
        // CopyFileA overwrite an old file.
        CreateDirectoryA(folder_.c_str(), nullptr);
        CreateDirectoryA((folder_ + "\\below").c_str(), nullptr);
        for (const std::string &copy : {plantedPath(), folder_ + "\\below\\" + kPlantedFile})
            ASSERT_TRUE(CopyFileA(enginePath(kFullEngine).c_str(), copy.c_str(), FALSE)) << copy;
        char current[MAX_PATH];
        ASSERT_NE(GetCurrentDirectoryA(sizeof current, current), 0u);
        previousFolder_ = current;
        ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
    }

    void TearDown() override {
        // The base class goes first because it unloads the binding, and Windows does not delete a
        // library file that is still loaded. The current folder is then restored before the
        // removals, since a process's current folder cannot be removed. The files and the inner
        // folder go before the outer one because RemoveDirectoryA takes only empty folders.
        EngineBindingTest::TearDown();
        EXPECT_FALSE(engineLoaded(kPlantedEngine));
        SetCurrentDirectoryA(previousFolder_.c_str());
        DeleteFileA(plantedPath().c_str());
        DeleteFileA((folder_ + "\\below\\" + kPlantedFile).c_str());
        RemoveDirectoryA((folder_ + "\\below").c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    std::string plantedPath() const { return folder_ + "\\" + kPlantedFile; }

    static constexpr const char *kPlantedEngine = "PlantedEngine";
    static constexpr const char *kPlantedFile = "PlantedEngine.dll";
    std::string folder_;

  private:
    std::string previousFolder_;
};

// Only an absolute path is loaded: anything else goes through the search
// path, which takes a library planted in the current folder or the host's.
TEST_F(PlantedEngineTest, OnlyAnAbsolutePathIsLoaded) {
    std::string forwardSlashes = plantedPath();
    std::replace(forwardSlashes.begin(), forwardSlashes.end(), '\\', '/');
    // The last two rows split the path after the drive. From C:\Temp\PlantedEngine.dll they would
    // make C:PlantedEngine.dll, which is relative to the drive's current folder, and
    // \Temp\PlantedEngine.dll, which takes the current drive. A temporary folder without a drive
    // letter would make them mean something else.
    ASSERT_EQ(plantedPath()[1], ':');
    struct {
        const char *what;
        std::string path;
        bool loads;
    } const cases[] = {
        {"the planted file's full path", plantedPath(), true},
        {"the full path with forward slashes", forwardSlashes, true},
        {"a file name", kPlantedFile, false},
        {"a path from the current folder", std::string(".\\") + kPlantedFile, false},
        {"a path into a folder below it", std::string("below\\") + kPlantedFile, false},
        {"a drive without a root", plantedPath().substr(0, 2) + kPlantedFile, false},
        {"a root without a drive", plantedPath().substr(2), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setEngineValue(c.path + '\0');
        // With the current folder set by SetUp, a refused row still leads to a planted file that
        // exists, so a 0 here comes from the form of the path and not from a missing library.
        EXPECT_EQ(binding.load(), c.loads ? 1 : 0);
        EXPECT_EQ(engineLoaded(kPlantedEngine), c.loads);
        binding.unload();
        EXPECT_FALSE(engineLoaded(kPlantedEngine));
    }
}

TEST_F(EngineBindingTest, MissingKeyOrValueLoadsNothing) {
    removeEngineValue();
    EXPECT_EQ(binding.load(), 0);
    expectUnloaded();
    removeEngineKey();
    EXPECT_EQ(binding.load(), 0);
    expectUnloaded();
}

TEST_F(EngineBindingTest, UnloadEmptiesTheSlotsAndReleasesTheLibrary) {
    EXPECT_EQ(binding.unload(), 0) << "nothing loaded yet";
    ASSERT_EQ(binding.load(), 1);
    GuideRecord record{};
    EngineClient *client = binding.OpenQuorda(0, QUORDA_FORM_GUIDE, &record);
    ASSERT_NE(client, nullptr);
    // The client is closed while the library is still loaded, because the code that closes it
    // lives there.
    EXPECT_EQ(binding.CloseQuorda(client), 1);

    EXPECT_EQ(binding.unload(), 1);
    EXPECT_FALSE(engineLoaded());
    expectUnloaded();
    EXPECT_EQ(binding.unload(), 0);
}

} // namespace
} // namespace quordakit_tests
