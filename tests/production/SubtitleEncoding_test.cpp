// How a subtitle file's bytes are read: the decision per file, the UTF-16 conversion, and the
// code points a region's character set gives.
#include <gtest/gtest.h>

#include "production/SubtitleEncoding.h"

namespace {

struct EncodingCase {
    const char* name;
    // A std::string keeps embedded NUL bytes; the UTF-16 and UTF-32 cases pass an explicit length
    // because a bare literal would stop at the first NUL.
    std::string bytes;
    TSubtitleEncoding expected;
};

// Found by argument lookup, so gtest prints the case's name in test output and failure messages
// instead of its raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class productionSubtitleEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(productionSubtitleEncoding, IsDecidedByTheBytes) {
    EXPECT_EQ(DetectSubtitleEncoding(GetParam().bytes), GetParam().expected);
}

// The last argument names each generated test after its case, so every name must be unique and a
// valid test identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, productionSubtitleEncoding,
    ::testing::Values(
        EncodingCase{"Utf8Mark", "\xEF\xBB\xBF" "Hello", TSubtitleEncoding::Utf8},
        EncodingCase{"Utf8MarkOnly", "\xEF\xBB\xBF", TSubtitleEncoding::Utf8},
        EncodingCase{"Utf8FrenchAndGreek", "\xC3\xA7" "a va \xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7", TSubtitleEncoding::Utf8},
        EncodingCase{"Utf8FourBytes", "smile \xF0\x9F\x98\x80", TSubtitleEncoding::Utf8},
        EncodingCase{"AsciiOnlyIsTheRegions", "Hello, world\r\n", TSubtitleEncoding::RegionCharset},
        EncodingCase{"Empty", "", TSubtitleEncoding::RegionCharset},
        EncodingCase{"Cp1252", "Bonjour, \xE7" "a va? \xC9l\xE8ve", TSubtitleEncoding::RegionCharset},
        EncodingCase{"Cp1253", "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1", TSubtitleEncoding::RegionCharset},
        EncodingCase{"Utf8CutShort", "\xC3\xA7" "a \xCE", TSubtitleEncoding::RegionCharset},
        EncodingCase{"OverlongSlash", "a \xC0\xAF b", TSubtitleEncoding::RegionCharset},
        EncodingCase{"Surrogate", "a \xED\xA0\x80 b", TSubtitleEncoding::RegionCharset},
        EncodingCase{"PastUnicode", "a \xF4\x90\x80\x80 b", TSubtitleEncoding::RegionCharset},
        EncodingCase{"Utf16LittleMark", std::string("\xFF\xFE" "A\0", 4), TSubtitleEncoding::Utf16LE},
        EncodingCase{"Utf16BigMark", std::string("\xFE\xFF\0A", 4), TSubtitleEncoding::Utf16BE},
        EncodingCase{"Utf32LittleMark", std::string("\xFF\xFE\0\0" "A\0\0\0", 8), TSubtitleEncoding::Utf32LE},
        EncodingCase{"Utf32BigMark", std::string("\0\0\xFE\xFF\0\0\0A", 8), TSubtitleEncoding::Utf32BE},
        EncodingCase{"Utf32LittleMarkOnly", std::string("\xFF\xFE\0\0", 4), TSubtitleEncoding::Utf32LE},
        EncodingCase{"NulByteInAscii", std::string("a\0b", 3), TSubtitleEncoding::RegionCharset},
        // The bytes behind a UTF-8 mark decide: an editor's "UTF-8" that is its code page.
        EncodingCase{"Utf8MarkOnCp1252", "\xEF\xBB\xBF" "Bonjour, \xE7" "a va", TSubtitleEncoding::RegionCharset},
        EncodingCase{"Utf8MarkOnACutCharacter", "\xEF\xBB\xBF" "\xC3\xA7" "a \xCE", TSubtitleEncoding::RegionCharset},
        EncodingCase{"Utf8MarkOnAscii", "\xEF\xBB\xBF" "Hello", TSubtitleEncoding::Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(productionSubtitleTextTest, Utf16BecomesUtf8InBothByteOrders) {
    String text;
    // Read as little-endian units, 41 00 is U+0041, B1 03 is U+03B1 (CE B1 in UTF-8), and the pair
    // D83D DE00 joins into U+1F600 (F0 9F 98 80); the FF FE mark is not copied into the text.
    ASSERT_TRUE(SubtitleTextOf(std::string("\xFF\xFE" "A\0\xB1\x03\x3D\xD8\x00\xDE", 10), TSubtitleEncoding::Utf16LE, text));
    EXPECT_EQ(text, "A\xCE\xB1\xF0\x9F\x98\x80");
    ASSERT_TRUE(SubtitleTextOf(std::string("\xFE\xFF\0A\x03\xB1", 6), TSubtitleEncoding::Utf16BE, text));
    EXPECT_EQ(text, "A\xCE\xB1");
    // After the mark, three bytes remain, which leaves half a code unit, so the conversion returns
    // false.
    EXPECT_FALSE(SubtitleTextOf(std::string("\xFF\xFE" "A\0B", 5), TSubtitleEncoding::Utf16LE, text));
    // The high surrogate D83D is followed by 'A' rather than a low surrogate, so the text is
    // rejected.
    EXPECT_FALSE(SubtitleTextOf(std::string("\xFF\xFE\x3D\xD8" "A\0", 6), TSubtitleEncoding::Utf16LE, text));
    // For Utf8, only the leading EF BB BF mark is removed; the rest is kept as it is.
    ASSERT_TRUE(SubtitleTextOf("\xEF\xBB\xBF" "ab", TSubtitleEncoding::Utf8, text));
    EXPECT_EQ(text, "ab");
}

TEST(productionSubtitleTextTest, Utf32BecomesUtf8InBothByteOrders) {
    String text;
    // Little-endian four-byte units: 00 F6 01 00 reads as 0x0001F600, which becomes the same four
    // UTF-8 bytes as the UTF-16 pair above.
    ASSERT_TRUE(SubtitleTextOf(std::string("\xFF\xFE\0\0" "A\0\0\0\xB1\x03\0\0\x00\xF6\x01\0", 16),
                               TSubtitleEncoding::Utf32LE, text));
    EXPECT_EQ(text, "A\xCE\xB1\xF0\x9F\x98\x80");
    ASSERT_TRUE(SubtitleTextOf(std::string("\0\0\xFE\xFF\0\0\0A\0\0\x03\xB1", 12), TSubtitleEncoding::Utf32BE, text));
    EXPECT_EQ(text, "A\xCE\xB1");
    // Cut inside a character, past U+10FFFF, a lone surrogate.
    EXPECT_FALSE(SubtitleTextOf(std::string("\xFF\xFE\0\0" "A\0\0", 7), TSubtitleEncoding::Utf32LE, text));
    // 00 11 00 00 read big-endian is 0x110000, one past the last code point.
    EXPECT_FALSE(SubtitleTextOf(std::string("\0\0\xFE\xFF\0\x11\0\0", 8), TSubtitleEncoding::Utf32BE, text));
    // 00 D8 00 00 read little-endian is 0xD800, a surrogate, which UTF-32 may not hold alone.
    EXPECT_FALSE(SubtitleTextOf(std::string("\xFF\xFE\0\0\0\xD8\0\0", 8), TSubtitleEncoding::Utf32LE, text));
}

// With RegionCharset, a leading UTF-8 mark is removed and every other byte passes through
// unconverted, so the output equals the input whether or not a mark came first.
TEST(productionSubtitleTextTest, RegionTextLosesAMarkItsBytesBelie) {
    String text;
    ASSERT_TRUE(SubtitleTextOf("\xEF\xBB\xBF" "\xE7" "a", TSubtitleEncoding::RegionCharset, text));
    EXPECT_EQ(text, "\xE7" "a");
    ASSERT_TRUE(SubtitleTextOf("\xE7" "a", TSubtitleEncoding::RegionCharset, text));
    EXPECT_EQ(text, "\xE7" "a");
}

// Every Unicode encoding is turned into UTF-8 before spumux reads it, so only RegionCharset passes
// the region's set name through.
TEST(productionSubtitleTextTest, TheCharacterSetSpumuxIsTold) {
    EXPECT_EQ(SubtitleCharacterSet(TSubtitleEncoding::Utf8, "CP1252"), "UTF-8");
    EXPECT_EQ(SubtitleCharacterSet(TSubtitleEncoding::Utf16LE, "CP1252"), "UTF-8");
    EXPECT_EQ(SubtitleCharacterSet(TSubtitleEncoding::Utf16BE, "CP1253"), "UTF-8");
    EXPECT_EQ(SubtitleCharacterSet(TSubtitleEncoding::Utf32LE, "CP1253"), "UTF-8");
    EXPECT_EQ(SubtitleCharacterSet(TSubtitleEncoding::Utf32BE, "CP1253"), "UTF-8");
    EXPECT_EQ(SubtitleCharacterSet(TSubtitleEncoding::RegionCharset, "CP1253"), "CP1253");
}

// CodePointsOf decodes bytes in a named character set; the same bytes give different code points
// under different sets.
TEST(productionSubtitleTextTest, CodePointsInTheRegionsCharacterSet) {
    std::u32string points;
    // Under CP1253, E1 and E2 are U+03B1 and U+03B2.
    ASSERT_TRUE(CodePointsOf("\xE1\xE2", "CP1253", points));
    EXPECT_EQ(points, U"\u03B1\u03B2");
    ASSERT_TRUE(CodePointsOf("\xE7" "a", "CP1252", points));
    EXPECT_EQ(points, U"\u00E7a");
    // An unknown set name returns false rather than a guess.
    EXPECT_FALSE(CodePointsOf("\xE7", "NO-SUCH-SET", points));
    // A lone lead byte cut short is not valid UTF-8, so decoding fails.
    EXPECT_FALSE(CodePointsOf("\xCE", "UTF-8", points));
}

}  // namespace
