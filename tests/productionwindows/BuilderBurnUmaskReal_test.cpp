// A Builder run that burns, with the umask of a person who shares files with their group (002):
// the DVD folder the run authors is its own to close, so the burn takes it; an output folder that
// the group may write in is named at Start, before anything is converted.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Cdvddevice.h"
#include "disc/StarBurnSdk.h"
#include "disc/Starburn_control.h"
#include "model/CustomClass.h"
#include "productionwindows/Builder_Window.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/KeptRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

bool WritableByOthers(const fs::path& Path) {
    struct stat st {};
    // A failed lstat counts as writable, so a missing path fails the EXPECT_FALSE checks; mode
    // 0775 has S_IWGRP and gives true, 0750 gives false.
    return ::lstat(Path.c_str(), &st) != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

class productionBuilderUmaskBurn : public ::testing::Test {
protected:
    void SetUp() override {
        // The three probes are joined with &&, so any one missing tool gives a nonzero status and
        // skips the test.
        if (std::system("command -v ffmpeg >/dev/null && command -v dvdauthor >/dev/null && "
                        "command -v genisoimage >/dev/null") != 0)
            GTEST_SKIP();
        // Saved here so TearDown can put the global back for the next test.
        byName_ = b_UseSTPI;
        b_UseSTPI = true;
        g_i_BurnerIndex = 0;
        Win32_UnregisterModule("starburn.dll");
        StarBurnSdkUnload();
        // The overwrite flag of 1 replaces any value left in the environment, so the burner sees
        // exactly one stdio drive, whose image is disc.iso in drive_.
        setenv("STARBURN_DRIVES", ("stdio:" + drive_["disc.iso"]).c_str(), 1);
        const std::string clip = src_["clip.mp4"];
        ASSERT_TRUE(testing_vcl::Ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -f lavfi "
                                        "-i sine=frequency=440:duration=2 -c:v libx264 -pix_fmt yuv420p -c:a aac "
                                        "-shortest",
                                        clip));
        // The record goes into the global ClipInfo list, which TearDown empties with
        // ClearClipInfo.
        auto* record = new TClipInfo();
        record->s_FileName = clip;
        record->i_Duration = 2;
        record->i_TrimEnd = 2;
        record->i_DisplayWidth = 320;
        record->i_DisplayHeight = 240;
        record->d_AspectRatio = 4.0 / 3;
        ClipInfo.push_back(record);
        // The mask is set only after the clip is made, and masked_ records it. A skip or a failed
        // assertion above leaves masked_ false, so TearDown restores no mask it never set.
        oldMask_ = ::umask(002);
        masked_ = true;
    }
    void TearDown() override {
        if (masked_) ::umask(oldMask_);
        if (window_) window_->Hide();
        window_.reset();
        unsetenv("STARBURN_DRIVES");
        b_UseSTPI = byName_;
        CDevice::Devices().clear();
        Pubfunction::ClearClipInfo();
    }
    // A Builder run into Output, started as a person starts it.
    void Run(const std::string& Output) {
        // The run expects the folder with a trailing slash.
        g_s_OutputFolder = Output + "/";
        window_ = std::make_unique<TBuilderWindow>(nullptr);
        window_->i_Aspect = 1;
        window_->b_TitleMenu = false;
        window_->b_RootMenu = false;
        window_->SetBuildMode();
        window_->Show();
        // The single entry comes from the STARBURN_DRIVES value set in SetUp.
        ASSERT_EQ(window_->suiComboBox_Drive->GetItems()->Count(), 1);
        window_->suiImageButton_StartClick(nullptr);
    }
    String LastLine() const {
        TStrings* log = window_->Memo_Msg->GetLines();
        // Gives an empty String when the log has no lines yet.
        return log->Count() > 0 ? log->Strings(log->Count() - 1) : String();
    }

    bool byName_ = false;
    bool masked_ = false;
    mode_t oldMask_ = 022;
    testing_vcl::TTempFolder src_{"umask burn src"}, out_{"umask burn out"}, drive_{"umask burn drive"};
    // A program folder of the test's own: its work folder is not another test program's.
    testing_vcl::TKeptRun program_{src_.Path(), "umask burn"};
    testing_vcl::TScriptedInteraction ask_;
    testing_vcl::TInstallInteraction installed_{ask_};
    std::unique_ptr<TBuilderWindow> window_;
};

// Cases: the output folder already there (the user's, left as it is), and one the run makes.
TEST_F(productionBuilderUmaskBurn, TheAuthoredFolderIsClosedToOthersAndBurned) {
    // Both cases share one fixture, so each pass ends by dropping the window and the recorded
    // questions.
    for (const bool made : {false, true}) {
        SCOPED_TRACE(made ? "output folder made by the run" : "output folder of the user's");
        const std::string output = out_[made ? "new" : "mine"];
        // The user's folder is mode 0750: no group or other write, so Start has nothing to object
        // to.
        if (!made) fs::create_directory(output);
        if (!made) fs::permissions(output, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        // Removing the image makes each pass prove that its own burn wrote it.
        fs::remove(drive_["disc.iso"]);
        Run(output);
        EXPECT_EQ(LastLine(), "<<< Process finish -- " + output + "/DVD_DISC/VIDEO_TS");
        EXPECT_EQ(ask_.Questions.size(), 0u) << (ask_.Questions.empty() ? String() : ask_.Questions[0].Text);
        ASSERT_TRUE(fs::exists(drive_["disc.iso"]));
        EXPECT_GT(fs::file_size(drive_["disc.iso"]), 0u);
        for (const char* folder : {"DVD_DISC", "DVD_DISC/VIDEO_TS", "DVD_DISC/VIDEO_TS/VIDEO_TS.IFO"})
            EXPECT_FALSE(WritableByOthers(fs::path(output) / folder)) << folder;
        // For the folder the run makes, mode 0777 under umask 002 would be 0775, so this check
        // needs the run to keep group write off it.
        EXPECT_FALSE(WritableByOthers(output));
        window_->Hide();
        window_.reset();
        ask_.Questions.clear();
    }
}

TEST_F(productionBuilderUmaskBurn, AnOutputFolderTheGroupMayWriteInIsNamedAtStartWithNothingConverted) {
    const std::string output = out_["shared"];
    fs::create_directory(output);
    // Mode 0775 gives the group write permission, which is what Start must refuse before
    // converting anything.
    fs::permissions(output, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                fs::perms::others_exec);
    Run(output);
    ASSERT_EQ(ask_.Questions.size(), 1u);
    // The message text and the path are joined with no separator between them.
    EXPECT_EQ(ask_.Questions[0].Text, Language::GetMessageText(Language::kMsgBurnFolderNotPrivate) + output);
    EXPECT_TRUE(fs::is_empty(output)) << "nothing converted";
    // Passes when the image is absent or empty.
    EXPECT_FALSE(fs::exists(drive_["disc.iso"]) && fs::file_size(drive_["disc.iso"]) > 0) << "nothing burned";
    EXPECT_TRUE(WritableByOthers(output)) << "the user's folder stays as it is";
}

}  // namespace
