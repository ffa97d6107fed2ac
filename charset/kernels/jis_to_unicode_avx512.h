// EUC-JP and code page 932 into UTF-16 and UTF-8 with AVX-512, a window of
// 64 bytes at a time, with no step for any character. The masks of the
// window's bytes find where its pairs start (kernels/pair_starts.h: every
// byte from 0x80 in EUC-JP, the lead bytes in code page 932); one compress
// packs the first and the second byte of each character, in order, and the
// characters' kinds come from the same masks by pext. ASCII is its byte, a
// half-width katakana its byte plus a constant, hiragana and katakana their
// second byte plus a constant, and every other character's unit is
// gathered, sixteen at a time and only for those characters, from a table
// of units (encodings/jis_unicode_units.h) indexed by its bytes. The window
// ends before the first character the unit loop must take: a lead byte
// without its trail, SS3 and the bytes EUC-JP gives no character alone, or
// a pair whose unit is 0. UTF-8 takes the units sixteen at a time, each
// widened to its three-byte form, the bytes it keeps packed by one
// compress. A window of ASCII is widened for UTF-16 and left to the ASCII
// blocks for UTF-8.
#ifndef NELKACONV_KERNELS_JIS_TO_UNICODE_AVX512_H
#define NELKACONV_KERNELS_JIS_TO_UNICODE_AVX512_H

#include "encodings/cp932.h"
#include "encodings/jis_unicode_units.h"
#include "encodings/unicode_decoders.h"
#include "kernels/dispatch.h"
#include "kernels/pair_starts.h"

namespace nelkaconv {

// What the blocks write: UTF-16 in either order, or UTF-8.
enum class UnicodeForm : unsigned char { Utf16LittleEndian, Utf16BigEndian, Utf8 };

} // namespace nelkaconv

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>

namespace nelkaconv::avx512 {

// Hiragana and katakana (JIS X 0208 rows 4 and 5) follow their bytes, so
// they take an add, not a gather: row 4 is U+3041 on, row 5 U+30A1 on; in
// code page 932, 82 9F on and 83 40 on (83 7F left out).
constexpr int HiraganaCells = 83, KatakanaCells = 86;
constexpr bool KanaRowsFollowTheirBytes = [] {
    for (char32_t cell = 1; cell <= KatakanaCells; ++cell) {
        const bool hiragana = cell <= HiraganaCells;
        for (const X0208Table *cells :
             {&X0208Cells<JisMapping::Microsoft>, &X0208Cells<JisMapping::Jis>})
            if ((hiragana && (*cells)[3][cell - 1] != 0x3040 + cell) ||
                (*cells)[4][cell - 1] != 0x30A0 + cell)
                return false;
        if (hiragana && DecodePair(0x82, static_cast<unsigned char>(0x9E + cell)) != 0x3040 + cell)
            return false;
        const char32_t trail = 0x3F + cell + (cell > 0x3F ? 1 : 0);
        if (DecodePair(0x83, static_cast<unsigned char>(trail)) != 0x30A0 + cell)
            return false;
    }
    return true;
}();
static_assert(KanaRowsFollowTheirBytes);

struct JisToUnicodeBlocks {
    // A window reads 65 bytes (a pair may start in its last) and writes up
    // to 64 characters.
    static constexpr int Reads = 65;
    static constexpr int MostUtf16 = 128;
    static constexpr int MostUtf8 = 192;

    // The whole windows from p on, while there is room for one: the input
    // bytes taken, o moved along. Source is EUC-JP under the mapping, or
    // code page 932.
    template <bool Euc, UnicodeForm Form>
    NELKACONV_AVX512_CODE static int Take(const unsigned char *p, int n, unsigned char *&o,
                                          int room, JisMapping mapping) {
        const std::uint16_t *const table = mapping == JisMapping::Microsoft
                                               ? EucJpUnits<JisMapping::Microsoft>.data()
                                               : EucJpUnits<JisMapping::Jis>.data();
        constexpr int most = Form == UnicodeForm::Utf8 ? MostUtf8 : MostUtf16;
        int i = 0;
        unsigned char *const start = o;
        while (n - i >= Reads && room - (o - start) >= most) {
            // A window of ASCII: UTF-8's ASCII blocks copy it faster; for
            // UTF-16 it is widened here.
            const __m512i bytes = _mm512_loadu_si512(p + i);
            if (_mm512_movepi8_mask(bytes) == 0) {
                if constexpr (Form == UnicodeForm::Utf8) {
                    break;
                } else {
                    for (int h = 0; h < 2; ++h) {
                        const __m512i units = _mm512_cvtepu8_epi16(halfOf(bytes, h));
                        _mm512_storeu_si512(o + 64 * h, Form == UnicodeForm::Utf16BigEndian
                                                            ? _mm512_shldi_epi16(units, units, 8)
                                                            : units);
                    }
                    i += 64;
                    o += 128;
                    continue;
                }
            }
            const Units u = Euc ? EucWindow(p + i, table) : Cp932Window(p + i);
            o += Form == UnicodeForm::Utf8 ? PutUtf8(u, o)
                                           : PutUtf16(u, o, Form == UnicodeForm::Utf16BigEndian);
            i += u.consumed;
            if (!u.whole)
                break;
        }
        return i;
    }

  private:
    // The characters that start in the window at p, their units in order,
    // 32 to a register.
    struct Units {
        __m512i units[2];
        int count;
        int consumed;
        bool whole; // nothing in the window stopped it
    };

    NELKACONV_AVX512_CODE static Units EucWindow(const unsigned char *p,
                                                 const std::uint16_t *table) {
        const __m512i b0 = _mm512_loadu_si512(p), b1 = _mm512_loadu_si512(p + 1);
        const __mmask64 high = _mm512_movepi8_mask(b0);
        const __mmask64 leads = PairStarts<std::uint64_t>(high);
        const __mmask64 kana = equal(b0, EucSs2) & inRange(b1, 0xA1, 0xDF);
        const __mmask64 pairs = inRange(b0, 0xA1, 0xFE) & inRange(b1, 0xA1, 0xFE);
        const __mmask64 bad = leads & ~(kana | pairs);
        const int stopAt = static_cast<int>(std::countr_zero(bad));
        const __mmask64 starts = (~high | leads) & _bzhi_u64(~std::uint64_t{0}, stopAt);
        Units u = packed<true>(b0, b1, starts, ~high, kana, table, 0);
        if (u.whole)
            u.consumed = bad != 0 ? stopAt : 64 + static_cast<int>(leads >> 63);
        u.whole = u.whole && bad == 0;
        return u;
    }

    NELKACONV_AVX512_CODE static Units Cp932Window(const unsigned char *p) {
        const __m512i b0 = _mm512_loadu_si512(p), b1 = _mm512_loadu_si512(p + 1);
        const __mmask64 high = _mm512_movepi8_mask(b0);
        const __mmask64 leads =
            PairStarts<std::uint64_t>(inRange(b0, 0x81, 0x9F) | inRange(b0, 0xE0, 0xFC));
        const __mmask64 starts = ~(leads << 1);
        const __mmask64 kana = inRange(b0, 0xA1, 0xDF);
        const __mmask64 leadChars = _pext_u64(leads, starts);
        Units u = packed<false>(b0, b1, starts, ~high, kana, Cp932Units.data(), leadChars);
        if (u.whole)
            u.consumed = 64 + static_cast<int>(leads >> 63);
        return u;
    }

    // The units as UTF-16 at o, in either order.
    NELKACONV_AVX512_CODE static int PutUtf16(const Units &u, unsigned char *o, bool bigEndian) {
        for (int h = 0; h < 2; ++h) {
            const __m512i units =
                bigEndian ? _mm512_shldi_epi16(u.units[h], u.units[h], 8) : u.units[h];
            _mm512_mask_storeu_epi16(o + 64 * h, lanes(u.count - 32 * h), units);
        }
        return 2 * u.count;
    }

    NELKACONV_AVX512_CODE static int PutUtf8(const Units &u, unsigned char *o) {
        int w = 0;
        for (int q = 0; q < 4 && 16 * q < u.count; ++q) {
            const __m512i cp = _mm512_maskz_cvtepu16_epi32(0xFFFF, halfOf(u.units[q / 2], q % 2));
            const __mmask16 valid = static_cast<__mmask16>(lanes(u.count - 16 * q));
            const __mmask16 two = _mm512_cmpge_epu32_mask(cp, _mm512_set1_epi32(0x80));
            const __mmask16 three = _mm512_cmpge_epu32_mask(cp, _mm512_set1_epi32(0x800));
            const __m512i low6 = _mm512_set1_epi32(0x3F00);
            const __m512i form3 = _mm512_or_si512(
                _mm512_or_si512(_mm512_set1_epi32(0x8080E0),
                                _mm512_maskz_srli_epi32(0xFFFF, cp, 12)),
                _mm512_or_si512(_mm512_and_si512(_mm512_maskz_slli_epi32(0xFFFF, cp, 2), low6),
                                _mm512_and_si512(_mm512_maskz_slli_epi32(0xFFFF, cp, 16),
                                                 _mm512_set1_epi32(0x3F0000))));
            const __m512i form2 = _mm512_or_si512(
                _mm512_or_si512(_mm512_set1_epi32(0x80C0), _mm512_maskz_srli_epi32(0xFFFF, cp, 6)),
                _mm512_and_si512(_mm512_maskz_slli_epi32(0xFFFF, cp, 8), low6));
            const __m512i form =
                _mm512_mask_mov_epi32(_mm512_mask_mov_epi32(cp, two, form2), three, form3);
            // The bytes each form keeps: its first, and its second and third
            // where it has them.
            const __m512i keep = _mm512_maskz_mov_epi32(
                valid, _mm512_mask_mov_epi32(_mm512_mask_mov_epi32(_mm512_set1_epi32(0xFF), two,
                                                                   _mm512_set1_epi32(0xFFFF)),
                                             three, _mm512_set1_epi32(0xFFFFFF)));
            const __mmask64 kept = _mm512_movepi8_mask(keep);
            const int n = static_cast<int>(std::popcount(kept));
            _mm512_mask_storeu_epi8(o + w, _bzhi_u64(~std::uint64_t{0}, n),
                                    _mm512_maskz_compress_epi8(kept, form));
            w += n;
        }
        return w;
    }

    NELKACONV_AVX512_CODE static __mmask64 equal(__m512i v, int b) {
        return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(b)));
    }
    NELKACONV_AVX512_CODE static __mmask64 inRange(__m512i v, int lo, int hi) {
        return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8(static_cast<char>(lo))),
                                      _mm512_set1_epi8(static_cast<char>(hi - lo)));
    }
    // The low (h 0) or high half of v. (The plain extracts and casts, and
    // the conversions below, leave GCC 12 warning of an uninitialized
    // register: their masked forms are the same instructions.)
    NELKACONV_AVX512_CODE static __m256i halfOf(__m512i v, int h) {
        return h == 0 ? _mm512_maskz_extracti64x4_epi64(0xF, v, 0)
                      : _mm512_maskz_extracti64x4_epi64(0xF, v, 1);
    }
    // The first `count` lanes of 32 (none below 0, all above 32).
    static __mmask32 lanes(int count) {
        return count <= 0 ? 0 : count >= 32 ? ~__mmask32{0} : (__mmask32{1} << count) - 1;
    }

    // The index of a pair in EucJpUnits.
    NELKACONV_AVX512_CODE static __m512i eucIndex(__m512i first, __m512i second) {
        return _mm512_add_epi16(
            _mm512_mullo_epi16(_mm512_sub_epi16(first, _mm512_set1_epi16(EucSs2)),
                               _mm512_set1_epi16(JisCells)),
            _mm512_sub_epi16(second, _mm512_set1_epi16(0xA1)));
    }

    // The index of a pair (on the lanes of leads) or a single byte in
    // Cp932Units.
    NELKACONV_AVX512_CODE static __m512i cp932Index(__m512i first, __m512i second,
                                                    __mmask32 leads) {
        // A lead byte's row: 0x81-0x9F, then 0xE0-0xFC.
        const __m512i row = _mm512_sub_epi16(
            _mm512_sub_epi16(first, _mm512_set1_epi16(0x81)),
            _mm512_maskz_mov_epi16(_mm512_cmpge_epu16_mask(first, _mm512_set1_epi16(0xA0)),
                                   _mm512_set1_epi16(0x40)));
        const __m512i pair = _mm512_or_si512(_mm512_slli_epi16(row, 8), second);
        const __m512i single = _mm512_add_epi16(first, _mm512_set1_epi16(Cp932SingleUnits));
        return _mm512_mask_mov_epi16(single, leads, pair);
    }

    // The lanes of pairs of rows 4 and 5 (KanaRowsFollowTheirBytes), their
    // units put in units.
    template <bool Euc>
    NELKACONV_AVX512_CODE static __mmask32 kanaRows(__m512i first, __m512i second, __m512i &units) {
        if constexpr (Euc) {
            const __mmask32 hiragana = is16(first, 0xA4) & in16(second, 0xA1, 0xA0 + HiraganaCells);
            const __mmask32 katakana = is16(first, 0xA5) & in16(second, 0xA1, 0xA0 + KatakanaCells);
            units =
                _mm512_mask_add_epi16(units, hiragana, second, _mm512_set1_epi16(0x3040 - 0xA0));
            units =
                _mm512_mask_add_epi16(units, katakana, second, _mm512_set1_epi16(0x30A0 - 0xA0));
            return hiragana | katakana;
        } else {
            const __mmask32 hiragana = is16(first, 0x82) & in16(second, 0x9F, 0x9E + HiraganaCells);
            const __mmask32 katakana =
                is16(first, 0x83) & in16(second, 0x40, 0x40 + KatakanaCells) & ~is16(second, 0x7F);
            units =
                _mm512_mask_add_epi16(units, hiragana, second, _mm512_set1_epi16(0x3040 - 0x9E));
            // A cell from 0x40 on is one byte further, past 0x7F.
            const __m512i past =
                _mm512_maskz_mov_epi16(in16(second, 0x80, 0xFF), _mm512_set1_epi16(1));
            units = _mm512_mask_sub_epi16(
                units, katakana, _mm512_add_epi16(second, _mm512_set1_epi16(0x30A0 - 0x3F)), past);
            return hiragana | katakana;
        }
    }
    NELKACONV_AVX512_CODE static __mmask32 is16(__m512i v, int b) {
        return _mm512_cmpeq_epi16_mask(v, _mm512_set1_epi16(static_cast<short>(b)));
    }
    NELKACONV_AVX512_CODE static __mmask32 in16(__m512i v, int lo, int hi) {
        return _mm512_cmple_epu16_mask(
            _mm512_sub_epi16(v, _mm512_set1_epi16(static_cast<short>(lo))),
            _mm512_set1_epi16(static_cast<short>(hi - lo)));
    }

    // The units of the characters that start at `starts`: ASCII (by the
    // mask of bytes below 0x80) its byte, a half-width katakana (`kana`, at
    // the character's start) 0xFF61 on from 0xA1 (its second byte in
    // EUC-JP, its first in code page 932), the others gathered from the
    // table at the index of their bytes. A character whose gathered unit is
    // 0 stops the window before it.
    template <bool Euc>
    NELKACONV_AVX512_CODE static Units packed(__m512i b0, __m512i b1, __mmask64 starts,
                                              __mmask64 ascii, __mmask64 kana,
                                              const std::uint16_t *table, __mmask64 leadChars) {
        const __m512i first = _mm512_maskz_compress_epi8(starts, b0);
        const __m512i second = _mm512_maskz_compress_epi8(starts, b1);
        const int count = static_cast<int>(std::popcount(starts));
        const __mmask64 asciiChars = _pext_u64(ascii, starts), kanaChars = _pext_u64(kana, starts);
        Units u{};
        std::uint64_t zeros = 0;
        for (int h = 0; h < 2; ++h) {
            const __mmask32 valid = lanes(count - 32 * h);
            const __m512i firsts = _mm512_cvtepu8_epi16(halfOf(first, h));
            const __m512i seconds = _mm512_cvtepu8_epi16(halfOf(second, h));
            const auto asciiHalf = static_cast<__mmask32>(asciiChars >> (32 * h));
            const auto kanaHalf = static_cast<__mmask32>(kanaChars >> (32 * h));
            auto tabled = static_cast<__mmask32>(valid & ~asciiHalf & ~kanaHalf);
            __m512i units = _mm512_mask_add_epi16(
                firsts, kanaHalf, Euc ? seconds : firsts,
                _mm512_set1_epi16(static_cast<short>(HalfWidthKanaFirst - 0xA1)));
            const __mmask32 added = tabled & kanaRows<Euc>(firsts, seconds, units);
            tabled &= ~added;
            if (tabled != 0) {
                const __m512i index =
                    Euc ? eucIndex(firsts, seconds)
                        : cp932Index(firsts, seconds,
                                     static_cast<__mmask32>(leadChars >> (32 * h)));
                const __m512i gathered = gather(table, index, tabled);
                units = _mm512_mask_mov_epi16(units, tabled, gathered);
                zeros |= std::uint64_t{_mm512_mask_testn_epi16_mask(tabled, gathered, gathered)}
                         << (32 * h);
            }
            u.units[h] = units;
        }
        u.count = count;
        u.whole = zeros == 0;
        if (!u.whole) {
            const int stop = static_cast<int>(std::countr_zero(zeros));
            u.count = stop;
            u.consumed =
                static_cast<int>(std::countr_zero(_pdep_u64(std::uint64_t{1} << stop, starts)));
        }
        return u;
    }

    // The units at the first n (1 and up) of 16 indices.
    NELKACONV_AVX512_CODE static __m256i gather16(const std::uint16_t *table, __m256i index,
                                                  int n) {
        const __m512i got = _mm512_mask_i32gather_epi32(
            _mm512_setzero_si512(), static_cast<__mmask16>(_bzhi_u32(0xFFFF, n)),
            _mm512_maskz_cvtepu16_epi32(0xFFFF, index), table, 2);
        return _mm512_maskz_cvtepi32_epi16(0xFFFF, got);
    }

    // The units at the indices of the lanes of which, on those lanes:
    // packed, gathered sixteen at a time, and spread back.
    NELKACONV_AVX512_CODE static __m512i gather(const std::uint16_t *table, __m512i index,
                                                __mmask32 which) {
        const __m512i packedIndex = _mm512_maskz_compress_epi16(which, index);
        const int n = static_cast<int>(std::popcount(which));
        __m512i units = _mm512_maskz_inserti64x4(0xFF, _mm512_setzero_si512(),
                                                 gather16(table, halfOf(packedIndex, 0), n), 0);
        if (n > 16)
            units = _mm512_maskz_inserti64x4(0xFF, units,
                                             gather16(table, halfOf(packedIndex, 1), n - 16), 1);
        return _mm512_maskz_expand_epi16(which, units);
    }
};

} // namespace nelkaconv::avx512

#endif

#endif
