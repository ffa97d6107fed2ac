/*
 * Gathers a report in one heap buffer and exchanges it for a one-byte answer over the simulator's
 * named pipe. reportBegin writes the header, reportText and reportWord add to it in the order the
 * report's kind requires, and reportSend delivers and frees it. Pipe operations are overlapped so
 * that each wait can time out.
 */
#include "sim_report_send.h"

#include <windows.h>

#include <string.h>

/* How long a sender waits for a busy pipe, and then for each of its write and
 * the simulator's answer: a simulator that hangs delays a call, never stops
 * it. */
#define SIM_WAIT_MS 2000

struct SimReport {
    size_t length;
    unsigned char bytes[SIM_REPORT_CAPACITY];
};

static_assert(sizeof(SimReportHeader) <= SIM_REPORT_CAPACITY, "a header fits in a report");

/* The header comes by value, so setting its code page leaves the caller's copy alone. The report
   belongs to the caller until reportSend. */
SimReport *reportBegin(SimReportHeader header) {
    SimReport *report = HeapAlloc(GetProcessHeap(), 0, sizeof *report);
    if (report == NULL)
        return NULL;
    header.codePage = GetACP();
    memcpy(report->bytes, &header, sizeof header);
    report->length = sizeof header;
    return report;
}

static void append(SimReport *report, const void *bytes, size_t count) {
    if (report == NULL)
        return;
    /* length never exceeds the buffer's size, so this can't wrap below zero. */
    const size_t room = sizeof report->bytes - report->length;
    if (count > room)
        count = room;
    memcpy(report->bytes + report->length, bytes, count);
    report->length += count;
}

void reportWord(SimReport *report, uint32_t word) {
    append(report, &word, sizeof word);
}

void reportText(SimReport *report, const char *text, size_t size) {
    if (report == NULL)
        return;
    if (text == NULL) {
        reportWord(report, SIM_NULL_TEXT);
        return;
    }
    const char *end = memchr(text, '\0', size);
    size_t length = end != NULL ? (size_t)(end - text) : size;
    const size_t room = sizeof report->bytes - report->length;
    if (room < sizeof(uint32_t))
        return;
    /* The length word must state the bytes that really follow, so the text is cut before the word
       is written. With 10 bytes of room, a text of 20 is sent as the length 6 and 6 bytes. */
    if (length > room - sizeof(uint32_t))
        length = room - sizeof(uint32_t);
    reportWord(report, (uint32_t)length);
    append(report, text, length);
}

/* Waits for an overlapped operation; cancels it when it takes too long. */
static BOOL finish(HANDLE pipe, OVERLAPPED *overlapped, BOOL started, DWORD *count) {
    /* ERROR_IO_PENDING only means that the operation is still running; any other error ends it
       here. */
    if (!started && GetLastError() != ERROR_IO_PENDING)
        return FALSE;
    if (WaitForSingleObject(overlapped->hEvent, SIM_WAIT_MS) != WAIT_OBJECT_0) {
        CancelIo(pipe);
        /* Waits until the cancelled operation has really ended: until then the system may still
           use the OVERLAPPED and the buffer, which the caller is about to give up. */
        GetOverlappedResult(pipe, overlapped, count, TRUE);
        return FALSE;
    }
    return GetOverlappedResult(pipe, overlapped, count, FALSE);
}

static HANDLE openPipe(void) {
    HANDLE pipe = CreateFileW(SIM_PIPE_NAME, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, NULL);
    /* Busy: the simulator is answering another sender. */
    if (pipe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY &&
        WaitNamedPipeW(SIM_PIPE_NAME, SIM_WAIT_MS))
        pipe = CreateFileW(SIM_PIPE_NAME, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, NULL);
    return pipe;
}

/* Frees the report on every path, so the caller must not touch it afterwards. */
int reportSend(SimReport *report) {
    if (report == NULL)
        return -1;
    int answered = -1;
    HANDLE pipe = openPipe();
    HANDLE event = CreateEventW(NULL, TRUE, FALSE, NULL);
    if (pipe != INVALID_HANDLE_VALUE && event != NULL) {
        OVERLAPPED overlapped = {.hEvent = event};
        DWORD count = 0;
        char answer;
        if (finish(pipe, &overlapped,
                   WriteFile(pipe, report->bytes, (DWORD)report->length, NULL, &overlapped),
                   &count)) {
            /* The event is a manual-reset one and stays signalled after the write; the read needs
               it cleared. */
            ResetEvent(event);
            if (finish(pipe, &overlapped, ReadFile(pipe, &answer, 1, NULL, &overlapped), &count) &&
                count == 1)
                answered = answer;
        }
    }
    if (event != NULL)
        CloseHandle(event);
    if (pipe != INVALID_HANDLE_VALUE)
        CloseHandle(pipe);
    HeapFree(GetProcessHeap(), 0, report);
    return answered;
}
