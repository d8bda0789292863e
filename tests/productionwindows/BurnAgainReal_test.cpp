// Burning again with the real module on a file as a drive: a second run in one showing of the
// burn-only window (after the eject that ends every burn), a burn after an eject by hand, and a
// second Builder run onto the file the first one burnt. Each image must hold the second folder,
// read back through libdvdread; the images stay in build/e2e/burn/ for a person to open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "model/CustomClass.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Cdvddevice.h"
#include "disc/StarBurnSdk.h"
#include "disc/Starburn_control.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Burn_Window.h"
#include "tests/support/DvdAuthoring.h"
#include "tests/support/FileDrive.h"
#include "tests/support/ClipRecords.h"
#include "tests/support/DvdDisc.h"
#include "tests/support/DvdRead.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/Shell.h"
#include "tests/support/KeptRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kKeep = fs::path(TEST_PEER_DIR) / ".." / ".." / "e2e" / "burn";

using testing_vcl::MakeDvdFolder;
using testing_vcl::TitleCount;

void Keep(const std::string& Image, const std::string& Name) {
    fs::create_directories(kKeep);
    fs::copy_file(Image, kKeep / Name, fs::copy_options::overwrite_existing);
}

// The real module with one file as the only drive, found by name.
class burnAgainReal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_vcl::ProgramsThere("ffmpeg dvdauthor genisoimage")) GTEST_SKIP();
    }
    void TearDown() override { Pubfunction::ClearClipInfo(); }
    static std::vector<String> Lines(TStrings* Log) {
        std::vector<String> lines;
        for (int i = 0; i < Log->Count(); ++i) lines.push_back(Log->Strings(i));
        return lines;
    }
    static String LastLine(TStrings* Log) { return Log->Count() > 0 ? Log->Strings(Log->Count() - 1) : String(); }

    testing_vcl::TTempFolder work_{"burn again"};
    // A program folder of the test's own: its work folder is not another test program's.
    testing_vcl::TKeptRun program_{work_.Path(), "burn again"};
    std::string image_ = work_["disc.iso"];
    testing_vcl::TFileDrive drive_{image_};
    testing_vcl::TScriptedInteraction ask_;
    testing_vcl::TInstallInteraction installed_{ask_};
};

TEST_F(burnAgainReal, TheBurnOnlyWindowBurnsTwiceInOneShowing) {
    const std::string dvd = work_["DVD_DISC"];
    ASSERT_TRUE(MakeDvdFolder(dvd, 1));
    auto window = std::make_unique<TBurnWindow>(nullptr);
    window->SetBurnMode();
    window->SetBurnSource(true, dvd + "/VIDEO_TS/", 1);
    window->Show();
    ASSERT_EQ(window->suiComboBox_Drive->GetItems()->Count(), 1);
    window->suiImageButton_StartClick(nullptr);
    EXPECT_EQ(LastLine(window->Memo_Msg->GetLines()), "<<< Process finish");
    ASSERT_EQ(TitleCount(image_), 1);

    // The folder is authored anew in the same place; the file drive holds the first image and
    // was ejected by the burn that wrote it.
    // Written over only when the user says so, asked with what the image holds.
    ASSERT_TRUE(MakeDvdFolder(dvd, 2));
    ask_.MessageAnswers = {mrYes};
    window->suiImageButton_StartClick(nullptr);
    const std::vector<String> log = Lines(window->Memo_Msg->GetLines());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "<<< Burn DVD disc finish");
    EXPECT_EQ(log.back(), "<<< Process finish");
    ASSERT_EQ(ask_.Questions.size(), 1u);
    EXPECT_EQ(ask_.Questions[0].Text.rfind("DVD-RAM \"DVD_Disc\" -- ", 0), 0u) << ask_.Questions[0].Text;
    EXPECT_TRUE(ask_.AllAnswersUsed());
    window->Hide();
    window.reset();
    EXPECT_EQ(TitleCount(image_), 2) << "the image holds the second folder";
    Keep(image_, "burn_window_second_run.iso");
}

TEST_F(burnAgainReal, TheFacadeBurnsAgainAfterAnEject) {
    const std::string first = work_["first"], second = work_["second"];
    ASSERT_TRUE(MakeDvdFolder(first, 1));
    ASSERT_TRUE(MakeDvdFolder(second, 2));
    InitBurner(nullptr);
    ASSERT_TRUE(FindDevices(true, true));
    for (const std::string& folder : {first, second}) {
        SCOPED_TRACE(folder);
        // The image the first burn left is data: erased before it is written over.
        if (folder == second) {
            ASSERT_EQ(SelectDevice(0), SELECT_DEVICE_NOT_BLANK);
            EXPECT_TRUE(EraseDisc());
        }
        ASSERT_EQ(SelectDevice(0), SELECT_DEVICE_READY);
        GetFolderSize(folder + "/VIDEO_TS");
        EXPECT_GT(GetDiscFreeBytes(), 4.0e9) << "written over as a whole";
        SetBurnSpeed(0);
        EXPECT_TRUE(BurnDVD());
        EXPECT_TRUE(EjectDisc());
    }
    UninitBurner();
    EXPECT_EQ(TitleCount(image_), 2);
    Keep(image_, "facade_after_eject.iso");
}

// One Builder run with Clips clips of two seconds, burnt to the file drive.
void RunBuilder(testing_vcl::TTempFolder& Work, int Clips, const String& OutputFolder) {
    Pubfunction::ClearClipInfo();
    for (int i = 0; i < Clips; ++i) {
        const std::string clip = Work["clip" + std::to_string(i) + ".mp4"];
        ASSERT_TRUE(testing_vcl::MakeClipFile(clip, 2));
        testing_vcl::AddClip(clip, 2, 320, 240, 4.0 / 3);
    }
    g_s_OutputFolder = OutputFolder;
    auto window = std::make_unique<TBuilderWindow>(nullptr);
    window->i_Aspect = 1;
    window->b_TitleMenu = false;
    window->b_RootMenu = false;
    window->SetBuildMode();
    window->Show();
    ASSERT_EQ(window->suiComboBox_Drive->GetItems()->Count(), 1);
    window->suiImageButton_StartClick(nullptr);
    TStrings* log = window->Memo_Msg->GetLines();
    ASSERT_GE(log->Count(), 1);
    EXPECT_EQ(log->Strings(log->Count() - 1), "<<< Process finish -- " + OutputFolder + "DVD_DISC/VIDEO_TS");
    window->Hide();
}

TEST_F(burnAgainReal, ASecondBuilderRunBurnsOntoTheFileTheFirstBurnt) {
    RunBuilder(work_, 1, work_.Path() + "/out1/");
    ASSERT_EQ(TitleCount(image_), 1);
    ask_.MessageAnswers = {mrYes};   // the first run's image may be written over
    RunBuilder(work_, 2, work_.Path() + "/out2/");
    ASSERT_EQ(ask_.Questions.size(), 1u);
    EXPECT_NE(ask_.Questions[0].Text.find(Language::GetMessageText(135)), String::npos);
    EXPECT_EQ(TitleCount(image_), 2) << "the image holds the second run's disc";
    Keep(image_, "builder_second_run.iso");
}

}  // namespace
