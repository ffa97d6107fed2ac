/*
 * Walks a report's bytes from front to back: readHeader copies the header and sets both pointers,
 * then each successful readWord or readText moves next towards end, never past it.
 */
#include "report_reader.h"

#include <string.h>

int readHeader(const void *report, size_t size, SimReportHeader *header, ReportReader *reader) {
    if (size < sizeof *header)
        return 0;
    memcpy(header, report, sizeof *header);
    reader->next = (const unsigned char *)report + sizeof *header;
    reader->end = (const unsigned char *)report + size;
    return 1;
}

int readWord(ReportReader *reader, uint32_t *word) {
    if ((size_t)(reader->end - reader->next) < sizeof *word)
        return 0;
    /* Copied bytewise, since a text of odd length leaves the next word unaligned. */
    memcpy(word, reader->next, sizeof *word);
    reader->next += sizeof *word;
    return 1;
}

int readText(ReportReader *reader, ReportText *text) {
    uint32_t length;
    if (!readWord(reader, &length))
        return 0;
    if (length == SIM_NULL_TEXT) {
        text->bytes = NULL;
        text->length = 0;
        return 1;
    }
    if (length > (size_t)(reader->end - reader->next))
        return 0;
    /* Points into the report itself, with no terminator: usable only while the report's buffer is. */
    text->bytes = (const char *)reader->next;
    text->length = length;
    reader->next += length;
    return 1;
}
