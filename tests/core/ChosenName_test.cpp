// Names the work files can carry, and how a refused one is shown.
#include "core/ChosenName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* what;
    std::string name;
    bool usable;
    std::string shown;
};

class ChosenNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(ChosenNameTable, UsableAndShown) {
    const NameCase& c = GetParam();
    EXPECT_EQ(ChosenName::IsUsable(c.name), c.usable) << c.what;
    EXPECT_EQ(ChosenName::Readable(c.name), c.shown) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ChosenNameTable,
    ::testing::Values(
        NameCase{"plain", "/home/ann/clip.vob", true, "/home/ann/clip.vob"},
        NameCase{"UTF-8 letters", "/home/ann/caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC.vob", true,
                 "/home/ann/caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC.vob"},
        NameCase{"tab and line ends", "a\tb\nc\rd", true, "a\tb\nc\rd"},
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

TEST(ChosenName, UnusableKeepsTheRefusedInOrder) {
    const std::vector<std::string> names = {"good.vob", "caf\xE9.vob", "also good.vob", "\x01.vob"};
    EXPECT_EQ(ChosenName::Unusable(names), (std::vector<std::string>{"caf\xE9.vob", "\x01.vob"}));
    EXPECT_TRUE(ChosenName::Unusable({"good.vob"}).empty());
}

}  // namespace
