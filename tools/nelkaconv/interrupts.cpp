#include "interrupts.h"

#include "directory.h"

#include <csignal>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tool::interrupts {

namespace {

// Read by the handler; changed only while interrupts are held off, so the
// handler never sees them half-changed and never allocates.
// Never destroyed, so that an interrupt during the program's exit finds them.
const Directory *temporaryDirectory = nullptr;
std::string &temporaryFile = *new std::string;
std::string &message = *new std::string("nelkaconv: interrupted\n");
int holds = 0; // Hold nests

void removeTemporary() {
    if (temporaryDirectory != nullptr && !temporaryFile.empty())
        temporaryDirectory->Remove(temporaryFile.c_str());
}

#if defined(_WIN32)

constexpr int WineQuit = 3; // SIGQUIT, which Wine turns into the main thread's end

// The handler runs on a thread of its own: the lock keeps it from acting in
// the middle of a rename. It never leaves the lock, as the process ends.
CRITICAL_SECTION lock;
HANDLE mainThread, done, watcher;

// Without the lock once the main thread is gone: it may have ended holding it.
[[noreturn]] void stop(int signal, bool mainThreadRuns = true) {
    if (mainThreadRuns)
        EnterCriticalSection(&lock);
    // The temporary is open with FILE_SHARE_DELETE, so it can go while open:
    // it disappears when the process has ended.
    removeTemporary();
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()),
              &written, nullptr);
    // Not ExitProcess: the main thread may hold the C runtime's locks.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(128 + signal));
    for (;;)
        Sleep(INFINITE);
}

int signalOf(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    default: // CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT
        return SIGTERM;
    }
}

BOOL WINAPI onControl(DWORD event) {
    stop(signalOf(event));
}

DWORD WINAPI watch(void *) {
    const HANDLE either[] = {done, mainThread};
    if (WaitForMultipleObjects(2, either, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        stop(WineQuit, false);
    return 0;
}

#else

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void onSignal(int signal) {
    removeTemporary();
    [[maybe_unused]] const ssize_t ignored = write(2, message.data(), message.size());
    _exit(128 + signal);
}

sigset_t handled() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : Signals)
        sigaddset(&set, signal);
    return set;
}

#endif

void expect(const Directory *directory, const char *temporary, const char *note) {
    Hold hold;
    temporaryDirectory = directory;
    temporaryFile = temporary != nullptr ? temporary : "";
    message = std::string("nelkaconv: interrupted") + (note != nullptr ? "; " : "") +
              (note != nullptr ? note : "") + "\n";
}

} // namespace

#if defined(_WIN32)

Installed::Installed() {
    InitializeCriticalSection(&lock);
    SetConsoleCtrlHandler(onControl, TRUE);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread,
                    SYNCHRONIZE, FALSE, 0);
    done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    watcher = CreateThread(nullptr, 0, watch, nullptr, 0, nullptr);
}

// The watcher ends first: Wine 8 may crash a process that exits while a
// second thread of it is alive.
Installed::~Installed() {
    SetEvent(done);
    WaitForSingleObject(watcher, INFINITE);
}

Hold::Hold() {
    EnterCriticalSection(&lock);
    ++holds;
}

Hold::~Hold() {
    --holds;
    LeaveCriticalSection(&lock);
}

#else

Installed::Installed() {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_mask = handled();
    for (const int signal : Signals) {
        // An ignored signal stays ignored, as for a command started with nohup.
        struct sigaction old = {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

Installed::~Installed() = default;

Hold::Hold() {
    const sigset_t set = handled();
    if (holds++ == 0)
        sigprocmask(SIG_BLOCK, &set, nullptr);
}

Hold::~Hold() {
    const sigset_t set = handled();
    if (--holds == 0)
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

#endif

void Expect(const char *note) {
    expect(nullptr, nullptr, note);
}

void Expect(const Directory &directory, const char *temporary, const char *note) {
    expect(&directory, temporary, note);
}

} // namespace tool::interrupts
