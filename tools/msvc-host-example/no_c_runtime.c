/*
 * What a C runtime would give this host, for a build without one: the entry
 * point, which runs HostMain and ends the process with its result, and the
 * two memory functions that the compiler may call by itself. A build with a
 * C runtime leaves this file out and calls HostMain from main.
 */
#include "say.h"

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
    ExitProcess((unsigned int)HostMain());
}
