/*
 * The stand-in dial engine: the fourteen entry points of a dial engine with no
 * device behind them. Each call is written to the journal with its arguments,
 * its decoded records and its result; what each call returns comes from the
 * environment (sim_options.h).
 */
#include "engine_entry_points.h"
#include "journal.h"
#include "record_journal.h"
#include "record_report.h"
#include "sim_options.h"

#include <windows.h>

#include <stdarg.h>
#include <stdio.h>

/* The code a failing entry point leaves in its client's lastError. */
#define DIAL_SIM_ERR_FAILED 0x00000E01u

/* engineOwned[0] of every client this engine made. */
#define DIAL_SIM_CLIENT_MAGIC 0x4D495351u /* "QSIM" */

/* Client identifiers count from 1 each time the engine is loaded. */
static uint32_t nextClientId = 1;

/* The nine entry points quordakit calls, checked against its types. */
#define DIAL_SIM_CALLED(name) name##Fn name;
#define DIAL_SIM_BOUND(name)
QUORDA_ENGINE_ENTRY_POINTS(DIAL_SIM_CALLED, DIAL_SIM_BOUND)
#undef DIAL_SIM_CALLED
#undef DIAL_SIM_BOUND

/* The five it binds but never calls; their arguments are this engine's own. */
int32_t QUORDA_CALL TqCaptureMessage(EngineClient *client);
int32_t QUORDA_CALL TqReleaseCapture(EngineClient *client);
int32_t QUORDA_CALL TqGetLastErrorCode(EngineClient *client);
int32_t QUORDA_CALL TqChangeListViewDefaultItemOnShift(EngineClient *client, int32_t itemNumber);
int32_t QUORDA_CALL TqChangeStatusWindowAsMenu(EngineClient *client, uint32_t form,
                                               const void *record);

static void clientName(const EngineClient *client, char *name, size_t size) {
    snprintf(name, size, "client %u", client->clientId);
}

static void journalCall(const char *who, const char *format, ...)
    __attribute__((format(gnu_printf, 2, 3)));

static void journalCall(const char *who, const char *format, ...) {
    JournalLine line;
    lineClear(&line);
    lineAppend(&line, "%s: ", who);
    va_list args;
    va_start(args, format);
    lineAppendV(&line, format, args);
    va_end(args);
    journalWrite(&line);
}

/* Whether the client is one of this engine's; a call on anything else is
 * journalled and goes no further. */
static int knownClient(const EngineClient *client, const char *entryPoint) {
    if (client != NULL && client->engineOwned[0] == DIAL_SIM_CLIENT_MAGIC)
        return 1;
    journalCall("engine", "%s on an unknown client %p = 0", entryPoint, (const void *)client);
    return 0;
}

/* 0 with the engine's error code when the entry point is asked to fail,
 * otherwise the configured result. */
static int32_t resultOf(EngineClient *client, const char *entryPoint) {
    if (simFails(entryPoint)) {
        client->lastError = DIAL_SIM_ERR_FAILED;
        return 0;
    }
    return simResult();
}

EngineClient *QUORDA_CALL TqOpenQuorda(int32_t openParam, uint32_t form,
                                       const GuideRecord *record) {
    if (simFails(__func__)) {
        journalCall("engine", "%s(0x%08x, 0x%08x, record) = null, failing as asked", __func__,
                    (uint32_t)openParam, form);
        journalStatusRecord("engine", "status window", form, record);
        return NULL;
    }
    EngineClient *client = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *client);
    if (client == NULL) {
        journalCall("engine", "%s: out of memory", __func__);
        return NULL;
    }
    client->engineOwned[0] = DIAL_SIM_CLIENT_MAGIC;
    client->engineOwned[1] = (uint32_t)openParam;
    client->clientId = nextClientId++;
    char who[32];
    clientName(client, who, sizeof who);
    journalCall(who, "%s(0x%08x, 0x%08x, record) = %s", __func__, (uint32_t)openParam, form, who);
    journalStatusRecord(who, "status window", form, record);
    reportValue(SimReportOpen, client->clientId, 0, 1, (uint32_t)openParam);
    reportStatusRecord(client->clientId, 0, 1, form, record);
    return client;
}

int32_t QUORDA_CALL TqCloseQuorda(EngineClient *client) {
    if (!knownClient(client, __func__))
        return 0;
    const int32_t result = resultOf(client, __func__);
    char who[32];
    clientName(client, who, sizeof who);
    journalCall(who, "%s() = %d", __func__, result);
    reportValue(SimReportClose, client->clientId, 0, result, 0);
    /* The client is gone whatever the result: quordakit never uses it again. */
    client->engineOwned[0] = 0;
    HeapFree(GetProcessHeap(), 0, client);
    return result;
}

/* shifted: the state whose window it is, for the simulator; a window that is
 * neither state's is not shown there. */
static int32_t changeStatusWindow(const char *entryPoint, const char *window, int shifted,
                                  EngineClient *client, uint32_t form, const void *record) {
    if (!knownClient(client, entryPoint))
        return 0;
    const int32_t result = resultOf(client, entryPoint);
    char who[32];
    clientName(client, who, sizeof who);
    journalCall(who, "%s(0x%08x, record) = %d", entryPoint, form, result);
    journalStatusRecord(who, window, form, record);
    if (shifted >= 0)
        reportStatusRecord(client->clientId, (uint32_t)shifted, result, form, record);
    return result;
}

int32_t QUORDA_CALL TqChangeStatusWindow(EngineClient *client, uint32_t form, const void *record) {
    return changeStatusWindow(__func__, "status window", 0, client, form, record);
}

int32_t QUORDA_CALL TqChangeStatusWindowOnShift(EngineClient *client, uint32_t form,
                                                const void *record) {
    return changeStatusWindow(__func__, "shifted status window", 1, client, form, record);
}

int32_t QUORDA_CALL TqChangeStatusWindowAsMenu(EngineClient *client, uint32_t form,
                                               const void *record) {
    return changeStatusWindow(__func__, "menu status window", -1, client, form, record);
}

int32_t QUORDA_CALL TqGetVersion(EngineClient *client, uint32_t *version) {
    if (!knownClient(client, __func__))
        return 0;
    const int32_t result = resultOf(client, __func__);
    const uint32_t word = simVersion();
    char who[32];
    clientName(client, who, sizeof who);
    if (version == NULL) {
        journalCall(who, "%s(null) = %d", __func__, result);
        return result;
    }
    /* Written on failure too: a caller must go by the result, not the word. */
    *version = word;
    journalCall(who, "%s(word) = %d, word 0x%08x", __func__, result, word);
    reportValue(SimReportVersion, client->clientId, 0, result, word);
    return result;
}

/* An entry point that takes the client and, when hasValue, one 32-bit value;
 * shown in the simulator as a report of the kind, for the state shifted. */
static int32_t valueCall(const char *entryPoint, SimReportKind kind, uint32_t shifted,
                         EngineClient *client, int hasValue, int32_t value) {
    if (!knownClient(client, entryPoint))
        return 0;
    const int32_t result = resultOf(client, entryPoint);
    char who[32];
    clientName(client, who, sizeof who);
    if (hasValue)
        journalCall(who, "%s(0x%08x) = %d", entryPoint, (uint32_t)value, result);
    else
        journalCall(who, "%s() = %d", entryPoint, result);
    if (kind != SimReportNone)
        reportValue(kind, client->clientId, shifted, result, (uint32_t)value);
    return result;
}

int32_t QUORDA_CALL TqChangeListViewDefaultItem(EngineClient *client, int32_t itemNumber) {
    return valueCall(__func__, SimReportDefaultItem, 0, client, 1, itemNumber);
}

int32_t QUORDA_CALL TqChangeListViewDefaultItemOnShift(EngineClient *client, int32_t itemNumber) {
    return valueCall(__func__, SimReportDefaultItem, 1, client, 1, itemNumber);
}

int32_t QUORDA_CALL TqEnableModalDlgEmulation(EngineClient *client, int32_t enable) {
    return valueCall(__func__, SimReportModalDialog, 0, client, 1, enable);
}

int32_t QUORDA_CALL TqEnableCancelButtonEvent(EngineClient *client, int32_t enable) {
    return valueCall(__func__, SimReportCancelButton, 0, client, 1, enable);
}

int32_t QUORDA_CALL TqMoveToLaunchState(EngineClient *client) {
    return valueCall(__func__, SimReportLauncher, 0, client, 0, 0);
}

int32_t QUORDA_CALL TqCaptureMessage(EngineClient *client) {
    return valueCall(__func__, SimReportNone, 0, client, 0, 0);
}

int32_t QUORDA_CALL TqReleaseCapture(EngineClient *client) {
    return valueCall(__func__, SimReportNone, 0, client, 0, 0);
}

int32_t QUORDA_CALL TqGetLastErrorCode(EngineClient *client) {
    if (!knownClient(client, __func__))
        return 0;
    char who[32];
    clientName(client, who, sizeof who);
    journalCall(who, "%s() = 0x%08x", __func__, client->lastError);
    return (int32_t)client->lastError;
}
