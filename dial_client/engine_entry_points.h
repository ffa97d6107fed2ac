/*
 * The dial engine's entry points, as quordakit binds and calls them.
 *
 * QUORDA_ENGINE_ENTRY_POINTS lists the fourteen names in the order of the
 * binding's slots; the slot, the name looked up and, for the nine entry points
 * that quordakit calls (CALLED), the function type nameFn below all come from
 * the same token. The other five (BOUND) are looked up but never called. An
 * engine declares its exports with these types so that its compiler checks
 * the match. Plain C, shared with the stand-in engine.
 */
#ifndef QUORDAKIT_ENGINE_ENTRY_POINTS_H
#define QUORDAKIT_ENGINE_ENTRY_POINTS_H

#include "records.h"

#include <stdint.h>

#define QUORDA_ENGINE_ENTRY_POINTS(CALLED, BOUND)                                                  \
    CALLED(TqOpenQuorda)                                                                           \
    CALLED(TqCloseQuorda)                                                                          \
    CALLED(TqChangeStatusWindow)                                                                   \
    CALLED(TqChangeStatusWindowOnShift)                                                            \
    BOUND(TqCaptureMessage)                                                                        \
    BOUND(TqReleaseCapture)                                                                        \
    BOUND(TqGetLastErrorCode)                                                                      \
    CALLED(TqGetVersion)                                                                           \
    CALLED(TqChangeListViewDefaultItem)                                                            \
    BOUND(TqChangeListViewDefaultItemOnShift)                                                      \
    BOUND(TqChangeStatusWindowAsMenu)                                                              \
    CALLED(TqEnableModalDlgEmulation)                                                              \
    CALLED(TqMoveToLaunchState)                                                                    \
    CALLED(TqEnableCancelButtonEvent)

/* A new client, or null. The record is the initial guide (form QUORDA_FORM_GUIDE). */
typedef EngineClient *(QUORDA_CALL TqOpenQuordaFn)(int32_t openParam, uint32_t form,
                                                   const GuideRecord *record);
typedef int32_t(QUORDA_CALL TqCloseQuordaFn)(EngineClient *client);
/* The record's type follows the form word. */
typedef int32_t(QUORDA_CALL TqChangeStatusWindowFn)(EngineClient *client, uint32_t form,
                                                    const void *record);
typedef int32_t(QUORDA_CALL TqChangeStatusWindowOnShiftFn)(EngineClient *client, uint32_t form,
                                                           const void *record);
/* Nonzero for success, and *version then holds the version word. */
typedef int32_t(QUORDA_CALL TqGetVersionFn)(EngineClient *client, uint32_t *version);
typedef int32_t(QUORDA_CALL TqChangeListViewDefaultItemFn)(EngineClient *client,
                                                           int32_t itemNumber);
typedef int32_t(QUORDA_CALL TqEnableModalDlgEmulationFn)(EngineClient *client, int32_t enable);
typedef int32_t(QUORDA_CALL TqMoveToLaunchStateFn)(EngineClient *client);
typedef int32_t(QUORDA_CALL TqEnableCancelButtonEventFn)(EngineClient *client, int32_t enable);

#endif
