/*
 * Journals a received record, decoding guides alone: a guide gets a readable line and then its raw
 * bytes, and anything else one line saying why it is not decoded.
 */
#include "record_journal.h"

#include "journal.h"
#include "records.h"

#include <stddef.h>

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
    journalWrite(&line);

    /* The same buffer is used again, so without this the bytes would follow the decoded text. */
    lineClear(&line);
    lineAppend(&line, "%s: guide record bytes: ", who);
    lineAppendBytes(&line, guide, sizeof *guide);
    journalWrite(&line);
}

/* record is read as a GuideRecord on the strength of form, so the two must agree. */
void journalStatusRecord(const char *who, const char *window, uint32_t form, const void *record) {
    if (record != NULL && form == QUORDA_FORM_GUIDE) {
        journalGuide(who, window, record);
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
