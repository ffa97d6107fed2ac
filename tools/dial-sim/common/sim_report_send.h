/*
 * Building and sending a report to the dial simulator (sim_report.h). Every
 * function takes a null report and then does nothing, so that a sender needs
 * no error path of its own: a report is shown if it can be, and a call of the
 * stand-ins behaves the same either way.
 */
#ifndef DIAL_SIM_REPORT_SEND_H
#define DIAL_SIM_REPORT_SEND_H

#include "sim_report.h"

typedef struct SimReport SimReport;

/* A new report that starts with the header, its code page set to the
 * sender's; null when it cannot be made. */
SimReport *reportBegin(SimReportHeader header);
/* A text of at most size bytes, up to its terminating zero; null is
 * SIM_NULL_TEXT. */
void reportText(SimReport *report, const char *text, size_t size);
void reportWord(SimReport *report, uint32_t word);
/* Sends the report, when a simulator is running, and frees it: the
 * simulator's answer (SIM_ANSWER_DONE or SIM_ANSWER_FAILED), or -1 when no
 * simulator answered. */
int reportSend(SimReport *report);

#endif
