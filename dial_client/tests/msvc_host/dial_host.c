/*
 * A C host of quordakit.dll built with Microsoft's ABI (clang for
 * i686-pc-windows-msvc, no C runtime, linked against quordakit.lib): all
 * thirteen exports, making the calls of the MinGW demo host
 * (tools/dial-demo/dial_demo.c) in its order, so that the two journals of the
 * stand-in engine and list-view server compare alike.
 */
#include "console.h"
#include "quordakit.h"

#define NULL_HANDLE ((QuordaHandle *)0)

static int failures = 0;

/* Prints a call's result, and the reason for a failure. */
static void report(QuordaHandle *dial, const char *call, int32_t result) {
    HostWriteNumber(call, result);
    if (result == 0)
        HostWriteNumber("  last error", (long)Quorda_GetLastErrorCode(dial));
}

/* The demo host's list, its long second text in Shift_JIS. */
static const ListItemRecord tracks[] = {
    {0, "Overture", 1, 0},
    {0,
     "\x83\x5f\x83\x43\x83\x84\x83\x8b\x82\xf0\x89\xf1\x82\xb5\x82\xc4\x8e\x9f\x82\xcc"
     "\x8b\xc8\x82\xf0\x91\x49\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2",
     2, 0},
    {0, "Finale", 3, 0},
};

int HostMain(void) {
    QuordaHandle *dial;
    uint32_t version = 0;

    HostWriteNumber("Quorda_RegisterMessage", (long)Quorda_RegisterMessage());
    dial = Quorda_Open(0);
    if (dial == NULL_HANDLE) {
        HostWriteError("dial_host: Quorda_Open failed: is the engine registered?\n");
        return 1;
    }
    report(dial, "Quorda_GetVersion", Quorda_GetVersion(dial, &version));
    HostWriteNumber("  major version", (long)(version >> 16));
    report(dial, "Quorda_SetGuideState",
           Quorda_SetGuideState(dial, "Ready", "Play", "Stop", "Menu"));
    report(dial, "Quorda_SetShiftGuideState",
           Quorda_SetShiftGuideState(dial, "Shifted", "Back", "Skip", "Exit"));
    report(dial, "Quorda_SetListViewState",
           Quorda_SetListViewState(dial, "Tracks", tracks, 3, 0, 0, 0, 0));
    report(dial, "Quorda_ChangeListViewStateDefaultItemNumber",
           Quorda_ChangeListViewStateDefaultItemNumber(dial, 2));
    report(dial, "Quorda_SetShiftListViewState",
           Quorda_SetShiftListViewState(dial, "Tracks", tracks, 3, 0, 0, 0, 0));
    report(dial, "Quorda_SetLauncherState", Quorda_SetLauncherState(dial));
    report(dial, "Quorda_EnableModalDlgEmulation", Quorda_EnableModalDlgEmulation(dial, 1));
    report(dial, "Quorda_EnableCancelButtonEvent", Quorda_EnableCancelButtonEvent(dial, 1));
    report(dial, "Quorda_Close", Quorda_Close(dial));

    /* A null handle is refused, and says why. */
    if (Quorda_Close(NULL_HANDLE) != 0 ||
        Quorda_GetLastErrorCode(NULL_HANDLE) != QUORDA_ERR_INVALID_HANDLE) {
        HostWriteError("dial_host: a null handle was not refused\n");
        ++failures;
    }
    return failures;
}
