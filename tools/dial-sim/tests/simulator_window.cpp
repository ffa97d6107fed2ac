/*
 * Runs DialSimulator.exe for a test, reads its controls with window messages and sends it requests
 * as reports. A successful start comes first, as it finds the window that the reading methods and
 * stop work on. kill puts the object back to where it began, so start calls it before a new run
 * and stop calls it to clean up. Waits are bounded, so a hanging simulator fails a test instead of
 * blocking it.
 */
#include "simulator_window.h"

#include "stand_in_engine.h"

extern "C" {
#include "sim_report_send.h"
#include "simulator_controls.h"
}

namespace dial_sim_tests {

namespace {

// A simulator starts in well under a second; a loaded machine gets more.
constexpr DWORD kStartWaitMs = 20000;
constexpr DWORD kStepMs = 50;
// A reply that takes longer means the simulator hangs.
constexpr UINT kReplyMs = 5000;

std::string utf8(const std::wstring &wide) {
    if (wide.empty())
        return {};
    // The first call only measures. Both are given the length, so no terminator is counted: two
    // kanji give 6 bytes.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string text(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(), size, nullptr,
                        nullptr);
    return text;
}

// Gives -1 when no reply comes in time. A list box's own error is -1 as well, so callers need only
// test for a negative result.
LRESULT ask(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(control, message, wParam, lParam, SMTO_ABORTIFHUNG, kReplyMs, &result))
        return -1;
    return LRESULT(result);
}

} // namespace

bool askSimulator(int kind, const std::string &text) {
    SimReportHeader header{};
    header.kind = uint32_t(kind);
    SimReport *report = reportBegin(header);
    if (!text.empty())
        reportText(report, text.c_str(), text.size());
    return reportSend(report) == SIM_ANSWER_DONE;
}

bool SimulatorProcess::start() {
    kill();
    // The quotes keep a folder name with spaces in one piece.
    std::string command = "\"" + quordakit_tests::programFolder() + "DialSimulator.exe\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_))
        return false;
    for (DWORD waited = 0; waited < kStartWaitMs; waited += kStepMs) {
        // A simulator that has already ended will never answer, so there is no use in waiting on.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0)
            return false;
        window_ = FindWindowW(SIM_WINDOW_CLASS, nullptr);
        // The window can exist before the simulator answers reports, so both are needed.
        if (window_ != nullptr && askSimulator(SimReportPing))
            return true;
        Sleep(kStepMs);
    }
    // After 400 rounds of 50 ms. The process is left to kill, which the destructor calls too.
    return false;
}

bool SimulatorProcess::stop() {
    if (process_.hProcess == nullptr)
        return true;
    PostMessageW(window_, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(process_.hProcess, kStartWaitMs) == WAIT_OBJECT_0;
    // Closes the handles, and ends a simulator that ignored the request; the result was taken
    // before, so it stays false.
    kill();
    return ended;
}

void SimulatorProcess::kill() {
    if (process_.hProcess == nullptr)
        return;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process_.hProcess, 1);
        // Termination is not finished when TerminateProcess returns. Without the wait, the next
        // start could find the old window.
        WaitForSingleObject(process_.hProcess, kStartWaitMs);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    process_ = {};
    window_ = nullptr;
}

std::string SimulatorProcess::text(int control) const {
    HWND child = GetDlgItem(window_, control);
    if (child == nullptr)
        return "(no control " + std::to_string(control) + ")";
    const LRESULT length = ask(child, WM_GETTEXTLENGTH, 0, 0);
    if (length < 0)
        return "(no answer)";
    // WM_GETTEXT counts the terminator in the size it is given but not in the length it returns.
    std::wstring wide(std::size_t(length) + 1, L'\0');
    const LRESULT copied = ask(child, WM_GETTEXT, wide.size(), LPARAM(wide.data()));
    wide.resize(std::size_t(copied < 0 ? 0 : copied));
    return utf8(wide);
}

std::vector<std::string> SimulatorProcess::lines(int control) const {
    HWND child = GetDlgItem(window_, control);
    std::vector<std::string> lines;
    const LRESULT count = ask(child, LB_GETCOUNT, 0, 0);
    // A failed count is negative, so the result is then empty.
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = ask(child, LB_GETTEXTLEN, WPARAM(i), 0);
        std::wstring wide(std::size_t(length < 0 ? 0 : length) + 1, L'\0');
        const LRESULT copied = ask(child, LB_GETTEXT, WPARAM(i), LPARAM(wide.data()));
        wide.resize(std::size_t(copied < 0 ? 0 : copied));
        lines.push_back(utf8(wide));
    }
    return lines;
}

bool SimulatorProcess::screenshot(const std::string &path) const {
    return askSimulator(SimReportScreenshot, path);
}

} // namespace dial_sim_tests
