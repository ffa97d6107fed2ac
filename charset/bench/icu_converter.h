// ICU's ucnv_convertEx, the second conversion peer: both converters opened
// once, every conversion through one UTF-16 pivot buffer.
#ifndef NELKACONV_BENCH_ICU_CONVERTER_H
#define NELKACONV_BENCH_ICU_CONVERTER_H

#include <unicode/ucnv.h>

#include <optional>
#include <string>
#include <vector>

namespace bench {

class IcuConverter {
  public:
    IcuConverter(const char *from, const char *to);
    ~IcuConverter();
    IcuConverter(const IcuConverter &) = delete;
    IcuConverter &operator=(const IcuConverter &) = delete;

    bool Usable() const { return from_ != nullptr && to_ != nullptr; }

    // Converts all of in into out (which must have room), from the initial
    // state; the result is the number of bytes written, or none when a
    // converter met a byte or character it has no mapping for.
    std::optional<std::size_t> Convert(const std::string &in, std::string &out);

  private:
    UConverter *from_ = nullptr;
    UConverter *to_ = nullptr;
    std::vector<UChar> pivot_;
};

} // namespace bench

#endif
