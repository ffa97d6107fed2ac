/*
 * A host program of quordakit: opens the dial, sets the guides, moves to the
 * launcher and passes the two switches, reporting each result. Run it with
 * any engine registered; `./dev demo` runs it on the stand-in engine.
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
    report(dial, "Quorda_SetLauncherState()", Quorda_SetLauncherState(dial));
    report(dial, "Quorda_EnableModalDlgEmulation(1)", Quorda_EnableModalDlgEmulation(dial, 1));
    report(dial, "Quorda_EnableCancelButtonEvent(1)", Quorda_EnableCancelButtonEvent(dial, 1));

    report(dial, "Quorda_Close()", Quorda_Close(dial));
    return 0;
}
