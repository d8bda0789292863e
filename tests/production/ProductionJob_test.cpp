// Each mode's job run through a step host without a window, with the real media library, spumux,
// dvdauthor and the scripted burner: the steps a mode takes, the folders it makes and cleans,
// the decision to burn, the result line, and Stop.
#include "production/ProductionJob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Starburn_control.h"
#include "model/CustomClass.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win32/Windows.h"
#include "tests/disc/FakeSdkFixture.h"
#include "tests/support/ClipRecords.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace {

namespace fs = std::filesystem;
using testing_vcl::TTempFolder;

bool ToolsThere() {
    return testing_vcl::ProgramsThere("ffmpeg spumux dvdauthor");
}

// What a run window gives a job: the program's settings, PAL, 4:3, the first quality, no menus.
TRunSettings WindowSettings() {
    TRunSettings settings = ProgramRunSettings();
    settings.i_VideoStandard = PalStandard;
    settings.i_Aspect = Aspect4x3;
    settings.s_VolumeText = "DVD_DISC";
    return settings;
}

class productionJob : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolsThere()) GTEST_SKIP() << "ffmpeg, spumux and dvdauthor are needed";
        savedExePath = ExePath;
        ExePath = program.Path() + "/";
        g_s_OutputFolder = out.Path() + "/";
        Win32_SetOpener([this](const std::string& Target) {
            opened.push_back(Target);
            return true;
        });
        ASSERT_TRUE(testing_vcl::MakeClipFile(src["clip.mp4"], 2));
    }
    void TearDown() override {
        Win32_SetOpener(nullptr);
        Pubfunction::ClearClipInfo();
        b_DeleteTempFile = false;
        if (!savedExePath.empty()) ExePath = savedExePath;
    }
    TClipInfo* AddClip() {
        TClipInfo* clip = testing_vcl::AddClip(src["clip.mp4"], 2, 320, 240, 4.0 / 3);
        clip->i_SourceHeight = 240;
        return clip;
    }
    // The job of Mode as a window shows it: its work folder chosen.
    std::unique_ptr<TProductionJob> Job(TProductionMode Mode) {
        std::unique_ptr<TProductionJob> job = MakeProductionJob(Mode, host);
        job->Reset();
        return job;
    }

    TTempFolder program{"job program"};
    TTempFolder out{"job out"};
    TTempFolder src{"job src"};
    String savedExePath;
    std::vector<std::string> opened;
    TRecordingHost host;
};

// The Converter converts each clip into the output folder, which it opens; the run's log ends
// with the finish line.
TEST_F(productionJob, TheConverterConvertsAndOpensTheOutputFolder) {
    TClipInfo* clip = AddClip();
    auto job = Job(TProductionMode::Convert);
    ASSERT_TRUE(job->CheckStart(WindowSettings(), -1));
    EXPECT_EQ(job->Run(WindowSettings(), -1, -1), kIdleFinished);
    EXPECT_EQ(host.LastLine(), "<<< Process finish");
    EXPECT_EQ(clip->s_VobFile, out["OutputVOB_0.vob"]);
    EXPECT_TRUE(fs::exists(clip->s_VobFile));
    EXPECT_EQ(opened, std::vector<std::string>{out.Path() + "/"});
    EXPECT_EQ(host.Started, std::vector<int>{2});
    EXPECT_FALSE(host.Timed(TStepTimer::Convert)) << "the encode is timed only while it runs";
    EXPECT_FALSE(job->Pipeline().HoldsLibrary());
}

// Stop while a clip encodes ends the run as an abort, and nothing is opened.
TEST_F(productionJob, StopDuringTheEncodeIsAnAbort) {
    AddClip();
    AddClip();
    auto job = Job(TProductionMode::Convert);
    host.OnTimeStep = [&](TStepTimer Timer, bool On) {
        if (Timer == TStepTimer::Convert && On && job->CanStop()) job->Stop();
    };
    EXPECT_EQ(job->Run(WindowSettings(), -1, -1), kIdleUserAbort);
    EXPECT_EQ(host.LastLine(), "<<< User abort");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(job->CanStop()) << "nothing runs once the run is idle";
}

// With no burner the person chooses to go on without burning: the Builder converts, muxes the
// subtitles, authors, removes the clip VOBs it made, opens the DVD folder and names it in its
// finish line; the work folder is emptied by the next clean-up.
TEST_F(productionJob, TheBuilderWithoutABurnerAuthorsAndOpensTheDvdFolder) {
    TClipInfo* clip = AddClip();
    std::ofstream(src["subs.srt"]) << "1\n00:00:00,500 --> 00:00:01,500\nHello\n";
    clip->s_SubtitleFile = src["subs.srt"];
    clip->i_SubtitleFontSize = 24;
    b_DeleteTempFile = true;
    auto job = Job(TProductionMode::Build);
    host.BurnQuestion = {false};   // Cancel: go on without burning
    ASSERT_TRUE(job->CheckStart(WindowSettings(), -1));
    EXPECT_EQ(host.Asked, std::vector<int>{Language::kMsgNoWritableBurner});
    EXPECT_EQ(job->Run(WindowSettings(), -1, -1), kIdleFinished);
    const std::string dvd = out["DVD_DISC/VIDEO_TS"];
    EXPECT_EQ(host.LastLine(), "<<< Process finish -- " + dvd);
    EXPECT_TRUE(host.Logged("OutputVOB_0.vob <<<< subs.srt")) << "the subtitles were muxed";
    EXPECT_EQ(job->Pipeline().SubtitledVobFiles(), std::vector<String>{out["OutputVOB_0.vob"]});
    EXPECT_TRUE(fs::exists(dvd + "/VIDEO_TS.IFO"));
    EXPECT_EQ(opened, std::vector<std::string>{dvd});
    EXPECT_FALSE(fs::exists(out["OutputVOB_0.vob"])) << "the converted VOB goes once the disc is authored";
    EXPECT_TRUE(fs::exists(job->WorkFolder() + "author.xml"));
    job->CleanUp();
    EXPECT_FALSE(fs::exists(job->WorkFolder() + "author.xml"));
    EXPECT_TRUE(host.BurnPercents.empty()) << "nothing was burned";
}

// The Compiler authors the person's own VOBs under their names and leaves them in place.
TEST_F(productionJob, TheCompilerAuthorsTheUsersVobsAndKeepsThem) {
    AddClip();
    auto converter = Job(TProductionMode::Convert);
    ASSERT_EQ(converter->Run(WindowSettings(), -1, -1), kIdleFinished);
    const std::string vob = out["OutputVOB_0.vob"];
    ASSERT_TRUE(fs::exists(vob));
    ClipInfo[0]->s_FileName = vob;
    b_DeleteTempFile = true;
    opened.clear();
    host.Lines.clear();
    auto job = Job(TProductionMode::Compile);
    host.BurnQuestion = {false};
    ASSERT_TRUE(job->CheckStart(WindowSettings(), -1));
    EXPECT_EQ(job->Run(WindowSettings(), -1, -1), kIdleFinished);
    EXPECT_EQ(host.LastLine(), "<<< Process finish -- " + out["DVD_DISC/VIDEO_TS"]);
    EXPECT_FALSE(host.Logged(Language::GetMessageText(Language::kMsgStartConvert))) << "nothing is converted";
    EXPECT_TRUE(fs::exists(vob)) << "the person's VOB stays";
    EXPECT_EQ(opened, std::vector<std::string>{out["DVD_DISC/VIDEO_TS"]});
}

// A start the person stops at the burner question starts nothing.
TEST_F(productionJob, OkAtTheBurnerQuestionStartsNothing) {
    AddClip();
    auto job = Job(TProductionMode::Build);
    host.BurnQuestion = {true};   // OK: choose another burner
    EXPECT_FALSE(job->CheckStart(WindowSettings(), -1));
    EXPECT_TRUE(host.Lines.empty());
    EXPECT_FALSE(fs::exists(out["OutputVOB_0.vob"]));
}

// ---- the Burner on the scripted burner -----------------------------------------------------------

class productionBurnerJob : public FakeSdkTest {
protected:
    void SetUp() override {
        FakeSdkTest::SetUp();
        fs::create_directories(folder["VIDEO_TS"]);
        std::ofstream(folder["VIDEO_TS/VIDEO_TS.IFO"]) << std::string(4096, 'i');
        InitBurner(nullptr);
    }
    void TearDown() override {
        UninitBurner();
        FakeSdkTest::TearDown();
    }
    fake_starburn::FakeDrive& Writer(std::uint32_t Media, std::uint8_t DiscStatus) {
        fake_starburn::FakeDrive& drive = AddDrive("CdRom" + std::to_string(fake_starburn::State().drives.size()));
        drive.mediaType = Media;
        drive.discStatus = DiscStatus;
        drive.nwaValid = false;
        drive.nwa = 100;
        FindDevices(b_UseSTPI, true);
        return drive;
    }
    TRunSettings BurnSettings(const String& Folder) const {
        TRunSettings settings = WindowSettings();
        settings.b_BurnFromFolder = true;
        settings.s_BurnFolder = Folder;
        return settings;
    }

    testing_vcl::TTempFolder folder{"burner job"};
    TRecordingHost host;
};

TEST_F(productionBurnerJob, AFolderIsBurnedToABlankDisc) {
    fake_starburn::FakeDrive& drive = Writer(13, 0);
    auto job = MakeProductionJob(TProductionMode::BurnOnly, host);
    const TRunSettings settings = BurnSettings(folder["VIDEO_TS"] + "/");
    ASSERT_TRUE(job->CheckStart(settings, 0));
    EXPECT_EQ(job->Run(settings, 0, 0), kIdleFinished);
    EXPECT_EQ(drive.writes, 1);
    ASSERT_FALSE(host.Lines.empty());
    EXPECT_EQ(host.Lines.front(), "Check DVD disc >>>");
    EXPECT_TRUE(host.Logged("Start to burn DVD disc >>>"));
    EXPECT_EQ(host.LastLine(), "<<< Process finish");
    ASSERT_FALSE(host.BurnPercents.empty());
    EXPECT_EQ(host.BurnPercents.back(), 100);
}

// The burner's notifications reach the log and the burning bar through the job.
TEST_F(productionBurnerJob, TheBurnersNotificationsAreReported) {
    auto job = MakeProductionJob(TProductionMode::BurnOnly, host);
    job->BurnerNotified(BURNER_NOTIFY_PROGRESS, 42);
    job->BurnerNotified(BURNER_NOTIFY_PADDING, 1);   // an end without a start says nothing
    job->BurnerNotified(BURNER_NOTIFY_PADDING, 0);
    job->BurnerNotified(BURNER_NOTIFY_PADDING, 1);
    job->BurnerNotified(BURNER_NOTIFY_BURN_DONE, 1);
    EXPECT_EQ(host.BurnPercents, std::vector<int>{42});
    EXPECT_EQ(host.Lines, (std::vector<String>{Language::GetMessageText(Language::kMsgStartPad),
                                              Language::GetMessageText(Language::kMsgPadFinish),
                                              Language::GetMessageText(Language::kMsgBurnFinish)}));
}

// A folder that is gone, or a clip list without VOBs, is refused before anything starts.
TEST_F(productionBurnerJob, ASourceThatIsNotThereIsRefused) {
    auto job = MakeProductionJob(TProductionMode::BurnOnly, host);
    EXPECT_FALSE(job->CheckStart(BurnSettings(folder["gone"] + "/"), 0));
    TRunSettings clips = WindowSettings();
    EXPECT_FALSE(job->CheckStart(clips, 0));
    EXPECT_EQ(host.Informed, (std::vector<String>{Language::GetMessageText(Language::kMsgNoDvdFolderSelected),
                                                 Language::GetMessageText(Language::kMsgNoVobToAuthor)}));
    EXPECT_TRUE(host.Lines.empty());
}

// Stop mid-burn cancels the write and the run ends as a Stop ends every step, never "finish".
TEST_F(productionBurnerJob, StopMidBurnCancelsTheBurn) {
    fake_starburn::FakeDrive& drive = Writer(13, 0);
    drive.writeMs = 60000;
    auto job = MakeProductionJob(TProductionMode::BurnOnly, host);
    TTimer watch(nullptr);
    watch.SetInterval(20);
    watch.OnTimer = [&](TObject*) {
        if (IsBurnRunning() && job->CanStop()) job->Stop();
    };
    watch.SetEnabled(true);
    EXPECT_EQ(job->Run(BurnSettings(folder["VIDEO_TS"] + "/"), 0, 0), kIdleUserAbort);
    watch.SetEnabled(false);
    EXPECT_EQ(host.LastLine(), "<<< User abort");
    for (const String& line : host.Lines) EXPECT_NE(line, "<<< Burn DVD disc finish");
    EXPECT_EQ(drive.closes, 0);
}

}  // namespace
