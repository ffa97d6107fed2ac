/* A host built with clang-cl against both installed packages: quordakit and
 * nelkaconv's C interface. */
#include "console.h"

#include <nelkaconv_c.h>
#include <quordakit.h>

int HostMain(void) {
    const unsigned char euc[] = {0xC6, 0xFC, 0xCB, 0xDC};
    const int ok = Quorda_RegisterMessage() != 0 &&
                   Quorda_GetLastErrorCode(0) == QUORDA_ERR_INVALID_HANDLE &&
                   nelka_detect_charset(euc, 4) == NELKA_CHARSET_EUC_JP;
    HostWrite(ok ? "msvc consumer: ok\n" : "msvc consumer: wrong answers\n");
    return ok ? 0 : 1;
}
