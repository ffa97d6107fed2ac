/*
 * Reports from the stand-in engine and the stand-in list-view server to the
 * dial simulator (DialSimulator.exe), which shows what they receive.
 *
 * Each report is one message on the simulator's named pipe: a header, then
 * the report's texts and words in the order its kind names. The sender waits
 * for the simulator's one-byte answer, so that the simulator shows a call
 * before the call returns. Without a simulator the pipe does not exist and a
 * report costs one failed open; nothing else changes.
 */
#ifndef DIAL_SIM_REPORT_H
#define DIAL_SIM_REPORT_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#define SIM_PIPE_NAME L"\\\\.\\pipe\\QuordaDialSimulator"

/* A report is at most this long; texts that do not fit are cut. */
#define SIM_REPORT_CAPACITY 65536u

/* The simulator's one-byte answer. */
#define SIM_ANSWER_DONE 1
#define SIM_ANSWER_FAILED 0

/* A text: its length in bytes, then the bytes, in the header's code page. */
#define SIM_NULL_TEXT 0xFFFFFFFFu

typedef enum SimReportKind {
    /* Never sent: a call that the simulator does not show. */
    SimReportNone,
    /* value: openParam. The initial guide follows as a report of its own. */
    SimReportOpen,
    SimReportClose,
    /* value: the version word. */
    SimReportVersion,
    /* texts: status, label 1, 2 and 3. */
    SimReportGuide,
    /* A list in the engine's status-window form. itemCount: as the record
     * says; listParams; then the title and, for each item sent, three words
     * (itemParam0, itemParam1, itemParam2) and its text. */
    SimReportEngineList,
    /* A list as the list-view server receives it: as SimReportEngineList,
     * with the title and item texts as their fixed fields hold them and
     * itemParam0 always 0. */
    SimReportServerList,
    /* value: the item number. */
    SimReportDefaultItem,
    SimReportLauncher,
    /* value: the switch's value. */
    SimReportModalDialog,
    SimReportCancelButton,
    /* From the simulator's own command line, not from the stand-ins: */
    /* text: the path of a bitmap file to write the window to. */
    SimReportScreenshot,
    /* Nothing: answered once the simulator listens. */
    SimReportPing,
} SimReportKind;

typedef struct SimReportHeader {
    uint32_t kind;
    uint32_t clientId;
    /* The ANSI code page of the sender: the code page of the texts. */
    uint32_t codePage;
    /* 0: the normal state; 1: the shifted state. */
    uint32_t shifted;
    /* The call's result: nonzero for success, or the server's HRESULT. */
    int32_t result;
    uint32_t value;
    int32_t itemCount;
    int32_t listParams[4]; /* listParam1 to listParam4 */
} SimReportHeader;

static_assert(sizeof(SimReportHeader) == 44, "SimReportHeader");

#endif
