// libuchardet, the detection peer: one detector made once and reset before
// every text.
#ifndef NELKACONV_BENCH_UCHARDET_DETECTOR_H
#define NELKACONV_BENCH_UCHARDET_DETECTOR_H

#include <uchardet.h>

#include <string>

namespace bench {

class UchardetDetector {
  public:
    UchardetDetector() : detector_(uchardet_new()) {}
    ~UchardetDetector() { uchardet_delete(detector_); }
    UchardetDetector(const UchardetDetector &) = delete;
    UchardetDetector &operator=(const UchardetDetector &) = delete;

    // The charset name uchardet gives the whole text ("" when it has none).
    std::string Detect(const std::string &text) {
        uchardet_reset(detector_);
        uchardet_handle_data(detector_, text.data(), text.size());
        uchardet_data_end(detector_);
        return uchardet_get_charset(detector_);
    }

  private:
    uchardet_t detector_;
};

} // namespace bench

#endif
