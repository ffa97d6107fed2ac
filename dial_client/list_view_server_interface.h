/*
 * The list-view server's interface and records, as widl declares them from
 * list_view_server.idl, with the checks that hold them to the layout the
 * server reads: every size and offset of the 32-bit build, and SetListView at
 * method 12. Plain C and C++, shared with the stand-in server.
 */
#ifndef QUORDAKIT_LIST_VIEW_SERVER_INTERFACE_H
#define QUORDAKIT_LIST_VIEW_SERVER_INTERFACE_H

#include "list_view_server.h"

#include <assert.h>
#include <stddef.h>

static_assert(sizeof(ServerListItemRecord) == 40, "ServerListItemRecord");
static_assert(offsetof(ServerListItemRecord, fittedText) == 0, "ServerListItemRecord.fittedText");
static_assert(sizeof(((ServerListItemRecord *)0)->fittedText) == 32,
              "ServerListItemRecord.fittedText");
static_assert(offsetof(ServerListItemRecord, itemParam1) == 32, "ServerListItemRecord.itemParam1");
static_assert(offsetof(ServerListItemRecord, itemParam2) == 36, "ServerListItemRecord.itemParam2");

static_assert(sizeof(ServerListRecord) == 60, "ServerListRecord");
static_assert(offsetof(ServerListRecord, itemCount) == 0, "ServerListRecord.itemCount");
static_assert(offsetof(ServerListRecord, listParam1) == 4, "ServerListRecord.listParam1");
static_assert(offsetof(ServerListRecord, listParam3) == 8, "ServerListRecord.listParam3");
static_assert(offsetof(ServerListRecord, title) == 12, "ServerListRecord.title");
static_assert(sizeof(((ServerListRecord *)0)->title) == 32, "ServerListRecord.title");
static_assert(offsetof(ServerListRecord, listParam4) == 44, "ServerListRecord.listParam4");
static_assert(offsetof(ServerListRecord, listParam2) == 48, "ServerListRecord.listParam2");
static_assert(offsetof(ServerListRecord, formWord) == 52, "ServerListRecord.formWord");
static_assert(offsetof(ServerListRecord, listAuxWord) == 56, "ServerListRecord.listAuxWord");

/* The method table is declared for C (and C++ built with CINTERFACE). */
#if !defined(__cplusplus) || defined(CINTERFACE)
static_assert(offsetof(IListViewServerVtbl, SetListView) == 12 * sizeof(void *),
              "IListViewServer::SetListView is method 12");
#endif

#endif
