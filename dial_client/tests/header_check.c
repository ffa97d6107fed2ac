/* Builds quordakit.h as a C host does, with every warning, calling every
 * export through the import library. Compiled, never run. */
#include "quordakit.h"

/* Declared ahead of its definition because a non-static C function without a prototype draws a
   missing-prototype warning. */
int quordakitHeaderCheck(void);

int quordakitHeaderCheck(void) {
    uint32_t version = 0;
    /* Being const, the array would draw a warning if a list export took its items through a
       non-const pointer. */
    const ListItemRecord items[2] = {{0, "Play", 1, 2}, {0, NULL, 3, 4}};
    QuordaHandle *handle = Quorda_Open(0);
    int32_t ok =
        Quorda_GetVersion(handle, &version) &&
        Quorda_SetGuideState(handle, "Ready", "Play", "Stop", "Menu") &&
        Quorda_SetShiftGuideState(handle, "Ready", "Back", "Skip", "Menu") &&
        Quorda_SetLauncherState(handle) && Quorda_ChangeListViewStateDefaultItemNumber(handle, 1) &&
        Quorda_EnableModalDlgEmulation(handle, 1) && Quorda_EnableCancelButtonEvent(handle, 0) &&
        Quorda_SetListViewState(handle, "Tracks", items, 2, 0, 0, 0, 0) &&
        Quorda_SetShiftListViewState(handle, "Tracks", items, 2, 0, 0, 0, 0);
    /* Read into a local first: C does not fix the order in which the operands of + below are
       evaluated, and one of them closes the handle. */
    const uint32_t error = Quorda_GetLastErrorCode(handle);
    return ok + (int)(error == QUORDA_ERR_INVALID_HANDLE || error == QUORDA_ERR_ENGINE_VERSION) +
           (int)Quorda_RegisterMessage() + Quorda_Close(handle);
}
