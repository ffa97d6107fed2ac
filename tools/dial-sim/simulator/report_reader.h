/*
 * Reading a report (sim_report.h) as it arrived on the pipe, from any
 * process: every read checks the bounds, and a report that ends early just
 * has fewer words and texts.
 */
#ifndef DIAL_SIM_REPORT_READER_H
#define DIAL_SIM_REPORT_READER_H

#include "sim_report.h"

typedef struct ReportReader {
    const unsigned char *next;
    const unsigned char *end;
} ReportReader;

typedef struct ReportText {
    const char *bytes; /* null for a null text */
    uint32_t length;
} ReportText;

/* The header, and a reader at the bytes after it; 0 when the report is
 * shorter than a header. */
int readHeader(const void *report, size_t size, SimReportHeader *header, ReportReader *reader);
/* 1 and the next word or text; 0 at the end of the report. */
int readWord(ReportReader *reader, uint32_t *word);
int readText(ReportReader *reader, ReportText *text);

#endif
