// Where a run that burns may author its DVD folder: an output folder (or a folder above it) that
// another user can change is named, a sticky folder above excepted; a missing output folder is
// judged by the folder it will be made in. What the program made loses group and other write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/Language.h"
#include "production/BurnFolderCheck.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(BurnOutputFolderCheck, NamesTheFolderOthersCanChange) {
    struct Case {
        const char* name;
        mode_t parentMode;   // the folder the output folder lies in
        mode_t outputMode;   // 0: the output folder is still missing
        const char* named;   // "" when the folder may be used, else which one is named
    };
    const Case cases[] = {
        {"both the user's alone", 0755, 0755, ""},
        {"output folder the group may write in", 0755, 0775, "out"},
        {"output folder others may write in, sticky", 0755, 01777, ""},
        {"folder above the group may write in", 0775, 0755, "."},
        {"missing, in a folder of the user's alone", 0755, 0, ""},
        {"missing, in a folder the group may write in", 0775, 0, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_vcl::TTempFolder top("burn output check");
        const std::string parent = top["parent"];
        fs::create_directory(parent);
        ::chmod(parent.c_str(), c.parentMode);
        const std::string output = parent + "/out";
        if (c.outputMode != 0) {
            fs::create_directory(output);
            ::chmod(output.c_str(), c.outputMode);
        }
        const TBurnFolderProblem problem = CheckBurnOutputFolder(output + "/");
        if (std::string(c.named).empty()) {
            EXPECT_FALSE(problem.Refused()) << problem.Path;
            continue;
        }
        EXPECT_EQ(problem.Message, Language::kMsgBurnFolderNotPrivate);
        EXPECT_EQ(problem.Path, std::string(c.named) == "." ? parent : output);
    }
}

TEST(BurnOutputFolderCheck, WhatTheProgramMadeLosesGroupAndOtherWriteLinksAndLevelsAboveStay) {
    testing_vcl::TTempFolder top("keep from others");
    const std::string made = top["DVD_DISC"];
    fs::create_directories(made + "/VIDEO_TS");
    std::ofstream(made + "/VIDEO_TS/VIDEO_TS.IFO") << "x";
    const std::string outside = top["outside"];
    std::ofstream(outside) << "y";
    ::chmod(outside.c_str(), 0666);
    fs::create_symlink(outside, made + "/VIDEO_TS/link");
    for (const char* path : {"", "/VIDEO_TS", "/VIDEO_TS/VIDEO_TS.IFO"}) ::chmod((made + path).c_str(), 0777);
    ::chmod(top.Path().c_str(), 0770);

    KeepFromOthers(made, TKeepDepth::Level);
    struct stat st {};
    ::stat((made + "/VIDEO_TS").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0777u) << "Level: the folder's own mode only";
    KeepFromOthers(made, TKeepDepth::Tree);
    for (const char* path : {"", "/VIDEO_TS", "/VIDEO_TS/VIDEO_TS.IFO"}) {
        ::stat((made + path).c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0755u) << path;
    }
    ::stat(outside.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0666u) << "a link's target is not the program's";
    ::stat(top.Path().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0770u) << "the folder above stays as it is";
}

}  // namespace
