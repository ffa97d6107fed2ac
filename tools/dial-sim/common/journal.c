/*
 * Builds journal lines in a fixed buffer and appends them to the file that the environment names.
 * A line starts with lineClear, grows through the append functions, which cut silently at the
 * capacity, and ends in journalWrite or a batch. The quoted forms keep a text's bytes visible as
 * escapes, while the decoded forms turn the same bytes into UTF-8 through the ANSI code page.
 * journalWrite opens and closes the file for a single line; a batch keeps one handle open from
 * journalBatchBegin to journalBatchEnd.
 */
#include "journal.h"

#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

void lineClear(JournalLine *line) {
    line->length = 0;
    line->text[0] = '\0';
}

/* Keeps length below the capacity and the text zero-terminated, which the other append functions
   and appendLine rely on. */
void lineAppendV(JournalLine *line, const char *format, va_list args) {
    const size_t room = sizeof line->text - line->length;
    /* One byte left is the terminating zero's, so the line is already full. */
    if (room <= 1)
        return;
    const int written = vsnprintf(line->text + line->length, room, format, args);
    if (written < 0)
        return;
    /* vsnprintf returns the length the whole text would have had, not what it stored. With length
       2040 the room is 8: a text of 20 characters stores 7 and a zero, and length becomes 2047. */
    line->length += (size_t)written < room ? (size_t)written : room - 1;
}

void lineAppend(JournalLine *line, const char *format, ...) {
    va_list args;
    va_start(args, format);
    lineAppendV(line, format, args);
    va_end(args);
}

/* Characters and hex digits are appended directly: a long list journals
 * tens of millions of them, too many for a formatted print each. */
static void lineAppendChar(JournalLine *line, char c) {
    if (line->length + 1 >= sizeof line->text)
        return;
    line->text[line->length++] = c;
    line->text[line->length] = '\0';
}

static void lineAppendHexByte(JournalLine *line, unsigned char byte) {
    static const char digits[] = "0123456789abcdef";
    lineAppendChar(line, digits[byte >> 4]);
    lineAppendChar(line, digits[byte & 0xF]);
}

/* Printable ASCII stays as it is; every other byte, and the quote and the
 * backslash, are escaped, so that a line stays one line of plain text. The
 * text ends at its terminating zero or after size bytes. */
static void lineAppendEscaped(JournalLine *line, const char *text, size_t size) {
    /* Read as unsigned, so that bytes from 0x80 up don't turn negative and pass for control
       characters in the comparisons. */
    const unsigned char *p = (const unsigned char *)text;
    /* The size is tested before the byte is read, so a field without a terminating zero is not
       read past its end. */
    for (size_t i = 0; i < size && p[i] != '\0'; ++i) {
        if (p[i] == '"' || p[i] == '\\') {
            lineAppendChar(line, '\\');
            lineAppendChar(line, (char)p[i]);
        } else if (p[i] >= 0x20 && p[i] < 0x7F) {
            lineAppendChar(line, (char)p[i]);
        } else {
            lineAppendChar(line, '\\');
            lineAppendChar(line, 'x');
            lineAppendHexByte(line, p[i]);
        }
    }
}

void lineAppendQuoted(JournalLine *line, const char *text) {
    if (text == NULL) {
        lineAppend(line, "(null)");
        return;
    }
    lineAppend(line, "\"");
    /* SIZE_MAX sets no limit: the text must be zero-terminated. */
    lineAppendEscaped(line, text, SIZE_MAX);
    lineAppend(line, "\"");
}

void lineAppendBare(JournalLine *line, const char *text) {
    if (text == NULL)
        lineAppend(line, "(null)");
    else
        lineAppendEscaped(line, text, SIZE_MAX);
}

void lineAppendQuotedField(JournalLine *line, const char *field, size_t size) {
    lineAppend(line, "\"");
    lineAppendEscaped(line, field, size);
    /* The mark stands outside the closing quote, so it can't be mistaken for part of the field's
       text. */
    lineAppend(line, memchr(field, '\0', size) != NULL ? "\"" : "\" (unterminated)");
}

int textNeedsDecoding(const char *text, size_t size) {
    const unsigned char *p = (const unsigned char *)text;
    /* A null text needs no decoding. Quotes and backslashes don't count either, since their
       escapes stay readable. */
    for (size_t i = 0; p != NULL && i < size && p[i] != '\0'; ++i)
        if (p[i] < 0x20 || p[i] >= 0x7F)
            return 1;
    return 0;
}

void lineAppendCodePage(JournalLine *line) {
    lineAppend(line, " = cp%u ", GetACP());
}

/* A character of the decoded text: escaped as the quoted forms escape its
 * byte, when it is the quote, the backslash or a control character (C0, DEL
 * or C1), else in UTF-8. */
static void lineAppendCharacter(JournalLine *line, const wchar_t *character, int units) {
    /* For a surrogate pair this is the high half, 0xD800 or above, so a pair passes both tests
       below and reaches the conversion. */
    const unsigned code = character[0];
    if (code == '"' || code == '\\') {
        lineAppend(line, "\\%c", (int)code);
        return;
    }
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
        lineAppend(line, "\\x%02x", code);
        return;
    }
    /* One character takes at most four bytes in UTF-8. The conversion gets an explicit unit count
       and so adds no terminating zero, hence the precision in the format. */
    char utf8[8];
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, character, units, utf8, sizeof utf8, NULL, NULL);
    lineAppend(line, "%.*s", length, utf8);
}

void lineAppendDecodedBare(JournalLine *line, const char *text, size_t size) {
    if (text == NULL) {
        lineAppend(line, "(null)");
        return;
    }
    const char *end = memchr(text, '\0', size);
    size_t length = end != NULL ? (size_t)(end - text) : size;
    /* Bounds the work on a long text and keeps the length within the int that the conversion
       takes. */
    if (length > JOURNAL_LINE_CAPACITY)
        length = JOURNAL_LINE_CAPACITY;
    wchar_t wide[JOURNAL_LINE_CAPACITY];
    /* Returns 0 for an empty text, as it does on failure; the loop then adds nothing. */
    const int units =
        MultiByteToWideChar(CP_ACP, 0, text, (int)length, wide, JOURNAL_LINE_CAPACITY);
    for (int i = 0; i < units;) {
        /* Both halves of a pair must be converted together, because a lone surrogate has no UTF-8
           form. */
        const int pair =
            i + 1 < units && IS_HIGH_SURROGATE(wide[i]) && IS_LOW_SURROGATE(wide[i + 1]);
        lineAppendCharacter(line, wide + i, pair ? 2 : 1);
        i += pair ? 2 : 1;
    }
}

void lineAppendDecoded(JournalLine *line, const char *text, size_t size) {
    if (text == NULL) {
        lineAppend(line, "(null)");
        return;
    }
    lineAppend(line, "\"");
    lineAppendDecodedBare(line, text, size);
    lineAppend(line, "\"");
}

void lineAppendReadable(JournalLine *line, const char *text, size_t size) {
    /* A null text returns here too, so this function never writes (null). */
    if (!textNeedsDecoding(text, size))
        return;
    lineAppendCodePage(line);
    lineAppendDecoded(line, text, size);
}

void lineAppendBytes(JournalLine *line, const void *bytes, size_t count) {
    const unsigned char *p = bytes;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            lineAppendChar(line, ' ');
        lineAppendHexByte(line, p[i]);
    }
}

static HANDLE openJournal(void) {
    char path[MAX_PATH];
    /* The result is 0 for a missing variable and the size needed when the path doesn't fit; in
       neither case does the buffer hold a usable path. */
    const DWORD length = GetEnvironmentVariableA("QUORDA_SIM_JOURNAL", path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return INVALID_HANDLE_VALUE;
    /* Append-only access: every write lands at the end of the file. */
    return CreateFileA(path, FILE_APPEND_DATA,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
}

static void appendText(HANDLE file, const char *text, size_t length) {
    DWORD written;
    WriteFile(file, text, (DWORD)length, &written, NULL);
}

/* Copies the line so that its newline goes out in the same write; two writes would let another
   process's line fall between them. The extra byte suffices because length stays below the
   capacity. */
static void appendLine(HANDLE file, const JournalLine *line) {
    char text[JOURNAL_LINE_CAPACITY + 1];
    memcpy(text, line->text, line->length);
    text[line->length] = '\n';
    appendText(file, text, line->length + 1);
}

void journalWrite(const JournalLine *line) {
    HANDLE file = openJournal();
    if (file == INVALID_HANDLE_VALUE)
        return;
    appendLine(file, line);
    CloseHandle(file);
}

/* Reads the journal's path once for the whole batch. Each begin needs a journalBatchEnd, which
   releases the handle and the buffer. */
void journalBatchBegin(JournalBatch *batch) {
    batch->file = openJournal();
    batch->length = 0;
    /* Without its buffer the batch appends line by line. */
    batch->text = batch->file == INVALID_HANDLE_VALUE
                      ? NULL
                      : HeapAlloc(GetProcessHeap(), 0, JOURNAL_BATCH_CAPACITY);
}

static void flushBatch(JournalBatch *batch) {
    /* length rises above 0 only when there is a buffer, so text is not null here. */
    if (batch->length > 0)
        appendText(batch->file, batch->text, batch->length);
    batch->length = 0;
}

void journalBatchAdd(JournalBatch *batch, const JournalLine *line) {
    if (batch->file == INVALID_HANDLE_VALUE)
        return;
    if (batch->text == NULL) {
        appendLine(batch->file, line);
        return;
    }
    /* Flushing before the copy keeps every line whole within one write. With 65000 bytes gathered,
       a line of 600 would make 65601, over 65536, so the 65000 go out first and the line starts
       the buffer afresh. An empty buffer has room for the longest line. */
    if (batch->length + line->length + 1 > JOURNAL_BATCH_CAPACITY)
        flushBatch(batch);
    memcpy(batch->text + batch->length, line->text, line->length);
    batch->text[batch->length + line->length] = '\n';
    batch->length += line->length + 1;
}

void journalBatchEnd(JournalBatch *batch) {
    if (batch->file == INVALID_HANDLE_VALUE)
        return;
    if (batch->text != NULL) {
        /* The gathered lines must go out before the buffer is freed and the file closed. */
        flushBatch(batch);
        HeapFree(GetProcessHeap(), 0, batch->text);
    }
    CloseHandle(batch->file);
    /* Turns a later add or end on this batch into a no-op, so the freed buffer and closed handle
       aren't used again. */
    batch->file = INVALID_HANDLE_VALUE;
}
