// A C++ host of nelkaconv.dll, built twice: with Microsoft's ABI (clang for
// i686-pc-windows-msvc, no C runtime, linked against nelkaconv.lib) and with
// MinGW's. Both builds print the same lines, which the test compares byte for
// byte: converters on the stack, inside a struct at a non-zero offset and in
// static storage; copies made while a character is held; Convert called
// directly and through CharsetStream&; the UTF-8 converters; a class of the
// host's own derived from CharsetStream; a CharsetTranscoder on the stack and
// inside a struct, converting EUC-JP with JIS X 0212 to UTF-16LE and back, its
// problem counts, a copy made while a character is held, and its names and
// detection. The Microsoft build also checks what only its ABI has: the
// constructors' and the assignment's return value in EAX.
#include "console.h"
#include "nelkaconv.h"

namespace {

// "日本語ｶﾞｶﾅ text" in Shift_JIS: kanji, half-width katakana with a sound
// mark, ASCII.
const unsigned char sample[] = {0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA, 0xB6, 0xDE,
                                0xB6, 0xC5, 0x20, 0x74, 0x65, 0x78, 0x74};
const int sampleLength = sizeof sample;

// One conversion's output: the bytes and their count.
struct Output {
    unsigned char bytes[128];
    int length;

    Output() : length(0) {}
    void Print(const char *name) const { HostWriteBytes(name, bytes, length); }
};

// Converts src in pieces of pieceSize bytes and prints the output joined and
// the bytes held at the end.
void convertInPieces(const char *name, CharsetStreamIn &stream, const unsigned char *src,
                     int srcLen, int pieceSize, NelkaCharset charset) {
    Output out;
    for (int at = 0; at < srcLen;) {
        const int piece = srcLen - at < pieceSize ? srcLen - at : pieceSize;
        int written = 0;
        const int consumed =
            stream.Convert(src + at, piece, out.bytes + out.length,
                           static_cast<int>(sizeof out.bytes) - out.length, charset, &written);
        at += consumed;
        out.length += written;
    }
    out.Print(name);
    HostWriteNumber("  pending at the end", stream.PendingInputBytes(charset));
}

// A virtual call through the base: the host's compiler cannot tell which
// Convert it reaches, so it goes through the vtable the constructor installed.
__attribute__((noinline)) void convertThroughBase(const char *name, CharsetStream &stream,
                                                  const unsigned char *src, int srcLen,
                                                  NelkaCharset charset) {
    Output out;
    const int consumed = stream.Convert(src, srcLen, out.bytes, sizeof out.bytes, charset);
    while (out.bytes[out.length] != 0)
        ++out.length;
    out.Print(name);
    HostWriteNumber("  consumed", consumed);
}

// A converter with the written-count overload, in one call.
template <class Stream>
void convertOut(const char *name, Stream &stream, const unsigned char *src, int srcLen,
                NelkaCharset charset, Output &out) {
    const int consumed =
        stream.Convert(src, srcLen, out.bytes, sizeof out.bytes, charset, &out.length);
    out.Print(name);
    HostWriteNumber("  consumed", consumed);
}

void onTheStack() {
    CharsetStreamOut stream;
    Output out;
    convertOut("stack: to EUC-JP", stream, sample, sampleLength, CharsetEucJp, out);
    convertOut("stack: to ISO-2022-JP", stream, sample, sampleLength, CharsetIso2022jp, out);
    stream.EnableHankakuKana(true);
    convertOut("stack: to ISO-2022-JP, half-width kana kept", stream, sample, sampleLength,
               CharsetIso2022jp, out);
    convertOut("stack: Shift_JIS through", stream, sample, sampleLength, CharsetShiftJis, out);
    convertThroughBase("stack: through CharsetStream&", stream, sample, sampleLength,
                       CharsetIso2022jp);
}

// A converter inside a host's struct, after a member of its own.
struct Holder {
    unsigned int before;
    CharsetStreamIn stream;
    unsigned int after;
};

void insideAStruct() {
    Holder holder;
    holder.before = 0x11111111u;
    holder.after = 0x22222222u;
    CharsetStreamOut out;
    out.EnableHankakuKana(true);
    Output iso;
    out.Convert(sample, sampleLength, iso.bytes, sizeof iso.bytes, CharsetIso2022jp, &iso.length);

    convertInPieces("struct: ISO-2022-JP back, a byte at a time", holder.stream, iso.bytes,
                    iso.length, 1, CharsetIso2022jp);
    holder.stream.EnableHankakuKana(true);
    convertInPieces("struct: ISO-2022-JP back, 3 bytes at a time, kana widened", holder.stream,
                    iso.bytes, iso.length, 3, CharsetIso2022jp);
    convertThroughBase("struct: through CharsetStream&", holder.stream, iso.bytes, iso.length,
                       CharsetIso2022jp);
    HostWriteNumber("struct: members around it unchanged",
                    holder.before == 0x11111111u && holder.after == 0x22222222u);
}

// Made before HostMain by the runtime's static constructors (for the
// Microsoft build, by HostEntry).
CharsetStreamOut staticOut;
CharsetStreamIn staticIn;

void inStaticStorage() {
    Output euc;
    convertOut("static: to EUC-JP", staticOut, sample, sampleLength, CharsetEucJp, euc);
    convertInPieces("static: EUC-JP back, 2 bytes at a time", staticIn, euc.bytes, euc.length, 2,
                    CharsetEucJp);
    convertThroughBase("static: through CharsetStream&", staticIn, euc.bytes, euc.length,
                       CharsetEucJp);
}

// A copy carries a held lead byte or escape sequence, which the next call
// completes.
void copiesWhileHolding() {
    CharsetStreamOut out;
    unsigned char scratch[16];
    out.Convert(sample, 1, scratch, sizeof scratch, CharsetEucJp);
    HostWriteNumber("copy: Shift_JIS lead byte held", out.PendingInputBytes());
    CharsetStreamOut copied(out);
    CharsetStreamOut assigned;
    assigned = out;
    Output fromCopy, fromAssigned;
    convertOut("copy: the rest, copy-constructed", copied, sample + 1, sampleLength - 1,
               CharsetEucJp, fromCopy);
    convertOut("copy: the rest, assigned", assigned, sample + 1, sampleLength - 1, CharsetEucJp,
               fromAssigned);

    // ESC $ B, then two kanji bytes, cut after "ESC $".
    const unsigned char iso[] = {0x1B, 0x24, 0x42, 0x46, 0x7C, 0x1B, 0x28, 0x42};
    CharsetStreamIn in;
    in.Convert(iso, 2, scratch, sizeof scratch, CharsetIso2022jp);
    HostWriteNumber("copy: escape sequence bytes held", in.PendingInputBytes(CharsetIso2022jp));
    CharsetStreamIn inCopied(in);
    CharsetStreamIn inAssigned;
    inAssigned = in;
    convertInPieces("copy: ISO-2022-JP rest, copy-constructed", inCopied, iso + 2, 6, 6,
                    CharsetIso2022jp);
    convertInPieces("copy: ISO-2022-JP rest, assigned", inAssigned, iso + 2, 6, 6,
                    CharsetIso2022jp);

    // EUC-JP cut after SS2.
    const unsigned char euc[] = {0x8E, 0xB6, 0xA4, 0xA2};
    CharsetStreamIn eucIn;
    eucIn.Convert(euc, 1, scratch, sizeof scratch, CharsetEucJp);
    HostWriteNumber("copy: SS2 held", eucIn.PendingInputBytes(CharsetEucJp));
    CharsetStreamIn eucCopied(eucIn);
    convertInPieces("copy: EUC-JP rest", eucCopied, euc + 1, 3, 3, CharsetEucJp);
}

// The written count tells a converted zero byte from the end.
void writtenCount() {
    const unsigned char withZero[] = {0x41, 0x00, 0x93, 0xFA};
    CharsetStreamOut out;
    Output euc;
    convertOut("written: a zero byte inside", out, withZero, 4, CharsetEucJp, euc);
    HostWriteNumber("  written", euc.length);
}

// The UTF-8 converters: a copy carries a held lead byte or the start of a
// sequence, and the replacement count.
void utf8Converters() {
    CharsetStreamUtf8Out out;
    Output utf8;
    convertOut("utf-8: to UTF-8", out, sample, sampleLength, CharsetUtf8, utf8);
    convertThroughBase("utf-8: through CharsetStream&", out, sample, sampleLength, CharsetUtf8);

    // 85 40 is no character of code page 932: U+FFFD, then "@".
    const unsigned char unmapped[] = {0x85, 0x40, 0x93};
    CharsetStreamUtf8Out cut;
    Output scratch;
    convertOut("utf-8: unmapped, then a lead byte", cut, unmapped, 3, CharsetUtf8, scratch);
    HostWriteNumber("  pending", cut.PendingInputBytes());
    HostWriteNumber("  replacements", static_cast<long>(cut.ReplacementCount()));
    CharsetStreamUtf8Out copied(cut);
    CharsetStreamUtf8Out assigned;
    assigned = cut;
    convertOut("utf-8: the rest, copy-constructed", copied, sample + 1, 1, CharsetUtf8, scratch);
    HostWriteNumber("  replacements", static_cast<long>(copied.ReplacementCount()));
    convertOut("utf-8: the rest, assigned", assigned, sample + 1, 1, CharsetUtf8, scratch);

    // "日" (E6 97 A5) cut after two bytes, after a malformed byte.
    const unsigned char text[] = {0xFF, 0xE6, 0x97, 0xA5, 0x41};
    CharsetStreamUtf8In in;
    convertOut("utf-8: malformed, then a cut sequence", in, text, 3, CharsetUtf8, scratch);
    HostWriteNumber("  pending", in.PendingInputBytes());
    CharsetStreamUtf8In inCopied(in);
    CharsetStreamUtf8In inAssigned;
    inAssigned = in;
    convertOut("utf-8: back, copy-constructed", inCopied, text + 3, 2, CharsetUtf8, scratch);
    HostWriteNumber("  replacements", static_cast<long>(inCopied.ReplacementCount()));
    convertOut("utf-8: back, assigned", inAssigned, text + 3, 2, CharsetUtf8, scratch);
    convertThroughBase("utf-8: back through CharsetStream&", in, utf8.bytes, utf8.length,
                       CharsetUtf8);
}

// A converter of the host's own: its constructors, copy and assignment call
// the library's base members, and a virtual call through the base reaches it.
class UpperCaseAscii : public CharsetStream {
  public:
    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                NelkaCharset) {
        const int consumed = ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
        for (unsigned char *p = dst; *p != 0; ++p)
            if (*p >= 'a' && *p <= 'z')
                *p = static_cast<unsigned char>(*p - 'a' + 'A');
        return consumed;
    }
};

void derivedByTheHost() {
    UpperCaseAscii made;
    made.EnableHankakuKana(true);
    UpperCaseAscii copied(made);
    UpperCaseAscii assigned;
    assigned = copied;
    convertThroughBase("derived: host's own Convert", assigned, sample, sampleLength,
                       CharsetShiftJis);
}

void namesAndDetection() {
    const char *const names[] = {"euc-jp",   "EUC-JP",     "iso-2022-jp", "Shift_JIS",
                                 "us-ascii", "ISO-8859-1", "utf-8",       0};
    for (unsigned i = 0; i < sizeof names / sizeof names[0]; ++i) {
        HostWrite("GetCharset(");
        HostWrite(names[i] != 0 ? names[i] : "null");
        HostWriteNumber(")", GetCharset(names[i]));
    }
    const unsigned char euc[] = {0xC6, 0xFC, 0xCB, 0xDC};
    const unsigned char escape[] = {0x41, 0x1B, 0x24, 0x42};
    const unsigned char ascii[] = {0x41, 0x42};
    HostWriteNumber("DetectCharset(Shift_JIS)", DetectCharset(sample, sampleLength));
    HostWriteNumber("DetectCharset(EUC-JP)", DetectCharset(euc, 4));
    HostWriteNumber("DetectCharset(escape)", DetectCharset(escape, 4));
    HostWriteNumber("DetectCharset(ASCII)", DetectCharset(ascii, 2));
    HostWriteNumber("DetectCharset(empty)", DetectCharset(ascii, 0));
}

// Both ABIs lay the transcoder out alike, and the host's compiler copies it.
static_assert(sizeof(CharsetTranscoder) == 56, "CharsetTranscoder is 56 bytes in either ABI");

// "丂あA" in EUC-JP: U+4E02 from JIS X 0212 (SS3), U+3042, ASCII; and in
// UTF-16LE.
const unsigned char eucX0212[] = {0x8F, 0xB0, 0xA1, 0xA4, 0xA2, 0x41};
const unsigned char utf16X0212[] = {0x02, 0x4E, 0x42, 0x30, 0x41, 0x00};

bool sameBytes(const Output &out, const unsigned char *expected, int length) {
    if (out.length != length)
        return false;
    for (int i = 0; i < length; ++i)
        if (out.bytes[i] != expected[i])
            return false;
    return true;
}

// Converts src in pieces of pieceSize bytes, then Finish, and prints the
// output and the problems.
void transcodeInPieces(const char *name, CharsetTranscoder &transcoder, const unsigned char *src,
                       int srcLen, int pieceSize, Output &out) {
    out.length = 0;
    for (int at = 0; at < srcLen;) {
        const int piece = srcLen - at < pieceSize ? srcLen - at : pieceSize;
        int written = 0;
        at += transcoder.Convert(src + at, piece, out.bytes + out.length,
                                 static_cast<int>(sizeof out.bytes) - out.length, &written);
        out.length += written;
    }
    int finished = 0;
    const bool ended = transcoder.Finish(
        out.bytes + out.length, static_cast<int>(sizeof out.bytes) - out.length, &finished);
    out.length += finished;
    out.Print(name);
    NelkaProblems problems;
    transcoder.GetProblems(&problems);
    HostWriteNumber("  finished", ended);
    HostWriteNumber("  malformed", static_cast<long>(problems.malformed));
    HostWriteNumber("  first malformed", static_cast<long>(problems.firstMalformed));
    HostWriteNumber("  unmappable", static_cast<long>(problems.unmappable));
    HostWriteNumber("  first unmappable", static_cast<long>(problems.firstUnmappable));
}

// A transcoder inside a host's struct, after a member of its own.
struct TranscoderHolder {
    unsigned int before;
    CharsetTranscoder transcoder;
    unsigned int after;

    TranscoderHolder()
        : before(0x33333333u), transcoder(EncodingUtf16LE, EncodingEucJp, 0), after(0x44444444u) {}
};

int transcoders() {
    int failures = 0;
    CharsetTranscoder toUtf16(EncodingEucJp, EncodingUtf16LE, 0);
    HostWriteNumber("transcoder: valid", toUtf16.IsValid());
    Output utf16;
    transcodeInPieces("transcoder: EUC-JP to UTF-16LE, 2 bytes at a time", toUtf16, eucX0212,
                      sizeof eucX0212, 2, utf16);
    failures += !sameBytes(utf16, utf16X0212, sizeof utf16X0212);

    TranscoderHolder holder;
    Output euc;
    transcodeInPieces("transcoder: struct: UTF-16LE back, a byte at a time", holder.transcoder,
                      utf16.bytes, utf16.length, 1, euc);
    failures += !sameBytes(euc, eucX0212, sizeof eucX0212);
    const bool around = holder.before == 0x33333333u && holder.after == 0x44444444u;
    HostWriteNumber("transcoder: struct: members around it unchanged", around);
    failures += !around;

    // SS3 and the first byte held, then the object copied by assignment.
    CharsetTranscoder cut(EncodingEucJp, EncodingUtf16LE, 0);
    unsigned char scratch[16];
    cut.Convert(eucX0212, 2, scratch, sizeof scratch, 0);
    HostWriteNumber("transcoder: copy: bytes held", cut.PendingInputBytes());
    CharsetTranscoder copied = cut;
    Output rest;
    transcodeInPieces("transcoder: copy: the rest", copied, eucX0212 + 2, sizeof eucX0212 - 2, 4,
                      rest);
    failures += !sameBytes(rest, utf16X0212, sizeof utf16X0212);

    // A lead byte before ASCII, and a character cut by the end; U+1F600,
    // which EUC-JP lacks, with a question mark for it and then stopping.
    const unsigned char malformed[] = {0xA4, 0x41, 0x8F, 0xB0};
    CharsetTranscoder lossy(EncodingEucJp, EncodingUtf16LE, 0);
    Output out;
    transcodeInPieces("transcoder: malformed EUC-JP", lossy, malformed, sizeof malformed, 3, out);
    NelkaProblems problems;
    lossy.GetProblems(&problems);
    failures += problems.malformed != 2 || problems.firstMalformed != 0 ||
                problems.unmappable != 0 || problems.firstUnmappable != -1;
    const unsigned char emoji[] = {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x42, 0x00};
    CharsetTranscoder question(EncodingUtf16LE, EncodingEucJp, NelkaUnmappableQuestion);
    transcodeInPieces("transcoder: unmappable, a question mark", question, emoji, sizeof emoji, 8,
                      out);
    question.GetProblems(&problems);
    failures += problems.unmappable != 1 || problems.firstUnmappable != 2;
    CharsetTranscoder stopping(EncodingUtf16LE, EncodingEucJp, NelkaStopAtProblem);
    const int consumed = stopping.Convert(emoji, sizeof emoji, out.bytes, sizeof out.bytes, 0);
    HostWriteNumber("transcoder: stop: consumed", consumed);
    HostWriteNumber("  stopped", stopping.Stopped());
    failures += !stopping.Stopped() || consumed == static_cast<int>(sizeof emoji);

    const CharsetTranscoder invalid(static_cast<NelkaEncoding>(99), EncodingUtf8, 0);
    HostWriteNumber("transcoder: unknown encoding: valid", invalid.IsValid());
    HostWriteNumber("  stopped", invalid.Stopped());
    failures += invalid.IsValid() || !invalid.Stopped();
    return failures;
}

void encodingNamesAndDetection() {
    const char *const names[] = {"EUC-JP", "eucjp-ms", "windows-31j", "UTF-16", "none"};
    for (unsigned i = 0; i < sizeof names / sizeof names[0]; ++i) {
        HostWrite("FindEncoding(");
        HostWrite(names[i]);
        const NelkaEncoding found = FindEncoding(names[i]);
        HostWriteNumber(")", found);
        const char *name = EncodingName(found);
        HostWrite("  EncodingName: ");
        HostWrite(name != 0 ? name : "null");
        HostWrite("\n");
    }
    const unsigned char utf8[] = {0xEF, 0xBB, 0xBF, 0xE6, 0x97, 0xA5, 0x0D, 0x0A};
    NelkaDetection detection;
    DetectEncoding(utf8, sizeof utf8, true, &detection);
    HostWriteNumber("DetectEncoding(UTF-8 with BOM)", detection.encoding);
    HostWriteNumber("  ascii", detection.ascii);
    HostWriteNumber("  bomLength", detection.bomLength);
    HostWriteNumber("  lineEnds", detection.lineEnds);
}

#if defined(_MSC_VER)
// Microsoft's ABI: a constructor returns this in EAX, and so does the
// assignment (*this). Each imported function is called through its import
// pointer with a sentinel in EAX, so that a function that leaves EAX alone,
// or returns something else, is told from one that returns this.
typedef void *Function;
extern "C" Function const baseConstruct __asm__("__imp_??0CharsetStream@@QAE@XZ");
extern "C" Function const baseCopy __asm__("__imp_??0CharsetStream@@QAE@ABV0@@Z");
extern "C" Function const baseAssign __asm__("__imp_??4CharsetStream@@QAEAAV0@ABV0@@Z");
extern "C" Function const outConstruct __asm__("__imp_??0CharsetStreamOut@@QAE@XZ");
extern "C" Function const outCopy __asm__("__imp_??0CharsetStreamOut@@QAE@ABV0@@Z");
extern "C" Function const outAssign __asm__("__imp_??4CharsetStreamOut@@QAEAAV0@ABV0@@Z");
extern "C" Function const inConstruct __asm__("__imp_??0CharsetStreamIn@@QAE@XZ");
extern "C" Function const inCopy __asm__("__imp_??0CharsetStreamIn@@QAE@ABV0@@Z");
extern "C" Function const inAssign __asm__("__imp_??4CharsetStreamIn@@QAEAAV0@ABV0@@Z");
extern "C" Function const utf8OutConstruct __asm__("__imp_??0CharsetStreamUtf8Out@@QAE@XZ");
extern "C" Function const utf8OutCopy __asm__("__imp_??0CharsetStreamUtf8Out@@QAE@ABV0@@Z");
extern "C" Function const utf8OutAssign __asm__("__imp_??4CharsetStreamUtf8Out@@QAEAAV0@ABV0@@Z");
extern "C" Function const utf8InConstruct __asm__("__imp_??0CharsetStreamUtf8In@@QAE@XZ");
extern "C" Function const utf8InCopy __asm__("__imp_??0CharsetStreamUtf8In@@QAE@ABV0@@Z");
extern "C" Function const utf8InAssign __asm__("__imp_??4CharsetStreamUtf8In@@QAEAAV0@ABV0@@Z");
extern "C" Function const
    transcoderConstruct __asm__("__imp_??0CharsetTranscoder@@QAE@W4NelkaEncoding@@0H@Z");

// __thiscall: this in ECX; the callee pops the one stack argument.
void *callThiscall(Function function, void *self) {
    void *result;
    __asm__ volatile("movl $0x5eb7e1e5, %%eax\n\tcall *%2"
                     : "=&a"(result), "+c"(self)
                     : "r"(function)
                     : "edx", "memory", "cc");
    return result;
}

void *callThiscall(Function function, void *self, const void *other) {
    void *result;
    __asm__ volatile("pushl %3\n\tmovl $0x5eb7e1e5, %%eax\n\tcall *%2"
                     : "=&a"(result), "+c"(self)
                     : "r"(function), "r"(other)
                     : "edx", "memory", "cc");
    return result;
}

// __thiscall with three stack arguments, as CharsetTranscoder's constructor:
// pushed right to left, popped by the callee.
void *callThiscall(Function function, void *self, const int (&arguments)[3]) {
    void *result;
    __asm__ volatile("pushl 8(%3)\n\tpushl 4(%3)\n\tpushl (%3)\n\tmovl $0x5eb7e1e5, %%eax\n\t"
                     "call *%2"
                     : "=&a"(result), "+c"(self)
                     : "r"(function), "r"(arguments)
                     : "edx", "memory", "cc");
    return result;
}

// Room for the largest converter.
struct Storage {
    void *words[4];
};

int returnsThis(const char *className, const char *member, void *returned, void *self) {
    if (returned == self)
        return 0;
    HostWriteError("abi_host: ");
    HostWriteError(className);
    HostWriteError(member);
    HostWriteError(" does not return this in EAX\n");
    return 1;
}

int constructorsReturnThis() {
    const struct {
        const char *name;
        Function construct, copy, assign;
    } classes[] = {{"CharsetStream", baseConstruct, baseCopy, baseAssign},
                   {"CharsetStreamOut", outConstruct, outCopy, outAssign},
                   {"CharsetStreamIn", inConstruct, inCopy, inAssign},
                   {"CharsetStreamUtf8Out", utf8OutConstruct, utf8OutCopy, utf8OutAssign},
                   {"CharsetStreamUtf8In", utf8InConstruct, utf8InCopy, utf8InAssign}};
    int failures = 0;
    for (unsigned i = 0; i < sizeof classes / sizeof classes[0]; ++i) {
        Storage made, copied;
        const char *name = classes[i].name;
        failures += returnsThis(name, "()", callThiscall(classes[i].construct, &made), &made);
        failures +=
            returnsThis(name, "(const &)", callThiscall(classes[i].copy, &copied, &made), &copied);
        failures += returnsThis(
            name, "::operator=", callThiscall(classes[i].assign, &made, &copied), &made);
    }
    alignas(8) unsigned char transcoder[sizeof(CharsetTranscoder)];
    const int arguments[3] = {EncodingEucJp, EncodingUtf16LE, NelkaJisX0212};
    failures += returnsThis("CharsetTranscoder", "(from, to, options)",
                            callThiscall(transcoderConstruct, transcoder, arguments), transcoder);
    failures += !reinterpret_cast<CharsetTranscoder *>(transcoder)->IsValid();
    return failures;
}
#else
int constructorsReturnThis() {
    return 0;
}
#endif

} // namespace

extern "C" int HostMain(void) {
    onTheStack();
    insideAStruct();
    inStaticStorage();
    copiesWhileHolding();
    writtenCount();
    utf8Converters();
    derivedByTheHost();
    namesAndDetection();
    const int transcoderFailures = transcoders();
    encodingNamesAndDetection();
    if (transcoderFailures != 0)
        HostWriteError("abi_host: a transcoder gave what it should not (lines above)\n");
    return constructorsReturnThis() == 0 && transcoderFailures == 0 ? 0 : 1;
}
