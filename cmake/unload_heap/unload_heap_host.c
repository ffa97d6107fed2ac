/*
 * unload_heap_host.exe DLL [CYCLES]: loads and frees DLL CYCLES times (200),
 * as a host that loads plug-ins on demand does, and fails unless the busy
 * bytes of the process's heaps stay where they were after the first cycle
 * (within a few bytes). Prints the growth.
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

/* What the system's own bookkeeping may move by between two counts. */
#define TOLERATED_BYTES 64

static long long busyHeapBytes(void) {
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    long long busy = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry;
        entry.lpData = NULL;
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return busy;
}

static int cycle(const char *dll) {
    HMODULE module = LoadLibraryA(dll);
    if (module == NULL) {
        fprintf(stderr, "%s does not load: error %lu\n", dll, GetLastError());
        return 0;
    }
    FreeLibrary(module);
    if (GetModuleHandleA(dll) != NULL) {
        fprintf(stderr, "%s stays loaded after FreeLibrary\n", dll);
        return 0;
    }
    return 1;
}

int main(int argc, char **argv) {
    if (argc < 2)
        return 2;
    const int cycles = argc > 2 ? atoi(argv[2]) : 200;
    /* The first cycle loads what the system keeps once loaded. */
    if (!cycle(argv[1]))
        return 1;
    const long long before = busyHeapBytes();
    for (int i = 0; i < cycles; ++i)
        if (!cycle(argv[1]))
            return 1;
    const long long growth = busyHeapBytes() - before;
    printf("%s: %d load/free cycles, busy heap bytes grew by %lld (%lld a cycle)\n", argv[1],
           cycles, growth, growth / cycles);
    return growth <= TOLERATED_BYTES ? 0 : 1;
}
