// The test's own installation of the stand-in engine (tools/dial-sim) in the
// build tree's Wine prefix: the registry value that names it, its options and
// its journal.
#pragma once

#include "word_format.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quordakit_tests {

// The stand-in variants, built beside the tests.
inline constexpr const char *kFullEngine = "Quorda";
inline constexpr const char *kOpenCloseOnlyEngine = "QuordaOpenCloseOnly";
inline constexpr const char *kEngineWithoutVersion = "QuordaNoVersion";
inline constexpr const char *kEngineWithoutLaunch = "QuordaNoLaunch";

// The Windows path of the folder that holds this test program, with its
// trailing backslash.
std::string programFolder();
std::string enginePath(const char *variant);
// Whether the variant is loaded in this process: the engine's open count,
// seen from outside.
bool engineLoaded(const char *variant = kFullEngine);

// Every case starts with the full stand-in registered, its options at their
// defaults and an empty journal. It ends with no stand-in loaded (a case that
// leaves one loaded fails) and the registry key removed.
class StandInEngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void registerEngine(const char *variant) { setEngineValue(enginePath(variant) + '\0'); }
    // The registry value, byte for byte (a NUL is stored only if given).
    void setEngineValue(const std::string &bytes, DWORD type = REG_SZ);
    void removeEngineValue();
    void removeEngineKey();

    // QUORDA_SIM_VERSION, QUORDA_SIM_RESULT, QUORDA_SIM_FAIL,
    // QUORDA_SIM_LIST_VIEW_STATUS, QUORDA_SIM_LIST_VIEW_EXIT,
    // QUORDA_SIM_LIST_VIEW_HOLD_MS, QUORDA_SIM_SERVER_IDLE_MS; null unsets.
    static void setOption(const char *name, const char *value);
    static void setEngineVersion(uint32_t version);

    std::vector<std::string> journal() const;
    // Each line in turn, for journals too long to hold.
    void readJournal(const std::function<void(const std::string &)> &take) const;
    // The lines written since a count taken earlier from journal().size().
    std::vector<std::string> journalFrom(std::size_t mark) const;

  private:
    std::string journalPath_;
};

// Stores exactly these bytes as the value. The platform (Windows and Wine
// alike) adds a NUL to a string value that is not counted with its NUL when
// the byte after the counted ones is a NUL; a guard byte there keeps it out.
LSTATUS setRegistryValue(HKEY key, const char *name, const std::string &bytes, DWORD type);

// What a journal line puts between a text beyond ASCII and the text decoded:
// " = cp932 " under code page 932.
std::string journalCodePage();
// A text decoded as a journal line shows it: from the process's ANSI code
// page into UTF-8 (for texts without quotes, backslashes or control codes).
std::string journalDecoded(const std::string &text);

// The bytes of a journal line "... bytes: 0a 1b ...".
Bytes journalBytes(const std::string &line);

} // namespace quordakit_tests
