/*
 * The stand-in's journal: one line per event, appended to the file named by
 * the environment variable QUORDA_SIM_JOURNAL (nothing is written when it is
 * unset). Each line is written whole within one append, so that several
 * processes may share one journal.
 */
#ifndef DIAL_SIM_JOURNAL_H
#define DIAL_SIM_JOURNAL_H

#include <stdarg.h>
#include <stddef.h>

#define JOURNAL_LINE_CAPACITY 2048

/* A journal line being built; a line that outgrows the capacity is cut. */
typedef struct JournalLine {
    char text[JOURNAL_LINE_CAPACITY];
    size_t length;
} JournalLine;

void lineClear(JournalLine *line);
void lineAppend(JournalLine *line, const char *format, ...)
    __attribute__((format(gnu_printf, 2, 3)));
void lineAppendV(JournalLine *line, const char *format, va_list args)
    __attribute__((format(gnu_printf, 2, 0)));
/* A caller's text, in double quotes; or (null). */
void lineAppendQuoted(JournalLine *line, const char *text);
/* A caller's text without quotes; or (null). */
void lineAppendBare(JournalLine *line, const char *text);
/* A text in a fixed field of size bytes, in double quotes: up to its
 * terminating zero, or the whole field marked as unterminated. */
void lineAppendQuotedField(JournalLine *line, const char *field, size_t size);
/* Whether a text (of at most size bytes, up to its terminating zero) holds a
 * byte that the quoted forms escape as a number: a line with such a text
 * adds the text decoded, after " = cp932 " (the process's ANSI code page,
 * lineAppendCodePage). */
int textNeedsDecoding(const char *text, size_t size);
void lineAppendCodePage(JournalLine *line);
/* The text decoded from the ANSI code page, in UTF-8 and double quotes, with
 * the quote, the backslash and control characters escaped as the quoted
 * forms escape them; or (null). */
void lineAppendDecoded(JournalLine *line, const char *text, size_t size);
/* The text decoded without quotes. */
void lineAppendDecodedBare(JournalLine *line, const char *text, size_t size);
/* " = cp932 " and the decoded text, when the text needs it. */
void lineAppendReadable(JournalLine *line, const char *text, size_t size);
/* Bytes as two-digit hex numbers separated by blanks. */
void lineAppendBytes(JournalLine *line, const void *bytes, size_t count);

void journalWrite(const JournalLine *line);

/* The many lines of one event (a list of a million items makes two million),
 * gathered and appended several whole lines at a time through one open file. */
#define JOURNAL_BATCH_CAPACITY 65536

typedef struct JournalBatch {
    void *file; /* the journal's handle, or INVALID_HANDLE_VALUE */
    char *text; /* JOURNAL_BATCH_CAPACITY bytes, or null */
    size_t length;
} JournalBatch;

void journalBatchBegin(JournalBatch *batch);
void journalBatchAdd(JournalBatch *batch, const JournalLine *line);
void journalBatchEnd(JournalBatch *batch);

#endif
