// Shift_JIS to EUC-JP and ISO-2022-JP, and the pass-through, on any bytes.
#include "stream_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::drive<CharsetStreamOut>(data, size);
    return 0;
}
