// Encoding names: FindEncoding and EncodingName over encoding_labels.h.
#include "encoding_labels.h"
#include "nelkaconv.h"

namespace {

using nelkaconv::Labels;

// ASCII folding only, never the C library's tolower, whose answer follows
// the locale.
constexpr char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsFolded(const char *name, const char *label) {
    for (; *label != '\0'; ++name, ++label)
        if (foldAscii(*name) != *label)
            return false;
    return *name == '\0';
}

} // namespace

NelkaEncoding FindEncoding(const char *name) {
    if (name == nullptr)
        return EncodingUnknown;
    for (const auto &labels : Labels)
        for (const char *label : labels.names)
            if (label != nullptr && equalsFolded(name, label))
                return labels.encoding;
    return EncodingUnknown;
}

const char *EncodingName(NelkaEncoding encoding) {
    if (encoding == EncodingUnknown)
        return "unknown";
    for (const auto &labels : Labels)
        if (labels.encoding == encoding)
            return labels.names[0];
    return nullptr;
}
