// Room on the disk for a step: the arithmetic, the reason a full disk gives, and the free space
// of a real small disk.
#include "production/FreeSpace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "libs/dozezedav/Dozezedav.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Windows.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr Int64 kMB = 1024 * 1024;

struct FitCase {
    const char* name;
    Int64 neededMB;
    Int64 freeBytes;
    bool fits;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class productionFitsOnDisk : public ::testing::TestWithParam<FitCase> {};

TEST_P(productionFitsOnDisk, LeavesAMarginForWhatTheStepWritesBeside) {
    EXPECT_EQ(FitsOnDisk(GetParam().neededMB, GetParam().freeBytes), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, productionFitsOnDisk,
    ::testing::Values(FitCase{"NothingNeededOneMegabyteFree", 0, kMB, true},
                      FitCase{"NothingNeededNothingFree", 0, kMB - 1, false},
                      FitCase{"ExactlyWithTheMargin", 100, 102 * kMB, true},
                      FitCase{"JustShort", 100, 102 * kMB - 1, false},
                      FitCase{"FourGigabytesOnAFullerDisk", 4300, 4300 * kMB, false},
                      FitCase{"FourGigabytesOnALargeDisk", 4300, 5000 * kMB, true},
                      FitCase{"UnknownFreeSpaceFits", 4300, -1, true},
                      FitCase{"NegativeNeedCountsAsNone", -5, kMB, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(productionStepFailureText, AFullDiskNamesTheFolderOtherFailuresKeepTheLibrarysLine) {
    EXPECT_EQ(StepFailureText(DOZEZEDAV_DISK_FULL, "dvdauthor: the disk that takes the output is full", "/out/DISC/"),
              Language::GetMessageText(Language::kMsgDiskFull) + "/out/DISC");
    EXPECT_EQ(StepFailureText(DOZEZEDAV_PROGRAM_ERROR, "dvdauthor: ERR: x", "/out/DISC"), "dvdauthor: ERR: x");
    EXPECT_EQ(StepFailureText(DOZEZEDAV_OK, "", "/out/DISC"), "");
}

// In French the library's own words for each of its results come from the message table, a
// program's own words stay as it printed them, and sizes are in Mo.
TEST(productionStepFailureText, TheLibrarysWordsAndTheSizesSpeakTheUsersLanguage) {
    HMODULE module = LoadLibraryA("dozezedav.dll");
    ASSERT_NE(module, nullptr);
    auto errorText = reinterpret_cast<dozezedav_error_text_fn>(GetProcAddress(module, "dozezedav_error_text"));
    ASSERT_NE(errorText, nullptr);
    ASSERT_TRUE(Language::LoadLanguageFile("Francais.ini"));
    TIniFile french(ExePath + "Lang/Francais.ini");
    for (int code = DOZEZEDAV_BAD_ARGUMENT; code <= DOZEZEDAV_STOPPED; ++code) {
        if (code == DOZEZEDAV_DISK_FULL) continue;
        const String words = french.ReadString("Text", IntToStr(Language::kMsgDvdProgramReasons + code), "");
        EXPECT_FALSE(words.empty()) << code;
        EXPECT_NE(words, errorText(code)) << code;
        EXPECT_EQ(StepFailureText(code, std::string("spumux: ") + errorText(code), "/out"), "spumux: " + words) << code;
    }
    EXPECT_EQ(StepFailureText(DOZEZEDAV_PROGRAM_FAILED, "dvdauthor: ERR: no video", "/out"), "dvdauthor: ERR: no video");
    testing_vcl::TTempFolder dir("free space fr");
    const String noRoom = NoRoomText(dir["DISC"], Int64(1) << 30);
    EXPECT_NE(noRoom.find(" Mo > "), String::npos) << noRoom;
    EXPECT_TRUE(noRoom.ends_with(" Mo)")) << noRoom;
    EXPECT_TRUE(Language::LoadLanguageFile("English.ini"));
    FreeLibrary(module);
}

TEST(productionFreeBytes, AFolderNotYetMadeHasItsParentsFreeSpace) {
    testing_vcl::TTempFolder dir("free space");
    EXPECT_GT(FreeBytesAt(dir.Path()), 0);
    EXPECT_GT(FreeBytesAt(dir["DISC/VIDEO_TS"]), 0);
    EXPECT_EQ(FreeBytesAt(""), -1);
    EXPECT_EQ(NoRoomText(dir["DISC"], 1), "");
}

// A disk of 4 MB with 3 MB taken: a step writing nothing fits (its margin of 1 MB, just), one of
// 2 MB does not and says how much it wants (with the margin) and how much is free.
TEST(productionFreeBytes, ASmallRealDiskIsMeasured) {
    testing_vcl::TSmallDisk disk(4);
    if (!disk.Made()) GTEST_SKIP() << "no right to mount a small disk";
    std::ofstream(disk["taken"], std::ios::binary) << std::string(3 * kMB, 't');
    EXPECT_EQ(FreeBytesAt(disk["DISC"]), kMB);
    EXPECT_EQ(NoRoomText(disk["DISC"], 0), "");
    EXPECT_EQ(NoRoomText(disk["DISC"], 2),
              Language::GetMessageText(Language::kMsgDiskTooFull) + disk["DISC"] + " (3 MB > 1 MB)");
}

// The authored folder is measured against the chosen disc; only a larger one gets a line.
TEST(productionOversizedFolder, AFolderLargerThanTheDiscIsLogged) {
    testing_vcl::TTempFolder out("oversized_out");
    std::filesystem::create_directories(out["DVD_DISC/VIDEO_TS"]);
    const Int64 capacityKB = 2048;  // a 2 MB disc
    struct Case { std::uintmax_t bytes; bool logged; };
    for (const Case& c : {Case{1024 * 1024, false}, Case{2048 * 1024, false}, Case{3 * 1024 * 1024, true}}) {
        std::ofstream(out["DVD_DISC/VIDEO_TS/VTS_01_1.VOB"]).close();
        std::filesystem::resize_file(out["DVD_DISC/VIDEO_TS/VTS_01_1.VOB"], c.bytes);
        const String line = OversizedFolderLine(out["DVD_DISC"], capacityKB);
        ASSERT_EQ(!line.empty(), c.logged) << c.bytes;
        if (c.logged) {
            EXPECT_EQ(line, Language::GetMessageText(166) + "3 MB > 2 MB");
        }
    }
}

}  // namespace
