// The volume name typed in a production window becomes a plain folder name.
#include <gtest/gtest.h>

#include "production/VolumeName.h"

namespace {

struct VolumeCase {
    const char* typed;
    const char* folder;
};

class productionVolumeName : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(productionVolumeName, KeepsOnlyAPlainFolderName) {
    EXPECT_EQ(SanitizeVolumeName(GetParam().typed), GetParam().folder) << "typed: " << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(Cases, productionVolumeName,
                         ::testing::Values(VolumeCase{"DVD_DISC", "DVD_DISC"}, VolumeCase{"My Disc", "MY_DISC"},
                                           VolumeCase{"  holiday 2024  ", "HOLIDAY_2024"},
                                           VolumeCase{"two  blanks", "TWO__BLANKS"}, VolumeCase{"../x", "X"},
                                           VolumeCase{"..", "DVD_DISC"}, VolumeCase{"/etc/passwd", "ETCPASSWD"},
                                           VolumeCase{"a\\b:c*d?", "ABCD"}, VolumeCase{"", "DVD_DISC"},
                                           VolumeCase{" \t ", "DVD_DISC"}, VolumeCase{"Été 1", "ETE_1"},
                                           VolumeCase{"Tom & Jerry's", "TOM__JERRYS"}, VolumeCase{"tab\there", "TABHERE"}));

// What the disc-name field lets in (twelve letters) becomes a folder name of plain letters: an
// accented Latin letter gives its plain letter, a letter of another script, a sign or an emoji
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Letters, productionVolumeName,
    ::testing::Values(VolumeCase{"F\xC3\xAAte d'\xC3\xA9t\xC3\xA9 2", "FETE_DETE_2"},
                      VolumeCase{"\xC3\x89T\xC3\x89 \xC3\x80 \xC3\x87" "A", "ETE_A_CA"},
                      VolumeCase{"Stra\xC3\x9F" "e 2024", "STRASSE_2024"},
                      VolumeCase{"\xC3\x86r\xC3\xB8sk\xC3\xB8" "bing", "AEROSKOBING"},
                      VolumeCase{"\xC5\x81\xC3\xB3" "d\xC5\xBA " "\xC5\x92uvre", "LODZ_OEUVRE"},
                      VolumeCase{"Fe\xCC\x82te", "FETE"},   // the accent as a mark of its own
                      VolumeCase{"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC", "DVD_DISC"},
                      VolumeCase{"\xE6\x9D\xB1\xE4\xBA\xAC 2024", "_2024"},
                      VolumeCase{"\xF0\x9F\x8E\x84 No\xC3\xABl", "_NOEL"},
                      VolumeCase{"\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7 1", "_1"},
                      VolumeCase{"a\xC2\xA0" "b", "A_B"},
                      VolumeCase{"bad\xFF\xC3 byte", "BAD_BYTE"}));

// Bytes that are no well-formed character, and control characters, give nothing: an overlong
// "À" is not read as one.
INSTANTIATE_TEST_SUITE_P(
    Malformed, productionVolumeName,
    ::testing::Values(VolumeCase{"x\xE0\x83\x80y", "XY"},           // overlong U+00C0
                      VolumeCase{"x\xC1\x81y", "XY"},                // overlong "A"
                      VolumeCase{"x\xF0\x80\x83\x80y", "XY"},       // overlong U+00C0 in four bytes
                      VolumeCase{"x\xED\xA0\x80y", "XY"},            // surrogate
                      VolumeCase{"x\xF4\x90\x80\x80y", "XY"},       // past U+10FFFF
                      VolumeCase{"x\xC3", "X"},                      // cut short
                      VolumeCase{"a\x1B" "b\x7F" "c\xC2\x85" "d", "ABCD"}));  // ESC, DEL, C1

}  // namespace
