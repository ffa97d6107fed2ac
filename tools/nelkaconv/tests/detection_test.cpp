// The command's detection (--detect, --guess, -f auto), piece by piece, on
// random texts of one or more pieces: the same answer as the library's
// DetectEncoding on the whole text, and --guess the same line ends.
#include "convert.h"
#include "guess.h"
#include "pipeline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

// What decides: escapes and designations, UTF-8 whole and cut, Shift_JIS,
// EUC-JP and its SS2 and SS3, half-width katakana, NUL and the controls
// that make binary data, and text controls. No LF: a test's deciding part
// lies inside one piece, as pieces are cut after a line end.
const char *const fragments[] = {"\x1b$B",
                                 "\x1b$(D",
                                 "\x1b(B",
                                 "\x1b(J",
                                 "\x1b(I",
                                 "\x1b[0m",
                                 "\x1b",
                                 "\x1b$(",
                                 "\xc3\xa9",
                                 "\xe6\x97\xa5",
                                 "\xf0\x9f\x98\x80",
                                 "\xe3\x81",
                                 "\xed\xa0\x80",
                                 "\x93\xfa",
                                 "\x81\x40",
                                 "\xa4\xa2",
                                 "\xc6\xfc",
                                 "\x8f\xb0\xa1",
                                 "\xb1",
                                 "\xde",
                                 "\x8e\xb1",
                                 "\x01",
                                 "\x1a",
                                 "\r",
                                 "\t",
                                 "\x0e",
                                 "a",
                                 " ",
                                 "\xff",
                                 "\xfe",
                                 "\x80",
                                 "\xa0",
                                 "\xef\xbb\xbf"};

std::string randomTail(std::mt19937 &random) {
    std::string tail;
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
    for (int i = 0; i < count; ++i) {
        const char *f = fragments[pick(random)];
        tail += f;
    }
    if (random() % 8 == 0)
        tail += std::string(1, '\0');
    return tail;
}

// ASCII lines, ended by LF or CR LF, filling one or more pieces.
std::string randomLines(std::mt19937 &random) {
    std::string lines;
    const std::size_t size = random() % 2 ? 0 : random() % (3 * tool::PieceSize);
    while (lines.size() < size) {
        lines += std::string(random() % 80, 'x');
        lines += random() % 2 ? "\r\n" : "\n";
    }
    return lines;
}

struct Command {
    tool::Detection detection{std::nullopt};
    tool::Guess guess;
};

// A file of the test's own, in the current directory: the Windows runtime's
// tmpfile names its files by a counter in the drive's root, where test
// processes running side by side under Wine take the same name.
std::string scratchName() {
    static std::random_device seed;
    return "detection-test-" + std::to_string(seed()) + ".tmp";
}

Command commandOn(const std::string &text) {
    Command command;
    for (const bool guessing : {false, true}) {
        const std::string name = scratchName();
        std::FILE *file = std::fopen(name.c_str(), "w+b");
        EXPECT_NE(file, nullptr) << name;
        if (file == nullptr)
            return command;
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
        if (guessing)
            EXPECT_TRUE(tool::GuessInput(file, "test", command.guess));
        else
            EXPECT_TRUE(tool::DetectInput(file, "test", command.detection));
        std::fclose(file);
        std::remove(name.c_str());
    }
    return command;
}

void expectSame(const std::string &text, const std::string &what) {
    NelkaDetection library;
    DetectEncoding(reinterpret_cast<const unsigned char *>(text.data()),
                   static_cast<int>(text.size()), true, &library);
    const Command command = commandOn(text);
    for (const tool::Detection *d : {&command.detection, &command.guess.detection}) {
        EXPECT_EQ(d->Decided(), library.ascii == 0) << what;
        if (library.ascii == 0) {
            EXPECT_EQ(d->Encoding(), library.encoding) << what;
        }
        EXPECT_EQ(d->ByteOrderMarkLength(), library.bomLength) << what;
    }
    EXPECT_EQ(command.guess.lineEnds, library.lineEnds) << what;
}

std::string hex(const std::string &text) {
    std::string out;
    for (std::size_t i = text.size() > 40 ? text.size() - 40 : 0; i < text.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(text[i]));
        out += byte;
    }
    return std::to_string(text.size()) + " bytes, ending " + out;
}

TEST(Detection, TheCommandAnswersAsTheLibraryOnTheWholeText) {
    std::mt19937 random(20261225);
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomLines(random) + randomTail(random);
        expectSame(text, hex(text));
    }
}

TEST(Detection, UTF16LineEndsOverManyPieces) {
    std::mt19937 random(1225);
    for (int round = 0; round < 12; ++round) {
        for (const bool bigEndian : {false, true}) {
            std::string text = bigEndian ? "\xfe\xff" : "\xff\xfe";
            for (const char c : randomLines(random) + (random() % 2 ? "\r" : "z")) {
                text += bigEndian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
            }
            expectSame(text, hex(text));
        }
    }
}

} // namespace
