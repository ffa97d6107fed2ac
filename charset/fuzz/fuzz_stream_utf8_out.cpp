// Shift_JIS to UTF-8, and the pass-through, on any bytes.
#include "stream_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::drive<CharsetStreamUtf8Out>(data, size);
    return 0;
}
