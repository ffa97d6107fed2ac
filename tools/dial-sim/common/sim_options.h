/*
 * How the stand-in engine and the stand-in list-view server behave, read from
 * the environment at every call so that a host or a test can change it between
 * calls:
 *
 *   QUORDA_SIM_VERSION  the version word TqGetVersion reports (default
 *                       0x00050000: major version 5)
 *   QUORDA_SIM_RESULT   what every entry point returns on success (default 1)
 *   QUORDA_SIM_FAIL     entry points that fail, separated by commas, e.g.
 *                       "TqOpenQuorda" or "TqGetVersion,TqCloseQuorda"
 *   QUORDA_SIM_LIST_VIEW_STATUS
 *                       the status the server's SetListView returns (default
 *                       0, S_OK). The server is a process of its own: it sees
 *                       the environment it was started with.
 *   QUORDA_SIM_LIST_VIEW_EXIT
 *                       when nonzero, the server's SetListView journals that
 *                       it is exiting and ends the server's process with
 *                       this exit code instead of answering (default 0).
 *   QUORDA_SIM_LIST_VIEW_HOLD_MS
 *                       how long, in milliseconds, the server's SetListView
 *                       holds a call that has begun before it journals the
 *                       list and answers (default 0): a long call without a
 *                       long list.
 *   QUORDA_SIM_SERVER_IDLE_MS
 *                       how long, in milliseconds, a started server waits
 *                       with no object created, or with no call made or
 *                       running, before it gives up (default 60000). A call
 *                       begins only once its arguments have arrived: until
 *                       then the server counts as idle, so the wait must be
 *                       longer than a list takes to arrive (10^6 items take
 *                       one to two seconds under Wine, more under load).
 *
 * Numbers are decimal, or hex with 0x.
 */
#ifndef DIAL_SIM_OPTIONS_H
#define DIAL_SIM_OPTIONS_H

#include <stdint.h>

uint32_t simVersion(void);
int32_t simResult(void);
/* Whether QUORDA_SIM_FAIL names the entry point. */
int simFails(const char *entryPoint);
/* A COM status (HRESULT), as a 32-bit word. */
int32_t simListViewStatus(void);
/* 0, or the exit code with which SetListView ends the server. */
uint32_t simListViewExit(void);
uint32_t simListViewHoldMs(void);
uint32_t simServerIdleMs(void);

#endif
