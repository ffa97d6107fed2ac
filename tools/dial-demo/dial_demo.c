/*
 * A host program of quordakit: opens the dial, sets the guides and the list
 * views, moves to the launcher and passes the two switches, reporting each
 * result. Run it with any engine registered (and, for engines of major
 * version 4 and later, a list-view server); `./dev demo` runs it on the
 * stand-ins.
 */
#include "quordakit.h"

#include <stdio.h>

static const char *errorName(uint32_t code) {
    switch (code) {
    case QUORDA_ERR_INVALID_HANDLE:
        return "QUORDA_ERR_INVALID_HANDLE";
    case QUORDA_ERR_ENGINE_VERSION:
        return "QUORDA_ERR_ENGINE_VERSION";
    default:
        return "the engine's own code";
    }
}

/* Prints a call's result; on failure, the reason quordakit or the engine left. */
static void report(QuordaHandle *dial, const char *call, int32_t result) {
    if (result != 0) {
        printf("  %-58s = %ld\n", call, (long)result);
        return;
    }
    const uint32_t code = Quorda_GetLastErrorCode(dial);
    printf("  %-58s = 0, refused: 0x%08lx %s\n", call, (unsigned long)code, errorName(code));
}

/* The list's second text, 38 bytes in Shift_JIS, is longer than the 31 bytes
 * that the list-view server takes: quordakit cuts it there without splitting
 * a character when the ANSI code page is 932. */
static const ListItemRecord tracks[] = {
    {0, "Overture", 1, 0},
    /* "ダイヤルを回して次の曲を選んでください" */
    {0,
     "\x83\x5f\x83\x43\x83\x84\x83\x8b\x82\xf0\x89\xf1\x82\xb5\x82\xc4\x8e\x9f\x82\xcc"
     "\x8b\xc8\x82\xf0\x91\x49\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2",
     2, 0},
    {0, "Finale", 3, 0},
};

int main(void) {
    printf("  window message \"TarvelQuorda\" = 0x%04lx\n",
           (unsigned long)Quorda_RegisterMessage());

    QuordaHandle *dial = Quorda_Open(0);
    if (dial == NULL) {
        printf("  Quorda_Open failed: is the engine registered?\n");
        return 1;
    }
    uint32_t version = 0;
    if (Quorda_GetVersion(dial, &version))
        printf("  engine version 0x%08lx: major version %lu\n", (unsigned long)version,
               (unsigned long)(version >> 16));

    report(dial, "Quorda_SetGuideState(\"Ready\", Play, Stop, Menu)",
           Quorda_SetGuideState(dial, "Ready", "Play", "Stop", "Menu"));
    report(dial, "Quorda_SetShiftGuideState(\"Shifted\", Back, Skip, Exit)",
           Quorda_SetShiftGuideState(dial, "Shifted", "Back", "Skip", "Exit"));
    report(dial, "Quorda_SetListViewState(\"Tracks\", 3 items)",
           Quorda_SetListViewState(dial, "Tracks", tracks, 3, 0, 0, 0, 0));
    report(dial, "Quorda_ChangeListViewStateDefaultItemNumber(2)",
           Quorda_ChangeListViewStateDefaultItemNumber(dial, 2));
    report(dial, "Quorda_SetShiftListViewState(\"Tracks\", 3 items)",
           Quorda_SetShiftListViewState(dial, "Tracks", tracks, 3, 0, 0, 0, 0));
    report(dial, "Quorda_SetLauncherState()", Quorda_SetLauncherState(dial));
    report(dial, "Quorda_EnableModalDlgEmulation(1)", Quorda_EnableModalDlgEmulation(dial, 1));
    report(dial, "Quorda_EnableCancelButtonEvent(1)", Quorda_EnableCancelButtonEvent(dial, 1));

    report(dial, "Quorda_Close()", Quorda_Close(dial));
    return 0;
}
