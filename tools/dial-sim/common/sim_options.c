#include "sim_options.h"

#include <windows.h>

#include <stdlib.h>
#include <string.h>

/* The variable's value, or null when it is unset or too long. */
static const char *option(const char *name, char *buffer, DWORD size) {
    const DWORD length = GetEnvironmentVariableA(name, buffer, size);
    /* When the buffer is too small, the result is the size needed, and the buffer must not be
       used. */
    return length == 0 || length >= size ? NULL : buffer;
}

/* A 32-bit word from a decimal or 0x-hex number, negative numbers included. */
static uint32_t numberOption(const char *name, uint32_t fallback) {
    char buffer[64];
    const char *text = option(name, buffer, sizeof buffer);
    /* Parsing in 64 bits lets both -1 and 0xFFFFFFFF become the word 0xFFFFFFFF. A text that isn't
       a number gives 0, not the fallback. */
    return text == NULL ? fallback : (uint32_t)strtoll(text, NULL, 0);
}

uint32_t simVersion(void) {
    return numberOption("QUORDA_SIM_VERSION", 0x00050000u);
}

int32_t simResult(void) {
    return (int32_t)numberOption("QUORDA_SIM_RESULT", 1);
}

int simFails(const char *entryPoint) {
    char buffer[1024];
    const char *list = option("QUORDA_SIM_FAIL", buffer, sizeof buffer);
    const size_t length = strlen(entryPoint);
    while (list != NULL && *list != '\0') {
        const char *comma = strchr(list, ',');
        const size_t tokenLength = comma != NULL ? (size_t)(comma - list) : strlen(list);
        /* Comparing lengths first keeps TqChangeStatusWindow from matching
           TqChangeStatusWindowOnShift. Blanks around a name count as part of it. */
        if (tokenLength == length && strncmp(list, entryPoint, length) == 0)
            return 1;
        list = comma != NULL ? comma + 1 : NULL;
    }
    return 0;
}

int32_t simListViewStatus(void) {
    return (int32_t)numberOption("QUORDA_SIM_LIST_VIEW_STATUS", 0);
}

uint32_t simListViewExit(void) {
    return numberOption("QUORDA_SIM_LIST_VIEW_EXIT", 0);
}

uint32_t simListViewHoldMs(void) {
    return numberOption("QUORDA_SIM_LIST_VIEW_HOLD_MS", 0);
}

uint32_t simServerIdleMs(void) {
    return numberOption("QUORDA_SIM_SERVER_IDLE_MS", 60000);
}
