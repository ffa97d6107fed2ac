// The problem counts every reference decoder and encoder keeps.
#include "reference/unicode_reference.h"

namespace nelkaconv::reference {

void Problems::Malformed(long long at) {
    if (malformed++ == 0)
        firstMalformed = at;
}

void Problems::Unmapped(long long at) {
    if (unmappable++ == 0)
        firstUnmappable = at;
}

} // namespace nelkaconv::reference
