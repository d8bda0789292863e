// Cutting UTF-8 texts in a fixed room: the reasons the outside libraries hand the program and
// the long lines of their children end with whole letters.
#include "libs/childprocess/Utf8Cut.h"

#include "libs/childprocess/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using childprocess::LineSplitter;
using childprocess::Utf8CutLength;

// One cut: the text, the room in bytes and the number of bytes Utf8CutLength should keep.
struct CutCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::size_t expected;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class Utf8Cut : public ::testing::TestWithParam<CutCase> {};

// The result is a byte count. In TwoByteLetterSplit the two-byte letter begins at byte 3 and would
// end at 5, past a room of 4, so 3 bytes are kept.
TEST_P(Utf8Cut, EndsBeforeTheLetterThatDoesNotFit) {
    const CutCase& c = GetParam();
    EXPECT_EQ(Utf8CutLength(c.text, c.limit), c.expected);
}

// "é" is two bytes, "€" three, "𝄞" four.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Cut,
    ::testing::Values(CutCase{"ShorterThanTheRoom", "abc", 5, 3},
                      CutCase{"ExactlyTheRoom", "abcde", 5, 5},
                      CutCase{"AsciiCutAtTheRoom", "abcdef", 4, 4},
                      CutCase{"TwoByteLetterWhole", "ab\xC3\xA9z", 4, 4},
                      CutCase{"TwoByteLetterSplit", "abc\xC3\xA9", 4, 3},
                      CutCase{"ThreeByteLetterAfterOneByte", "a\xE2\x82\xAC", 2, 1},
                      CutCase{"ThreeByteLetterAfterTwoBytes", "a\xE2\x82\xAC", 3, 1},
                      CutCase{"ThreeByteLetterWhole", "a\xE2\x82\xACz", 4, 4},
                      CutCase{"FourByteLetterAfterThreeBytes", "x\xF0\x9D\x84\x9E", 4, 1},
                      CutCase{"FourByteLetterAfterOneByte", "x\xF0\x9D\x84\x9E", 2, 1},
                      CutCase{"LetterAtTheStart", "\xC3\xA9\xC3\xA9", 1, 0},
                      CutCase{"NoRoom", "\xC3\xA9", 0, 0},
                      CutCase{"StrayContinuationBytesAreLetters", "ab\x80\x80\x80\x80\x80", 5, 5},
                      CutCase{"LatinOneIsCutAtTheRoom", "caf\xE9 cr\xE8me", 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// True when the text is a run of whole letters. Each lead byte's length must fit in the text and
// be followed only by 10xxxxxx bytes, and a one-byte letter must have its high bit clear, which
// the cut itself does not demand.
bool WholeUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = childprocess::Utf8LetterLength(text[i]);
        if (length == 1 && (static_cast<unsigned char>(text[i]) & 0x80)) return false;
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// A line of accented letters far longer than a piece, given in reads of odd sizes: every piece
// is whole UTF-8 and together they are the line.
TEST(LineSplitterPieces, EndWithWholeLetters) {
    // Starting with "x" puts the 9-byte group off by one. The odd read size of 4093 then splits
    // letters at shifting places inside each read.
    std::string line = "x";
    while (line.size() < 40000) line += "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";
    std::vector<std::string> pieces;
    LineSplitter splitter([&](std::string_view piece) { pieces.emplace_back(piece); });
    const std::string stream = line + "\n";
    // The last read is shorter than 4093; substr clamps it to the end of the stream.
    for (std::size_t at = 0; at < stream.size(); at += 4093) splitter.Add(std::string_view(stream).substr(at, 4093));
    // Flushes whatever the splitter still holds after the newline.
    splitter.Finish();
    // About 40000 bytes in pieces of at most 16384 need at least three pieces.
    ASSERT_GE(pieces.size(), 3u);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_TRUE(WholeUtf8(piece)) << "a piece of " << piece.size() << " bytes";
        EXPECT_LE(piece.size(), 16384u);
        joined += piece;
    }
    // The pieces joined give the line without its newline.
    EXPECT_EQ(joined, line);
}

}  // namespace
