/*
 * What the simulator's window shows of each report: the guide and the list of
 * each state, the switches, the version and the clients, replaced as reports
 * arrive. A call that failed is listed among the events and changes nothing
 * else, as a dial would not have shown it.
 */
#ifndef DIAL_SIM_SIMULATOR_VIEW_H
#define DIAL_SIM_SIMULATOR_VIEW_H

#include <windows.h>

#include <stddef.h>

/* Shows one report of the stand-ins. */
void viewShowReport(HWND window, const void *report, size_t size);

#endif
