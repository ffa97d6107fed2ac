/*
 * Journals what the list-view server receives. journalSetListView gathers one call's lines in a
 * batch, in the order call, record, items, while journalServerEvent writes its single line
 * directly. A record and an item each take two lines, decoded and raw, so a call with a record and
 * 3 items makes 1 + 2 + 6 = 9 lines.
 */
#include "server_journal.h"

#include "journal.h"

#include <stdint.h>

/* Joined to the format strings at compile time, so it must remain a string literal and hold no
   percent sign. */
#define WHO "list view server"

void journalServerEvent(const char *event) {
    JournalLine line;
    lineClear(&line);
    lineAppend(&line, WHO ": %s", event);
    journalWrite(&line);
}

static void journalRecord(JournalBatch *batch, const ServerListRecord *record) {
    JournalLine line;
    lineClear(&line);
    lineAppend(&line, WHO ": list: %ld items, title ", record->itemCount);
    /* title is an array inside the record, so sizeof gives the width of the field and bounds the
       read. */
    lineAppendQuotedField(&line, record->title, sizeof record->title);
    lineAppend(&line, ", params 0x%08lx 0x%08lx 0x%08lx 0x%08lx, form 0x%08lx, aux 0x%08lx",
               (unsigned long)record->listParam1, (unsigned long)record->listParam2,
               (unsigned long)record->listParam3, (unsigned long)record->listParam4,
               record->formWord, record->listAuxWord);
    lineAppendReadable(&line, record->title, sizeof record->title);
    journalBatchAdd(batch, &line);

    lineClear(&line);
    lineAppend(&line, WHO ": list record bytes: ");
    lineAppendBytes(&line, record, sizeof *record);
    journalBatchAdd(batch, &line);
}

static void journalItem(JournalBatch *batch, LONG index, const ServerListItemRecord *item) {
    JournalLine line;
    lineClear(&line);
    lineAppend(&line, WHO ": item %ld: ", index);
    lineAppendQuotedField(&line, item->fittedText, sizeof item->fittedText);
    lineAppend(&line, " [0x%08lx | 0x%08lx]", (unsigned long)item->itemParam1,
               (unsigned long)item->itemParam2);
    lineAppendReadable(&line, item->fittedText, sizeof item->fittedText);
    journalBatchAdd(batch, &line);

    lineClear(&line);
    lineAppend(&line, WHO ": item %ld bytes: ", index);
    lineAppendBytes(&line, item, sizeof *item);
    journalBatchAdd(batch, &line);
}

void journalSetListView(ULONG clientId, const ServerListRecord *record, LONG itemCount,
                        const ServerListItemRecord *items, HRESULT status) {
    JournalLine line;
    lineClear(&line);
    /* Printed unsigned, so a failure status shows its usual hex form: E_NOTIMPL appears as
       0x80004001. */
    lineAppend(&line, WHO ": SetListView(client %lu, record, %ld, %s) = 0x%08lx", clientId,
               itemCount, items != NULL ? "items" : "null", (unsigned long)status);
    JournalBatch batch;
    journalBatchBegin(&batch);
    journalBatchAdd(&batch, &line);
    /* A null record leaves out its two lines; the call line and the items are still journalled. */
    if (record != NULL)
        journalRecord(&batch, record);
    /* With null items the count is not used, though the call line above still shows it as passed. */
    for (LONG i = 0; items != NULL && i < itemCount; ++i)
        journalItem(&batch, i, &items[i]);
    journalBatchEnd(&batch);
}
