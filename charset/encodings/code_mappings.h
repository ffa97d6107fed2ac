// Lookup in the sorted lists of jis_unicode_tables.h.
#ifndef NELKACONV_ENCODINGS_CODE_MAPPINGS_H
#define NELKACONV_ENCODINGS_CODE_MAPPINGS_H

#include "encodings/jis_unicode_tables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace nelkaconv {

// What `from` maps to in a list sorted by `from`, or 0 when it is not there.
template <class Entry, std::size_t N>
constexpr std::uint32_t Lookup(const Entry (&list)[N], std::uint32_t from) {
    const Entry *at =
        std::lower_bound(std::begin(list), std::end(list), from,
                         [](const Entry &m, std::uint32_t value) { return m.from < value; });
    return at != std::end(list) && at->from == from ? at->to : 0;
}

} // namespace nelkaconv

#endif
