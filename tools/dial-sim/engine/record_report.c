/*
 * Sends the simulator what an engine call received. A report starts from a header, takes its texts
 * and words in a fixed order, and is then sent; the order is what gives them their meaning, as
 * they carry no names. reportStatusRecord covers guides and lists, and reportValue sends a header
 * with nothing after it.
 */
#include "record_report.h"

#include "records.h"
#include "sim_report_send.h"

void reportStatusRecord(uint32_t clientId, uint32_t shifted, int32_t result, uint32_t form,
                        const void *record) {
    /* Checked before reportBegin, so a refused record starts no report. Past this point, a form
       that is not a guide must be a list. */
    if (record == NULL || (form != QUORDA_FORM_GUIDE && form != QUORDA_FORM_LIST))
        return;
    /* Fields not named here start as zero, so a guide goes out with an item count and list
       parameters of 0. */
    SimReportHeader header = {.clientId = clientId, .shifted = shifted, .result = result};
    if (form == QUORDA_FORM_GUIDE) {
        const GuideRecord *guide = record;
        header.kind = SimReportGuide;
        SimReport *report = reportBegin(header);
        reportText(report, guide->statusText, SIZE_MAX);
        reportText(report, guide->label1, SIZE_MAX);
        reportText(report, guide->label2, SIZE_MAX);
        reportText(report, guide->label3, SIZE_MAX);
        reportSend(report);
        return;
    }
    const ListRecord *list = record;
    header.kind = SimReportEngineList;
    header.itemCount = list->itemCount;
    header.listParams[0] = list->listParam1;
    header.listParams[1] = list->listParam2;
    header.listParams[2] = list->listParam3;
    header.listParams[3] = list->listParam4;
    SimReport *report = reportBegin(header);
    reportText(report, list->title, SIZE_MAX);
    for (int32_t i = 0; list->items != NULL && i < list->itemCount; ++i) {
        const ListItemRecord *item = &list->items[i];
        /* Three words, then the text: the same entry layout that reportSetListView sends. */
        reportWord(report, (uint32_t)item->itemParam0);
        reportWord(report, (uint32_t)item->itemParam1);
        reportWord(report, (uint32_t)item->itemParam2);
        reportText(report, item->itemText, SIZE_MAX);
    }
    reportSend(report);
}

void reportValue(SimReportKind kind, uint32_t clientId, uint32_t shifted, int32_t result,
                 uint32_t value) {
    const SimReportHeader header = {.kind = (uint32_t)kind,
                                    .clientId = clientId,
                                    .shifted = shifted,
                                    .result = result,
                                    .value = value};
    reportSend(reportBegin(header));
}
