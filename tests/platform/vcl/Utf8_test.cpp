// The strict UTF-8 reader every layer shares.
#include "platform/vcl/Utf8.h"

#include <gtest/gtest.h>

#include "platform/vcl/StdCtrls.h"

namespace {

// One row of the read table: the bytes read from position 0, the code point expected when a
// character is read, and the expected byte count.
struct ReadCase {
    const char* what;
    std::string bytes;
    char32_t codePoint;   // when well-formed
    std::size_t length;   // 0: no character starts at the first byte
};

class Utf8ReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Utf8ReadTable, ReadsTheFirstCharacterStrictly) {
    const ReadCase& c = GetParam();
    const Utf8::TLetter letter = Utf8::Read(c.bytes, 0);
    EXPECT_EQ(letter.Length, c.length) << c.what;
    if (c.length != 0) {
        EXPECT_EQ(static_cast<unsigned>(letter.CodePoint), static_cast<unsigned>(c.codePoint)) << c.what;
    }
    // Every row holds at most one character, so the whole string is well-formed exactly when the
    // first character uses every byte. A "lead followed by ASCII" row is therefore rejected by
    // both Read and IsWellFormed.
    EXPECT_EQ(Utf8::IsWellFormed(c.bytes), c.length == c.bytes.size()) << c.what;
}

// Rows cover the smallest and largest code point of each encoded length beside every class of
// rejection: overlong forms, surrogates, values past U+10FFFF, sequences cut short and stray
// continuation bytes.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8ReadTable,
    ::testing::Values(
        ReadCase{"ASCII", "A", U'A', 1},
        ReadCase{"NUL", std::string(1, '\0'), 0, 1},
        ReadCase{"two bytes, smallest", "\xC2\x80", 0x80, 2},
        ReadCase{"two bytes, largest", "\xDF\xBF", 0x7FF, 2},
        ReadCase{"three bytes, smallest", "\xE0\xA0\x80", 0x800, 3},
        ReadCase{"three bytes, before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
        ReadCase{"three bytes, after the surrogates", "\xEE\x80\x80", 0xE000, 3},
        ReadCase{"four bytes, smallest", "\xF0\x90\x80\x80", 0x10000, 4},
        ReadCase{"four bytes, U+10FFFF", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        // Overlong forms.
        ReadCase{"overlong slash in two bytes", "\xC0\xAF", 0, 0},
        ReadCase{"overlong NUL in two bytes", "\xC0\x80", 0, 0},
        ReadCase{"overlong U+007F in two bytes", "\xC1\xBF", 0, 0},
        ReadCase{"overlong U+07FF in three bytes", "\xE0\x9F\xBF", 0, 0},
        ReadCase{"overlong slash in three bytes", "\xE0\x80\xAF", 0, 0},
        ReadCase{"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", 0, 0},
        // Surrogates.
        ReadCase{"high surrogate U+D800", "\xED\xA0\x80", 0, 0},
        ReadCase{"low surrogate U+DFFF", "\xED\xBF\xBF", 0, 0},
        // Past U+10FFFF.
        ReadCase{"U+110000", "\xF4\x90\x80\x80", 0, 0},
        ReadCase{"lead F5", "\xF5\x80\x80\x80", 0, 0},
        ReadCase{"lead FF", "\xFF", 0, 0},
        // Sequences cut short.
        ReadCase{"two-byte lead alone", "\xC3", 0, 0},
        ReadCase{"three bytes cut after two", "\xE2\x82", 0, 0},
        ReadCase{"four bytes cut after three", "\xF0\x9F\x8E", 0, 0},
        ReadCase{"lead followed by ASCII", "\xC3" "A", 0, 0},
        ReadCase{"lone continuation byte", "\x80", 0, 0}));

TEST(Utf8, ReadsFromAPlaceAndNeverPastTheEnd) {
    const std::string text = "a\xE2\x82\xAC";
    EXPECT_EQ(static_cast<unsigned>(Utf8::Read(text, 1).CodePoint), 0x20ACu);
    EXPECT_EQ(Utf8::Read(text, 1).Length, 3u);
    // At position 4, the end of the string, nothing is read. On a view cut to 3 bytes the same
    // sequence is incomplete, so Read must stop at the view's end, not the string's.
    EXPECT_EQ(Utf8::Read(text, 4).Length, 0u);
    EXPECT_EQ(Utf8::Read(std::string_view(text).substr(0, 3), 1).Length, 0u);
}

TEST(Utf8, AppendWritesWhatReadReadsBackAndRefusesNoCharacters) {
    for (char32_t c : {U'A', char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFD}, char32_t{0x10000},
                       char32_t{0x10FFFF}}) {
        std::string text;
        Utf8::Append(text, c);
        const Utf8::TLetter letter = Utf8::Read(text, 0);
        EXPECT_EQ(static_cast<unsigned>(letter.CodePoint), static_cast<unsigned>(c));
        EXPECT_EQ(letter.Length, text.size());
    }
    // Append writes nothing for surrogates or values past U+10FFFF, the values IsCharacter
    // rejects, so Append never produces bytes that Read would refuse.
    for (char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string text;
        Utf8::Append(text, c);
        EXPECT_TRUE(text.empty()) << static_cast<unsigned>(c);
        EXPECT_FALSE(Utf8::IsCharacter(c)) << static_cast<unsigned>(c);
    }
}

struct ControlCase {
    const char* what;
    char32_t first, last;
    bool control;
};

class Utf8ControlTable : public ::testing::TestWithParam<ControlCase> {};

TEST_P(Utf8ControlTable, EveryCodePointOfTheRange) {
    const ControlCase& c = GetParam();
    // Every code point is checked, not only the range ends. The five ranges run from 0x00 to 0xFF
    // without gaps, so C0, DEL and C1 are the only controls below 0x100.
    for (char32_t p = c.first; p <= c.last; ++p) EXPECT_EQ(Utf8::IsControl(p), c.control) << c.what << " " << static_cast<unsigned>(p);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, Utf8ControlTable,
    ::testing::Values(ControlCase{"C0", 0x00, 0x1F, true}, ControlCase{"printable ASCII", 0x20, 0x7E, false},
                      ControlCase{"DEL", 0x7F, 0x7F, true}, ControlCase{"C1", 0x80, 0x9F, true},
                      ControlCase{"Latin-1 letters and signs", 0xA0, 0xFF, false}));

// Typed bytes gather into a letter only when they make a well-formed one.
TEST(Utf8, TypingGathersOnlyWellFormedLetters) {
    struct Case { const char* what; std::string bytes; std::string letter; };
    const Case cases[] = {
        {"e acute", "\xC3\xA9", "\xC3\xA9"},
        {"euro sign", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"overlong slash", "\xE0\x80\xAF", ""},
        {"surrogate", "\xED\xA0\x80", ""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", ""},
    };
    for (const Case& c : cases) {
        String pending, whole, typed;
        // GatherCharByte keeps incomplete bytes in pending and returns true with whole set once a
        // complete letter is gathered. Rejected sequences put nothing into typed, and in every
        // case pending is empty after the last byte.
        for (char b : c.bytes)
            if (GatherCharByte(pending, b, whole)) typed += whole;
        EXPECT_EQ(typed, c.letter) << c.what;
        EXPECT_TRUE(pending.empty()) << c.what;
    }
}

}  // namespace
