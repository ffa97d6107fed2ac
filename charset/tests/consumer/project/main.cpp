// A host program that uses the installed library.
#include <nelkaconv.h>

#include <cstdio>

int main() {
    const unsigned char euc[] = {0xC6, 0xFC, 0xCB, 0xDC};
    const bool ok = GetCharset("EUC-JP") == CharsetEucJp && DetectCharset(euc, 4) == CharsetEucJp;
    std::puts(ok ? "consumer: ok" : "consumer: wrong answers");
    return ok ? 0 : 1;
}
