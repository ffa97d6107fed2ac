/* A host program that uses the installed library. */
#include <quordakit.h>

#include <stdio.h>

int main(void) {
    /* Needs no engine: the window message is the system's. */
    const int ok = Quorda_RegisterMessage() != 0 && Quorda_Close(NULL) == 0 &&
                   Quorda_GetLastErrorCode(NULL) == QUORDA_ERR_INVALID_HANDLE;
    puts(ok ? "consumer: ok" : "consumer: wrong answers");
    return ok ? 0 : 1;
}
