/*
 * Journal lines for the records an engine receives: one line decoding the
 * record for a person, one with its bytes exactly as they arrived. A line
 * whose texts go beyond printable ASCII ends with them once more, decoded
 * from the code page they were sent in:
 *     client 1: item 1: "\x83_\x83C..." [...] = cp932 "ダイ..."
 */
#ifndef DIAL_SIM_RECORD_JOURNAL_H
#define DIAL_SIM_RECORD_JOURNAL_H

#include <stdint.h>

/* who: "client 1", "engine"; window: "status window", "shifted status window". */
void journalStatusRecord(const char *who, const char *window, uint32_t form, const void *record);

#endif
