// UTF-8 into Shift_JIS a window at a time with AVX-512: the characters
// that start in 64 bytes, when they are ASCII and well-formed three-byte
// sequences alone, as the AVX2 blocks take them, but without a step for any
// character. Kana, the CJK punctuation and the full- and half-width forms
// (U+3000-30FF and U+FF00-FFFF) take their Shift_JIS bytes from byte tables
// held in registers, indexed by the low byte of the code point, which every
// lane computes: the lead byte lands on the sequence's first lane, the
// second byte on its second. One compress packs the window's output, so
// ASCII costs nothing. The other characters (kanji, and what the tables do
// not encode) keep their two places in it, and their code points and places
// go into two lists, packed by a compress each; the run writes their forms
// from the table of forms a batch at a time (Flush), a load and a store
// each. A window of kanji alone writes nothing until then.
#ifndef NELKACONV_KERNELS_UTF8_TO_SJIS_AVX512_H
#define NELKACONV_KERNELS_UTF8_TO_SJIS_AVX512_H

#include "encodings/sjis_forms.h"
#include "kernels/dispatch.h"
#include "kernels/form_batch_avx512.h"
#include "kernels/utf8_windows_avx512.h"
#include "kernels/word_lanes_avx512.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nelkaconv::avx512 {

struct Utf8ToSjisBlocks : private Utf8Windows {
    using Utf8Windows::Size;
    using Utf8Windows::Starts;
    // Writes no byte past its output, and no more bytes than it takes.
    static constexpr int Reach = Starts + 2;

    // Takes the window at src[i] when it is the text above, writing its
    // Shift_JIS bytes at o (those of kanji at the next Flush, which adds
    // what it replaced). Returns where the character after the window
    // starts, or i (nothing written) for another kind of text. A character
    // starts at i.
    NELKACONV_AVX512_CODE int Take(const unsigned char *src, int i, unsigned char *&o,
                                   unsigned int &replaced) {
        const unsigned char *block = src + i;
        const __m512i b0 = load(block), b1 = load(block + 1), b2 = load(block + 2);
        // A sequence of code points U+F8C0-F8FF, where a few have one-byte
        // forms, goes to the steps.
        Sequences s;
        if (!wellFormed(b0, b1, b2, equal(b0, 0xEF) & equal(b1, 0xA3), s))
            return i;
        const __mmask64 ascii = s.ascii, leads = s.leads, cut = s.cut;

        // The low byte of the code point of a sequence starting at each
        // lane, and of one starting a lane before.
        const __m512i lowHere = lowByte(b1, b2), lowBefore = lowByte(b0, b1);
        const __mmask64 kana = leads & equal(b0, 0xE3) & _mm512_cmplt_epu8_mask(b1, every(0x84));
        const __mmask64 forms = leads & equal(b0, 0xEF) & _mm512_cmpge_epu8_mask(b1, every(0xBC));
        const int next = i + s.Taken();
        if ((kana | forms | ascii) == 0) {
            // Kanji alone (and the like): two bytes each, one after another.
            const auto n = static_cast<unsigned>(std::popcount(leads));
            waiting_.Wait(packedCodePoints(leads, b0, b1, lowHere),
                          _mm512_load_si512(WordLanes::Evens.data()), n, o, replaced);
            o += 2 * n;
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
        // The other characters' forms wait, for the places their first two
        // lanes take in the output.
        if (const __mmask64 looked = (leads & ~tabled) | (tabled & zeros); looked != 0) {
            const __mmask64 places =
                _mm512_movepi8_mask(_mm512_maskz_compress_epi8(kept, _mm512_movm_epi8(looked)));
            const __m512i at =
                _mm512_permutex2var_epi8(_mm512_maskz_compress_epi8(places, load(Lanes.data())),
                                         load(Interleave.data()), _mm512_setzero_si512());
            waiting_.Wait(packedCodePoints(looked, b0, b1, lowHere), at,
                          static_cast<unsigned>(std::popcount(looked)), o, replaced);
        }
        const auto written = static_cast<unsigned>(std::popcount(kept));
        _mm512_mask_storeu_epi8(o, _bzhi_u64(~std::uint64_t{0}, written),
                                _mm512_maskz_compress_epi8(kept, out));
        o += written;
        return next;
    }

    // Writes the forms of the characters that wait, adding those replaced
    // to replaced: before anything else reads the output or the run ends.
    void Flush(unsigned int &replaced) { waiting_.Flush(replaced); }

  private:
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

    // The characters that take their forms from the table of forms wait,
    // their bytes written a batch at a time.
    struct PairForms {
        static unsigned Put(std::uint16_t cp, unsigned char *o) {
            const SjisForm &form = FormOf[cp];
            std::memcpy(o, form.bytes.data(), 2);
            return form.replaced;
        }
    };
    FormBatch<PairForms, Size> waiting_;

    alignas(64) static constexpr std::array<unsigned char, 64> Lanes = [] {
        std::array<unsigned char, 64> lanes{};
        for (int k = 0; k < 64; ++k)
            lanes[k] = static_cast<unsigned char>(k);
        return lanes;
    }();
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
