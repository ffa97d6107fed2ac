/*
 * Writes a received record to the journal, first decoded and then as raw bytes.
 * journalStatusRecord picks the decoder from the form word; a null record or another form gets a
 * single line saying so. Lines are built in a JournalLine that is cleared, appended to and
 * written, then reused, so lineClear has to come before the first append of the next line.
 */
#include "record_journal.h"

#include "journal.h"
#include "records.h"

#include <stddef.h>
#include <stdint.h>

static void journalGuide(const char *who, const char *window, const GuideRecord *guide) {
    JournalLine line;
    lineClear(&line);
    lineAppend(&line, "%s: %s (guide): ", who, window);
    lineAppendQuoted(&line, guide->statusText);
    lineAppend(&line, " [");
    lineAppendBare(&line, guide->label1);
    lineAppend(&line, " | ");
    lineAppendBare(&line, guide->label2);
    lineAppend(&line, " | ");
    lineAppendBare(&line, guide->label3);
    lineAppend(&line, "]");
    /* Index 0 is the status text, which stands before the brackets; 1 to 3 are the labels inside
       them. */
    const char *const texts[] = {guide->statusText, guide->label1, guide->label2, guide->label3};
    int decode = 0;
    /* One text that needs decoding is enough to repeat all four, so the decoded half keeps the
       layout of the first half. */
    for (size_t i = 0; i < sizeof texts / sizeof *texts; ++i)
        decode |= textNeedsDecoding(texts[i], SIZE_MAX);
    if (decode) {
        lineAppendCodePage(&line);
        lineAppendDecoded(&line, texts[0], SIZE_MAX);
        for (size_t i = 1; i < sizeof texts / sizeof *texts; ++i) {
            lineAppend(&line, i == 1 ? " [" : " | ");
            lineAppendDecodedBare(&line, texts[i], SIZE_MAX);
        }
        lineAppend(&line, "]");
    }
    journalWrite(&line);

    lineClear(&line);
    lineAppend(&line, "%s: guide record bytes: ", who);
    lineAppendBytes(&line, guide, sizeof *guide);
    journalWrite(&line);
}

/* The record, then each entry of the caller's array as the engine reads it. */
static void journalList(const char *who, const char *window, const ListRecord *list) {
    JournalLine line;
    lineClear(&line);
    lineAppend(&line, "%s: %s (list): ", who, window);
    lineAppendQuoted(&line, list->title);
    /* The casts print a negative parameter as its bit pattern: -1 becomes 0xffffffff. */
    lineAppend(&line, ", %d items, params 0x%08x 0x%08x 0x%08x 0x%08x", list->itemCount,
               (uint32_t)list->listParam1, (uint32_t)list->listParam2, (uint32_t)list->listParam3,
               (uint32_t)list->listParam4);
    lineAppendReadable(&line, list->title, SIZE_MAX);
    journalWrite(&line);

    lineClear(&line);
    lineAppend(&line, "%s: list record bytes: ", who);
    lineAppendBytes(&line, list, sizeof *list);
    journalWrite(&line);

    /* A null array, or a count of zero or less, gives no item lines. */
    for (int32_t i = 0; list->items != NULL && i < list->itemCount; ++i) {
        const ListItemRecord *item = &list->items[i];
        lineClear(&line);
        lineAppend(&line, "%s: item %d: ", who, i);
        lineAppendQuoted(&line, item->itemText);
        lineAppend(&line, " [0x%08x | 0x%08x | 0x%08x]", (uint32_t)item->itemParam0,
                   (uint32_t)item->itemParam1, (uint32_t)item->itemParam2);
        lineAppendReadable(&line, item->itemText, SIZE_MAX);
        journalWrite(&line);
    }
}

/* The form alone decides which type record is read as, so it must match what the pointer refers
   to. */
void journalStatusRecord(const char *who, const char *window, uint32_t form, const void *record) {
    if (record != NULL && form == QUORDA_FORM_GUIDE) {
        journalGuide(who, window, record);
        return;
    }
    if (record != NULL && form == QUORDA_FORM_LIST) {
        journalList(who, window, record);
        return;
    }
    JournalLine line;
    lineClear(&line);
    if (record == NULL)
        lineAppend(&line, "%s: %s: no record", who, window);
    else
        lineAppend(&line, "%s: %s (form 0x%08x): record not decoded", who, window, form);
    journalWrite(&line);
}
