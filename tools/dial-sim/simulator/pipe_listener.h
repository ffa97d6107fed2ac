/*
 * The simulator's end of the reports' pipe (sim_report.h): a thread that
 * takes one report at a time, hands it to the window with WM_SIM_REPORT and
 * answers the sender once the window has shown it.
 */
#ifndef DIAL_SIM_PIPE_LISTENER_H
#define DIAL_SIM_PIPE_LISTENER_H

#include <windows.h>

/* wParam: the report's size; lParam: its bytes. The window's result is the
 * answer to the sender. */
#define WM_SIM_REPORT (WM_APP + 1)

/* Creates the pipe: 0 when a simulator already listens (or the pipe cannot
 * be made), else 1 and the reports go to the window from now on. */
int listenForReports(HWND window);

#endif
