/* A DLL that imports MinGW's thread runtime DLL: the import check must fail on it. */
#include <pthread.h>

__declspec(dllexport) int canary(void) {
    return pthread_self() != 0;
}
