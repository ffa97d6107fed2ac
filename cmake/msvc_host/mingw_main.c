/* The same host program built by MinGW, whose runtime starts it. */
#include "console.h"

int main(void) {
    return HostMain();
}
