#include "icu_converter.h"

namespace bench {

namespace {

// Stops at the first unmappable input instead of substituting, so that a
// peer that converts less is seen, not timed.
UConverter *open(const char *name, bool decoding) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name, &status);
    if (U_FAILURE(status))
        return nullptr;
    if (decoding)
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    else
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
    if (U_FAILURE(status)) {
        ucnv_close(converter);
        return nullptr;
    }
    return converter;
}

// Large enough that ICU switches between its two halves rarely; a larger
// one measured no faster.
constexpr std::size_t PivotUnits = 16384;

} // namespace

IcuConverter::IcuConverter(const char *from, const char *to)
    : from_(open(from, true)), to_(open(to, false)), pivot_(PivotUnits) {}

IcuConverter::~IcuConverter() {
    if (from_ != nullptr)
        ucnv_close(from_);
    if (to_ != nullptr)
        ucnv_close(to_);
}

std::optional<std::size_t> IcuConverter::Convert(const std::string &in, std::string &out) {
    const char *src = in.data();
    char *dst = out.data();
    UChar *pivotSource = pivot_.data(), *pivotTarget = pivot_.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_convertEx(to_, from_, &dst, out.data() + out.size(), &src, in.data() + in.size(),
                   pivot_.data(), &pivotSource, &pivotTarget, pivot_.data() + pivot_.size(), true,
                   true, &status);
    if (U_FAILURE(status) || src != in.data() + in.size())
        return std::nullopt;
    return static_cast<std::size_t>(dst - out.data());
}

} // namespace bench
