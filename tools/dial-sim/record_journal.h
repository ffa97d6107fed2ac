/*
 * Journal lines for the records an engine receives: one line decoding the
 * record for a person, one with its bytes exactly as they arrived.
 */
#ifndef DIAL_SIM_RECORD_JOURNAL_H
#define DIAL_SIM_RECORD_JOURNAL_H

#include <stdint.h>

/* who: "client 1", "engine"; window: "status window", "shifted status window". */
void journalStatusRecord(const char *who, const char *window, uint32_t form, const void *record);

#endif
