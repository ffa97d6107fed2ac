#include "pipe_listener.h"

#include "sim_report.h"

typedef struct Listener {
    HANDLE pipe;
    HWND window;
    unsigned char report[SIM_REPORT_CAPACITY];
} Listener;

static DWORD WINAPI listen(void *parameter) {
    Listener *listener = parameter;
    for (;;) {
        /* A sender that came and went before the connection leaves the pipe
         * to be disconnected first. */
        if (!ConnectNamedPipe(listener->pipe, NULL) && GetLastError() != ERROR_PIPE_CONNECTED) {
            DisconnectNamedPipe(listener->pipe);
            Sleep(10);
            continue;
        }
        DWORD size = 0;
        if (ReadFile(listener->pipe, listener->report, sizeof listener->report, &size, NULL)) {
            const char answer =
                (char)SendMessageW(listener->window, WM_SIM_REPORT, size, (LPARAM)listener->report);
            DWORD written;
            if (WriteFile(listener->pipe, &answer, 1, &written, NULL))
                FlushFileBuffers(listener->pipe);
        }
        DisconnectNamedPipe(listener->pipe);
    }
    return 0;
}

int listenForReports(HWND window) {
    /* One instance, reused by one sender after another: a sender that finds it
     * busy waits for it. */
    HANDLE pipe = CreateNamedPipeW(
        SIM_PIPE_NAME, PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 16,
        SIM_REPORT_CAPACITY, 0, NULL);
    if (pipe == INVALID_HANDLE_VALUE)
        return 0;
    Listener *listener = HeapAlloc(GetProcessHeap(), 0, sizeof *listener);
    if (listener == NULL) {
        CloseHandle(pipe);
        return 0;
    }
    listener->pipe = pipe;
    listener->window = window;
    /* It lives as long as the process. */
    HANDLE thread = CreateThread(NULL, 0, listen, listener, 0, NULL);
    if (thread == NULL) {
        HeapFree(GetProcessHeap(), 0, listener);
        CloseHandle(pipe);
        return 0;
    }
    CloseHandle(thread);
    return 1;
}
