#include "interrupts.h"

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
std::string &temporaryFile = *new std::string;
std::string &message = *new std::string("nelkaconv: interrupted\n");
int holds = 0; // Hold nests

#if defined(_WIN32)

// The handler runs on a thread of its own: the lock keeps it from acting in
// the middle of a rename. It never leaves the lock, as the process ends.
CRITICAL_SECTION lock;

int signalOf(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    default:
        return SIGTERM;
    }
}

BOOL WINAPI onControl(DWORD event) {
    EnterCriticalSection(&lock);
    // The temporary is open with FILE_SHARE_DELETE, so it can go while open:
    // it disappears when the process has ended.
    if (!temporaryFile.empty())
        DeleteFileA(temporaryFile.c_str());
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()),
              &written, nullptr);
    // Not ExitProcess: the main thread may hold the C runtime's locks.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(128 + signalOf(event)));
    return TRUE;
}

#else

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int signal) {
    if (!temporaryFile.empty())
        unlink(temporaryFile.c_str());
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

} // namespace

#if defined(_WIN32)

void Install() {
    InitializeCriticalSection(&lock);
    SetConsoleCtrlHandler(onControl, TRUE);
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

void Install() {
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

void Expect(const char *temporary, const char *note) {
    Hold hold;
    temporaryFile = temporary != nullptr ? temporary : "";
    message = std::string("nelkaconv: interrupted") + (note != nullptr ? "; " : "") +
              (note != nullptr ? note : "") + "\n";
}

} // namespace tool::interrupts
