// glibc iconv, the peer the benchmark measures against.
#ifndef NELKACONV_BENCH_ICONV_CONVERTER_H
#define NELKACONV_BENCH_ICONV_CONVERTER_H

#include <iconv.h>

#include <optional>
#include <string>

namespace bench {

class IconvConverter {
  public:
    IconvConverter(const char *from, const char *to);
    ~IconvConverter();
    IconvConverter(const IconvConverter &) = delete;
    IconvConverter &operator=(const IconvConverter &) = delete;

    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of in into out (which must have room), from the initial
    // state; the result is the number of bytes written, or none when iconv
    // refused a byte.
    std::optional<std::size_t> Convert(const std::string &in, std::string &out);

  private:
    iconv_t cd_;
};

// A whole conversion with room for anything; none when iconv refuses it.
std::optional<std::string> IconvAll(const char *from, const char *to, const std::string &in);

} // namespace bench

#endif
