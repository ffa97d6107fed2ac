/*
 * Journal lines for what the stand-in list-view server receives: each call
 * with its client and status, the list record and every item, each decoded
 * for a person (with texts beyond ASCII decoded as record_journal.h shows)
 * and again as its bytes exactly as they arrived.
 */
#ifndef DIAL_SIM_SERVER_JOURNAL_H
#define DIAL_SIM_SERVER_JOURNAL_H

#include "list_view_server_interface.h"

void journalServerEvent(const char *event);
void journalSetListView(ULONG clientId, const ServerListRecord *record, LONG itemCount,
                        const ServerListItemRecord *items, HRESULT status);

#endif
