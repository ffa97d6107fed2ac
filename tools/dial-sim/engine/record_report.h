/*
 * Reports to the dial simulator of what the stand-in engine receives: the
 * records of its status-window calls and the values of the others.
 */
#ifndef DIAL_SIM_RECORD_REPORT_H
#define DIAL_SIM_RECORD_REPORT_H

#include "sim_report.h"

/* A guide or a list, for the normal state or the shifted one; a record of any
 * other form, or none, is not shown. */
void reportStatusRecord(uint32_t clientId, uint32_t shifted, int32_t result, uint32_t form,
                        const void *record);
/* A call with one value (or none, as 0). */
void reportValue(SimReportKind kind, uint32_t clientId, uint32_t shifted, int32_t result,
                 uint32_t value);

#endif
