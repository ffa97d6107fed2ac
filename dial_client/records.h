/*
 * The records that cross between quordakit, its host and the dial engine
 * (the list-view server's records are in list_view_server_interface.h).
 *
 * Their layout is an interface: the engine (any library with the engine's
 * entry points, such as the stand-in in tools/dial-sim) reads them byte by
 * byte, so each size and offset of the 32-bit layout is checked here. Plain C,
 * so that the stand-in engine shares these declarations.
 */
#ifndef QUORDAKIT_RECORDS_H
#define QUORDAKIT_RECORDS_H

#include "quordakit.h"

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

/* The form word that says which record a status-window call carries. */
#define QUORDA_FORM_GUIDE 0x10000u
#define QUORDA_FORM_LIST 256u

/* The engine's object for one client, from TqOpenQuorda to TqCloseQuorda.
 * quordakit knows two of its words; the rest belongs to the engine. */
typedef struct EngineClient {
    uint32_t engineOwned[3];
    uint32_t clientId;
    uint32_t lastError; /* the client's last error code, also quordakit's own */
} EngineClient;

/* The record behind a QuordaHandle. */
struct QuordaHandle {
    uint32_t size; /* always QUORDA_HANDLE_SIZE in a valid handle */
    EngineClient *client;
};
#define QUORDA_HANDLE_SIZE 8u

/* A guide for the status window, passed with QUORDA_FORM_GUIDE. The texts are
 * the caller's; the record lives for one engine call. */
typedef struct GuideRecord {
    const char *statusText;
    uint32_t auxWord; /* always 0 */
    const char *label1;
    const char *label2;
    const char *label3;
    uint8_t auxFlag1; /* always 0 */
    uint8_t auxFlag2; /* always 0 */
    uint8_t unused[2];
} GuideRecord;

/* A list for the status window, passed with QUORDA_FORM_LIST. The pointers
 * are the caller's; the record lives for one engine call. The four list
 * words do not lie in the order of the exports' arguments. */
typedef struct ListRecord {
    uint32_t recordSize; /* always QUORDA_LIST_RECORD_SIZE */
    const ListItemRecord *items;
    int32_t itemCount;
    int32_t listParam1;
    int32_t listParam3;
    const char *title;
    int32_t listParam4;
    int32_t listParam2;
} ListRecord;
#define QUORDA_LIST_RECORD_SIZE 32u

static_assert(sizeof(void *) == 4, "the records are laid out for 32-bit Windows");

/* One check per field, for every record here and in
 * list_view_server_interface.h: the blocks look alike on purpose, so that a
 * failing check names the very field that moved. */

static_assert(sizeof(EngineClient) == 20, "EngineClient prefix");
static_assert(offsetof(EngineClient, clientId) == 12, "EngineClient.clientId");
static_assert(offsetof(EngineClient, lastError) == 16, "EngineClient.lastError");

static_assert(sizeof(struct QuordaHandle) == QUORDA_HANDLE_SIZE, "QuordaHandle");
static_assert(offsetof(struct QuordaHandle, size) == 0, "QuordaHandle.size");
static_assert(offsetof(struct QuordaHandle, client) == 4, "QuordaHandle.client");

static_assert(sizeof(GuideRecord) == 24, "GuideRecord");
static_assert(offsetof(GuideRecord, statusText) == 0, "GuideRecord.statusText");
static_assert(offsetof(GuideRecord, auxWord) == 4, "GuideRecord.auxWord");
static_assert(offsetof(GuideRecord, label1) == 8, "GuideRecord.label1");
static_assert(offsetof(GuideRecord, label2) == 12, "GuideRecord.label2");
static_assert(offsetof(GuideRecord, label3) == 16, "GuideRecord.label3");
static_assert(offsetof(GuideRecord, auxFlag1) == 20, "GuideRecord.auxFlag1");
static_assert(offsetof(GuideRecord, auxFlag2) == 21, "GuideRecord.auxFlag2");

static_assert(sizeof(ListItemRecord) == 16, "ListItemRecord");
static_assert(offsetof(ListItemRecord, itemParam0) == 0, "ListItemRecord.itemParam0");
static_assert(offsetof(ListItemRecord, itemText) == 4, "ListItemRecord.itemText");
static_assert(offsetof(ListItemRecord, itemParam1) == 8, "ListItemRecord.itemParam1");
static_assert(offsetof(ListItemRecord, itemParam2) == 12, "ListItemRecord.itemParam2");

static_assert(sizeof(ListRecord) == QUORDA_LIST_RECORD_SIZE, "ListRecord");
static_assert(offsetof(ListRecord, recordSize) == 0, "ListRecord.recordSize");
static_assert(offsetof(ListRecord, items) == 4, "ListRecord.items");
static_assert(offsetof(ListRecord, itemCount) == 8, "ListRecord.itemCount");
static_assert(offsetof(ListRecord, listParam1) == 12, "ListRecord.listParam1");
static_assert(offsetof(ListRecord, listParam3) == 16, "ListRecord.listParam3");
static_assert(offsetof(ListRecord, title) == 20, "ListRecord.title");
static_assert(offsetof(ListRecord, listParam4) == 24, "ListRecord.listParam4");
static_assert(offsetof(ListRecord, listParam2) == 28, "ListRecord.listParam2");

#endif
