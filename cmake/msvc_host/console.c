/* Output for the test hosts, through kernel32 alone. */
#include "console.h"

/* GetStdHandle takes these negative numbers as unsigned long, hence the cast in writeTo. */
#define STD_OUTPUT -11
#define STD_ERROR -12

static void writeTo(long which, const char *text) {
    unsigned long length = 0, written = 0;
    while (text[length] != 0)
        ++length;
    WriteFile(GetStdHandle((unsigned long)which), text, length, &written, 0);
}

void HostWrite(const char *text) {
    writeTo(STD_OUTPUT, text);
}

void HostWriteError(const char *text) {
    writeTo(STD_ERROR, text);
}

void HostWriteBytes(const char *name, const unsigned char *bytes, int count) {
    static const char digits[] = "0123456789abcdef";
    /* A space, two hex digits and the closing zero: byte 0x3f is written as " 3f". */
    char pair[4] = {' ', 0, 0, 0};
    int i;
    HostWrite(name);
    HostWrite(":");
    for (i = 0; i < count; ++i) {
        pair[1] = digits[bytes[i] >> 4];
        pair[2] = digits[bytes[i] & 15];
        HostWrite(pair);
    }
    HostWrite("\n");
}

void HostWriteNumber(const char *name, long number) {
    char text[24];
    char *p = text + sizeof text - 1;
    /* Negating as unsigned keeps the lowest long defined: -2147483648 gives magnitude 2147483648,
       which a long of 32 bits cannot hold. */
    unsigned long magnitude = number < 0 ? 0ul - (unsigned long)number : (unsigned long)number;
    *p = 0;
    /* Digits come out lowest first, so the text is filled from its end backwards. The body runs at
       least once, so 0 prints as "0". */
    do {
        *--p = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--p = '-';
    HostWrite(name);
    HostWrite(": ");
    HostWrite(p);
    HostWrite("\n");
}
