// UTF-8 into Shift_JIS a window at a time with AVX-512: the characters
// that start in 64 bytes, when they are ASCII and well-formed three-byte
// sequences alone, as the AVX2 blocks take them, but without a step for any
// character. Kana, the CJK punctuation and the full- and half-width forms
// (U+3000-30FF and U+FF00-FFFF) take their Shift_JIS bytes from byte tables
// held in registers, indexed by the low byte of the code point, which every
// lane computes: the lead byte lands on the sequence's first lane, the
// second byte on its second. The other characters (kanji, and what the
// tables do not encode) have their code points packed into one register,
// their forms gathered from the table of forms, and spread back onto their
// first two lanes; one compress packs the window's output, so ASCII costs
// nothing. A window of kanji alone stores the gathered forms as they are.
#ifndef NELKACONV_KERNELS_UTF8_TO_SJIS_AVX512_H
#define NELKACONV_KERNELS_UTF8_TO_SJIS_AVX512_H

#include "encodings/sjis_forms.h"
#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace nelkaconv::avx512 {

struct Utf8ToSjisBlocks {
    // A window is the characters that start in its 64 bytes but one that
    // starts in the last and would put its second byte past them; the last
    // taken may end one byte after the window, and the loads reach two.
    static constexpr int Starts = 64;
    static constexpr int Size = Starts + 2;
    // Writes no byte past its output, and no more bytes than it takes.
    static constexpr int Reach = Starts + 2;

    // Takes the window at src[i] when it is the text above, writing its
    // Shift_JIS bytes at o. Returns where the character after the window
    // starts, or i (nothing written) for another kind of text. A character
    // starts at i.
    NELKACONV_AVX512_CODE static int Take(const unsigned char *src, int i, unsigned char *&o,
                                          unsigned int &replaced) {
        const unsigned char *block = src + i;
        const __m512i b0 = load(block), b1 = load(block + 1), b2 = load(block + 2);
        const __mmask64 lead3 = bitsWhere(b0, 0xF0, 0xE0);
        const __mmask64 continuations = bitsWhere(b0, 0xC0, 0x80);
        const __mmask64 ascii = ~_mm512_movepi8_mask(b0);
        if ((ascii | lead3 | continuations) != ~__mmask64{0})
            return i;
        const __mmask64 cut = lead3 >> 63; // a sequence in the last byte
        const __mmask64 leads = lead3 & ~(cut << 63);
        const __mmask64 last = leads >> 62; // a sequence in the last two bytes
        // E0 before 80-9F is an overlong form, ED before A0-BF a surrogate:
        // bit 5 of the byte after tells them apart. A sequence of code
        // points U+F8C0-F8FF, where a few have one-byte forms, goes to the
        // steps.
        const __mmask64 bit5After = _mm512_test_epi8_mask(b1, every(0x20));
        const __mmask64 refused = (equal(b0, 0xE0) & ~bit5After) | (equal(b0, 0xED) & bit5After) |
                                  (equal(b0, 0xEF) & equal(b1, 0xA3));
        if (continuations != (leads << 1 | leads << 2) || (refused & leads) != 0 ||
            (last & ~(bitsWhere(b2, 0xC0, 0x80) >> 62)) != 0)
            return i;

        // The low byte of the code point of a sequence starting at each
        // lane, and of one starting a lane before.
        const __m512i lowHere = lowByte(b1, b2), lowBefore = lowByte(b0, b1);
        const __mmask64 kana = leads & equal(b0, 0xE3) & _mm512_cmplt_epu8_mask(b1, every(0x84));
        const __mmask64 forms = leads & equal(b0, 0xEF) & _mm512_cmpge_epu8_mask(b1, every(0xBC));
        const int next = i + Starts - static_cast<int>(cut) + static_cast<int>(last & 1);
        unsigned int count = 0;
        if ((kana | forms | ascii) == 0) {
            // Kanji alone (and the like): two bytes each, one after another.
            const auto n = static_cast<unsigned>(std::popcount(leads));
            _mm512_mask_storeu_epi8(o, _bzhi_u64(~std::uint64_t{0}, 2 * n),
                                    formsOf(leads, b0, b1, lowHere, count));
            o += 2 * n;
            replaced += count;
            return next;
        }
        __m512i out = _mm512_mask_mov_epi8(b0, kana, lookup(Tables.kanaLeads, lowHere));
        out = _mm512_mask_mov_epi8(out, forms, lookup(Tables.formLeads, lowHere));
        out = _mm512_mask_mov_epi8(out, kana << 1, lookup(Tables.kanaSeconds, lowBefore));
        out = _mm512_mask_mov_epi8(out, forms << 1, lookup(Tables.formSeconds, lowBefore));
        // The tables' 0: as a lead byte, a character they do not encode,
        // which goes with the kanji; as a second byte, a one-byte form.
        const __mmask64 zeros = _mm512_testn_epi8_mask(out, out);
        const __mmask64 tabled = kana | forms;
        const __mmask64 kept = ~(leads << 2) & ~(tabled << 1 & zeros) & ~(cut << 63);
        // The other characters' forms on their first two lanes, in order.
        if (const __mmask64 looked = (leads & ~tabled) | (tabled & zeros); looked != 0)
            out = _mm512_mask_expand_epi8(out, looked | looked << 1,
                                          formsOf(looked, b0, b1, lowHere, count));
        const auto written = static_cast<unsigned>(std::popcount(kept));
        _mm512_mask_storeu_epi8(o, _bzhi_u64(~std::uint64_t{0}, written),
                                _mm512_maskz_compress_epi8(kept, out));
        o += written;
        replaced += count;
        return next;
    }

  private:
    // The two packed byte lists of code points to 16-bit lanes: low bytes
    // from the first operand, high bytes from the second. A window's
    // sequences, a lane in three, fit the 32 lanes.
    static_assert((Starts + 2) / 3 <= 32);
    alignas(64) static constexpr std::array<unsigned char, 64> Interleave = [] {
        std::array<unsigned char, 64> order{};
        for (int k = 0; k < 32; ++k) {
            order[2 * k] = static_cast<unsigned char>(k);
            order[2 * k + 1] = static_cast<unsigned char>(64 + k);
        }
        return order;
    }();

    using Table = std::array<unsigned char, 256>;
    struct FormTables {
        alignas(64) Table kanaLeads, kanaSeconds, formLeads, formSeconds;
    };

    // The Shift_JIS bytes of U+3000-30FF and U+FF00-FFFF by the code
    // point's low byte: lead byte 0 where the codec has no form (the steps'
    // geta mark and count come from the table of forms), second byte 0
    // where the form is one byte.
    static constexpr FormTables Tables = [] {
        FormTables tables{};
        const auto fill = [](Table &leads, Table &seconds, char32_t base) {
            for (int low = 0; low < 256; ++low) {
                const SjisForm &form = FormOf[base + static_cast<char32_t>(low)];
                leads[low] = form.replaced ? 0 : form.bytes[0];
                seconds[low] = form.replaced ? 1 : form.bytes[1];
            }
        };
        fill(tables.kanaLeads, tables.kanaSeconds, 0x3000);
        fill(tables.formLeads, tables.formSeconds, 0xFF00);
        return tables;
    }();

    // The characters that take a load from the table of forms write two
    // bytes: all three-byte ones but those the tables hold and those the
    // window refuses.
    static constexpr bool OthersAreTwoBytes = [] {
        for (char32_t cp = 0x800; cp < 0x10000; ++cp) {
            const bool tabled = (cp >> 8) == 0x30 || (cp >> 8) == 0xFF;
            if (!tabled && (cp < 0xF8C0 || cp > 0xF8FF) && FormOf[cp].length != 2)
                return false;
        }
        return true;
    }();
    static_assert(OthersAreTwoBytes);

    NELKACONV_AVX512_CODE static __m512i load(const unsigned char *p) {
        return _mm512_loadu_si512(p);
    }
    NELKACONV_AVX512_CODE static __m512i every(int b) {
        return _mm512_set1_epi8(static_cast<char>(b));
    }
    NELKACONV_AVX512_CODE static __mmask64 equal(__m512i v, int b) {
        return _mm512_cmpeq_epi8_mask(v, every(b));
    }
    // Bit k where byte k, of the bits in mask, is equal.
    NELKACONV_AVX512_CODE static __mmask64 bitsWhere(__m512i v, int mask, int b) {
        return _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, every(mask)), every(b));
    }
    // The last two bits of each byte of second above the last six of third
    // (a word shift: the bits it moves across bytes are masked off).
    NELKACONV_AVX512_CODE static __m512i lowByte(__m512i second, __m512i third) {
        return _mm512_ternarylogic_epi32(_mm512_slli_epi16(second, 6), third, every(0xC0), 0xE4);
    }
    // The code points of the sequences that start on the lanes of which,
    // in order, in 16-bit lanes.
    NELKACONV_AVX512_CODE static __m512i packedCodePoints(__mmask64 which, __m512i b0, __m512i b1,
                                                          __m512i lowHere) {
        return _mm512_permutex2var_epi8(_mm512_maskz_compress_epi8(which, lowHere),
                                        load(Interleave.data()),
                                        _mm512_maskz_compress_epi8(which, highByte(b0, b1)));
    }
    // Each half of 16-bit lanes to 32-bit lanes, the index in the low half
    // of each (the high half is zeroed by the mask).
    alignas(64) static constexpr std::array<unsigned char, 128> Widen = [] {
        std::array<unsigned char, 128> order{};
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k < 16; ++k)
                order[64 * h + 4 * k] = static_cast<unsigned char>(16 * h + k);
        return order;
    }();

    // Back: the low 16 bits of each 32-bit lane of two registers, the
    // first's then the second's.
    alignas(64) static constexpr std::array<unsigned char, 64> Narrow = [] {
        std::array<unsigned char, 64> order{};
        for (int k = 0; k < 32; ++k)
            order[2 * k] = static_cast<unsigned char>(2 * k);
        return order;
    }();

    // The forms of the sequences that start on the lanes of which, in
    // order, two bytes each, gathered sixteen at a time from the table of
    // forms; adds those replaced to count. A window holds no more than 32.
    NELKACONV_AVX512_CODE static __m512i formsOf(__mmask64 which, __m512i b0, __m512i b1,
                                                 __m512i lowHere, unsigned int &count) {
        const __m512i cps = packedCodePoints(which, b0, b1, lowHere);
        const auto n = static_cast<unsigned>(std::popcount(which));
        __m512i got[2] = {_mm512_setzero_si512(), _mm512_setzero_si512()};
        for (unsigned h = 0; h < 2 && 16 * h < n; ++h) {
            const auto lanes = static_cast<__mmask16>(_bzhi_u32(0xFFFF, n - 16 * h));
            got[h] = _mm512_mask_i32gather_epi32(
                _mm512_setzero_si512(), lanes,
                _mm512_maskz_permutexvar_epi16(0x55555555, load(Widen.data() + 64 * h), cps),
                FormOf.data(), sizeof(SjisForm));
            count += static_cast<unsigned>(std::popcount(static_cast<unsigned>(
                _mm512_test_epi32_mask(got[h], _mm512_set1_epi32(ReplacedBit)))));
        }
        return _mm512_permutex2var_epi16(got[0], load(Narrow.data()), got[1]);
    }

    // A form as four bytes: its two bytes, its length, and whether it was
    // replaced.
    static_assert(sizeof(SjisForm) == 4 && offsetof(SjisForm, replaced) == 3);
    static constexpr int ReplacedBit = 1 << 24;

    // The high byte of the code point of a sequence starting at each lane:
    // the lead byte's last four bits above the second byte's middle four.
    NELKACONV_AVX512_CODE static __m512i highByte(__m512i first, __m512i second) {
        return _mm512_ternarylogic_epi32(_mm512_slli_epi16(first, 4), _mm512_srli_epi16(second, 2),
                                         every(0xF0), 0xE4);
    }
    // Each byte's entry of a 256-entry table: the index's bit 7 picks the
    // half, and each half is one two-register permute.
    NELKACONV_AVX512_CODE static __m512i lookup(const Table &table, __m512i index) {
        const __m512i low =
            _mm512_permutex2var_epi8(load(table.data()), index, load(table.data() + 64));
        const __m512i high =
            _mm512_permutex2var_epi8(load(table.data() + 128), index, load(table.data() + 192));
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
    }
};

} // namespace nelkaconv::avx512

#endif

#endif
