/*
 * The start of a test host built with Microsoft's ABI and no C runtime: it
 * does the runtime's part that the hosts rely on (running the constructors of
 * objects in static storage, which the compiler lists in the sections
 * .CRT$XCA to .CRT$XCZ, sorted by the linker) and gives the runtime's string
 * functions that the compiler may call.
 */
#include "console.h"

typedef void(__cdecl *Initializer)(void);

#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA"))
    __attribute__((used)) static const Initializer firstInitializer = 0;
__declspec(allocate(".CRT$XCZ")) __attribute__((used)) static const Initializer lastInitializer = 0;

void *memset(void *to, int value, unsigned int count) {
    unsigned char *p = (unsigned char *)to;
    while (count-- > 0)
        *p++ = (unsigned char)value;
    return to;
}

void *memcpy(void *to, const void *from, unsigned int count) {
    unsigned char *p = (unsigned char *)to;
    const unsigned char *q = (const unsigned char *)from;
    while (count-- > 0)
        *p++ = *q++;
    return to;
}

void __cdecl HostEntry(void) {
    const Initializer *initializer;
    for (initializer = &firstInitializer + 1; initializer < &lastInitializer; ++initializer)
        if (*initializer != 0)
            (*initializer)();
    ExitProcess((unsigned int)HostMain());
}
