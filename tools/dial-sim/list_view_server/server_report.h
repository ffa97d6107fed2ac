/*
 * Reports to the dial simulator of the lists the stand-in list-view server
 * receives, with each text as its fixed field holds it.
 */
#ifndef DIAL_SIM_SERVER_REPORT_H
#define DIAL_SIM_SERVER_REPORT_H

#include "list_view_server_interface.h"

void reportSetListView(ULONG clientId, const ServerListRecord *record, LONG itemCount,
                       const ServerListItemRecord *items, HRESULT status);

#endif
