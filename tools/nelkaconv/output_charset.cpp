/*
 * Chooses an output encoding from the user's surroundings. Two functions map a locale name or a
 * code page number to an encoding or to nothing; the last one gathers those values from the
 * system, hands them over and turns nothing into UTF-8.
 */
#include "output_charset.h"

#include "charset_arguments.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tool {

std::optional<NelkaEncoding> CharsetOfLocale(const char *lcAll, const char *lcCtype,
                                             const char *lang) {
    for (const char *locale : {lcAll, lcCtype, lang}) {
        if (locale == nullptr || *locale == '\0')
            continue;
        // language_TERRITORY.codeset@modifier
        const char *dot = std::strchr(locale, '.');
        // The first non-empty variable decides alone: LC_ALL=C gives no charset even when LANG is
        // ja_JP.eucJP.
        if (dot == nullptr)
            return std::nullopt;
        // strcspn stops at the @ or at the end, so ja_JP.SJIS@euro and ja_JP.SJIS both give SJIS.
        const std::string codeset(dot + 1, std::strcspn(dot + 1, "@"));
        // A locale's codeset is never a stateful encoding, nor UTF-16, nor
        // one of our variants' names.
        const auto encoding = EncodingNamed(codeset.c_str());
        if (encoding != EncodingUtf8 && encoding != EncodingShiftJis && encoding != EncodingEucJp)
            return std::nullopt;
        return encoding;
    }
    return std::nullopt;
}

std::optional<NelkaEncoding> CharsetOfCodePage(unsigned codePage) {
    switch (codePage) {
    case 65001:
        return EncodingUtf8;
    case 932:
        return EncodingShiftJis;
    default:
        return std::nullopt;
    }
}

NelkaEncoding DefaultOutputCharset([[maybe_unused]] OutputPlace place) {
#if defined(_WIN32)
    DWORD mode = 0;
    // GetConsoleMode fails for a handle that is no console, so output redirected to a pipe takes
    // the ANSI code page.
    const bool console = place == OutputPlace::StandardOutput &&
                         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
    const auto charset = CharsetOfCodePage(console ? GetConsoleOutputCP() : GetACP());
#else
    const auto charset =
        CharsetOfLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
#endif
    return charset.value_or(EncodingUtf8);
}

} // namespace tool
