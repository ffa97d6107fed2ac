/*
 * Reports a received list to the simulator: a header with the call's values, then the title and
 * the entries, with texts bounded by the size of their fields. Without a record nothing is sent,
 * even if there are items.
 */
#include "server_report.h"

#include "sim_report_send.h"

void reportSetListView(ULONG clientId, const ServerListRecord *record, LONG itemCount,
                       const ServerListItemRecord *items, HRESULT status) {
    if (record == NULL)
        return;
    const SimReportHeader header = {
        .kind = SimReportServerList,
        .clientId = clientId,
        .result = status,
        .itemCount = itemCount,
        .listParams = {record->listParam1, record->listParam2, record->listParam3,
                       record->listParam4},
    };
    SimReport *report = reportBegin(header);
    reportText(report, record->title, sizeof record->title);
    for (LONG i = 0; items != NULL && i < itemCount; ++i) {
        /* Fills the place where an engine list has itemParam0, keeping three words per entry. */
        reportWord(report, 0);
        reportWord(report, (uint32_t)items[i].itemParam1);
        reportWord(report, (uint32_t)items[i].itemParam2);
        reportText(report, items[i].fittedText, sizeof items[i].fittedText);
    }
    reportSend(report);
}
