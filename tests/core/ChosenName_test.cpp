// Names the work files can carry, and how a refused one is shown.
#include "core/ChosenName.h"

#include <gtest/gtest.h>

namespace {

// One row of the name table: a label for failure messages, the name given, whether IsUsable should
// accept it, and the text Readable should give.
struct NameCase {
    const char* what;
    std::string name;
    bool usable;
    std::string shown;
};

class ChosenNameTable : public ::testing::TestWithParam<NameCase> {};

// Readable keeps accepted bytes as they are. It writes each refused byte as a backslash, an x and
// two uppercase hex digits. An accepted name is therefore shown unchanged, and a refused one shows
// exactly the offending bytes.
TEST_P(ChosenNameTable, UsableAndShown) {
    const NameCase& c = GetParam();
    EXPECT_EQ(ChosenName::IsUsable(c.name), c.usable) << c.what;
    EXPECT_EQ(ChosenName::Readable(c.name), c.shown) << c.what;
}

// Control bytes, malformed or overlong sequences, surrogates, values past the top code point and
// stray single bytes are refused. Well-formed multibyte letters, the no-break space and the empty
// name are accepted.
INSTANTIATE_TEST_SUITE_P(
    Names, ChosenNameTable,
    ::testing::Values(
        NameCase{"plain", "/home/ann/clip.vob", true, "/home/ann/clip.vob"},
        NameCase{"UTF-8 letters", "/home/ann/caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC.vob", true,
                 "/home/ann/caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC.vob"},
        NameCase{"tab", "a\tb", false, "a\\x09b"},
        NameCase{"line ends", "a\nb\rc", false, "a\\x0Ab\\x0Dc"},
        NameCase{"first and last C0", std::string("a\0b", 3) + "\x1F", false, "a\\x00b\\x1F"},
        NameCase{"next line U+0085 (C1)", "a\xC2\x85" "b", false, "a\\xC2\\x85b"},
        NameCase{"first and last C1", "\xC2\x80\xC2\x9F", false, "\\xC2\\x80\\xC2\\x9F"},
        NameCase{"no-break space after C1", "a\xC2\xA0" "b", true, "a\xC2\xA0" "b"},
        NameCase{"overlong in three bytes", "a\xE0\x80\xAF", false, "a\\xE0\\x80\\xAF"},
        NameCase{"cut short in the middle", "\xF0\x9F\x8E" "z", false, "\\xF0\\x9F\\x8Ez"},
        NameCase{"Latin-1", "/media/caf\xE9.vob", false, "/media/caf\\xE9.vob"},
        NameCase{"Latin-1 folder", "/media/\xC9t\xE9/VIDEO_TS", false, "/media/\\xC9t\\xE9/VIDEO_TS"},
        NameCase{"escape character", "a\x1B[31mb", false, "a\\x1B[31mb"},
        NameCase{"bell and delete", "a\x07" "b\x7F", false, "a\\x07b\\x7F"},
        NameCase{"overlong slash", "a\xC0\xAF" "b", false, "a\\xC0\\xAFb"},
        NameCase{"surrogate", "a\xED\xA0\x80", false, "a\\xED\\xA0\\x80"},
        NameCase{"past U+10FFFF", "\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},
        NameCase{"cut short at the end", "ab\xE2\x82", false, "ab\\xE2\\x82"},
        NameCase{"lone continuation", "\x80z", false, "\\x80z"},
        NameCase{"empty", "", true, ""}));

// Unusable returns the refused names in their input order and skips the accepted ones; a list with
// only usable names gives an empty result.
TEST(ChosenName, UnusableKeepsTheRefusedInOrder) {
    const std::vector<std::string> names = {"good.vob", "caf\xE9.vob", "also good.vob", "\x01.vob"};
    EXPECT_EQ(ChosenName::Unusable(names), (std::vector<std::string>{"caf\xE9.vob", "\x01.vob"}));
    EXPECT_TRUE(ChosenName::Unusable({"good.vob"}).empty());
}

}  // namespace
