/* The entry point of a build with a C runtime. */
#include "say.h"

int main(void) {
    return HostMain();
}
