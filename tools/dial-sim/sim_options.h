/*
 * How the stand-in engine behaves, read from the environment at every call so
 * that a host or a test can change it between calls:
 *
 *   QUORDA_SIM_VERSION  the version word TqGetVersion reports (default
 *                       0x00050000: major version 5)
 *   QUORDA_SIM_RESULT   what every entry point returns on success (default 1)
 *   QUORDA_SIM_FAIL     entry points that fail, separated by commas, e.g.
 *                       "TqOpenQuorda" or "TqGetVersion,TqCloseQuorda"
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

#endif
