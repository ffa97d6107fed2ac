/* Output through kernel32 alone. */
#include "say.h"

void Say(const char *text) {
    unsigned long length = 0, written = 0;
    while (text[length] != 0)
        ++length;
    WriteFile(GetStdHandle((unsigned long)-11), text, length, &written, 0); /* STD_OUTPUT_HANDLE */
}

void SayBytes(const char *name, const unsigned char *bytes, int count) {
    static const char digits[] = "0123456789abcdef";
    /* The space and the closing zeros stay put for each byte, so 0x4F goes out as " 4f". */
    char pair[4] = {' ', 0, 0, 0};
    int i;
    Say(name);
    Say(":");
    for (i = 0; i < count; ++i) {
        pair[1] = digits[bytes[i] >> 4];
        pair[2] = digits[bytes[i] & 15];
        Say(pair);
    }
    Say("\n");
}

void SayNumber(const char *name, unsigned long number) {
    char digits[24];
    /* Digits come out lowest first, so they fill the buffer backwards: 305 stores 5, 0, 3 and
       prints from the 3. */
    int at = (int)sizeof digits - 1;
    digits[at] = 0;
    /* The body runs once even for zero, which prints as "0". */
    do {
        digits[--at] = (char)('0' + number % 10);
        number /= 10;
    } while (number != 0);
    Say(name);
    Say(": ");
    Say(digits + at);
    Say("\n");
}
