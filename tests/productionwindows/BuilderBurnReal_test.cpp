// A small Builder run with the real parts that ends on a disc: one clip converted, authored and
// burned through the facade to a file as a drive, which libdvdread then opens. The disc image
// stays in build/e2e/builder/ for a person to open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "model/CustomClass.h"
#include "core/Pubfunction.h"
#include "disc/Cdvddevice.h"
#include "disc/StarBurnSdk.h"
#include "disc/Starburn_control.h"
#include "platform/vcl/ExtCtrls.h"
#include "productionwindows/Builder_Window.h"
#include "tests/support/DvdAuthoring.h"
#include "tests/support/FileDrive.h"
#include "tests/support/ClipRecords.h"
#include "tests/support/DvdDisc.h"
#include "tests/support/DvdRead.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/Shell.h"
#include "tests/support/StepsJob.h"
#include "tests/support/KeptRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(productionBuilderBurn, ARunBurnsItsFolderToAFileDrive) {
    if (!testing_vcl::ProgramsThere("ffmpeg dvdauthor genisoimage")) GTEST_SKIP();
    testing_vcl::TTempFolder src("builder burn src"), out("builder burn out"), drive("builder burn drive");
    // A program folder of the test's own: its work folder is not another test program's.
    testing_vcl::TKeptRun program(src.Path(), "builder burn");
    const std::string clip = src["clip.mp4"];
    ASSERT_TRUE(testing_vcl::MakeClipFile(clip, 2));
    const std::string image = drive["disc.iso"];
    testing_vcl::TFileDrive fileDrive(image);
    g_s_OutputFolder = out.Path() + "/";
    testing_vcl::AddClip(clip, 2, 320, 240, 4.0 / 3);
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);

    auto window = std::make_unique<TBuilderWindow>(nullptr);
    window->i_Aspect = 1;
    window->b_TitleMenu = false;
    window->b_RootMenu = false;
    window->SetBuildMode();
    window->Show();
    ASSERT_EQ(window->suiComboBox_Drive->GetItems()->Count(), 1);
    window->suiImageButton_StartClick(nullptr);

    TStrings* log = window->Memo_Msg->GetLines();
    ASSERT_GE(log->Count(), 2);
    EXPECT_EQ(log->Strings(log->Count() - 2), "<<< Burn DVD disc finish");
    EXPECT_EQ(log->Strings(log->Count() - 1), "<<< Process finish -- " + g_s_OutputFolder + "DVD_DISC/VIDEO_TS");
    EXPECT_EQ(window->Label_Progress2->GetCaption(), "100 %");
    EXPECT_EQ(ask.Questions.size(), 0u) << "a file drive is ready: nothing to ask";
    window->Hide();
    window.reset();
    Pubfunction::ClearClipInfo();

    ASSERT_TRUE(fs::exists(image));
    EXPECT_EQ(testing_vcl::VolumeLabel(image), "DVD_Disc");
    EXPECT_EQ(testing_vcl::TitleCount(image), 1);
    const fs::path keep = fs::path(TEST_PEER_DIR) / "../../e2e/builder";
    fs::create_directories(keep);
    fs::copy_file(image, keep / "burned_disc.iso", fs::copy_options::overwrite_existing);
}

// The burning step alone on a file as a drive, in a window that saw only that drive.
class productionFileDriveBurn : public ::testing::Test {
protected:
    void TearDown() override { window_.reset(); }
    bool BurnTo(const std::string& Image, const std::string& Folder) {
        drive_.Use(Image);
        window_ = std::make_unique<TBuilderWindow>(nullptr);
        window_->SetBuildMode();
        auto job = StepsJob(window_->StepHost(), TProductionMode::Build, {});
        job->BurnFolderAfterwards(Folder);
        window_->UseJob(std::move(job));
        return window_->RunJob() == kIdleFinished;
    }
    String LastLine() const {
        TStrings* log = window_->Memo_Msg->GetLines();
        return log->Count() > 0 ? log->Strings(log->Count() - 1) : String();
    }

    testing_vcl::TFileDrive drive_;
    std::unique_ptr<TBuilderWindow> window_;
    testing_vcl::TScriptedInteraction ask_;
    testing_vcl::TInstallInteraction installed_{ask_};
    testing_vcl::TTempFolder work_{"file drive burn"};
};

TEST_F(productionFileDriveBurn, AFolderLeavingLessThanTheHeadroomOfADvd5AsksAndCancelWritesNothing) {
    const std::string videoTs = work_["DVD_DISC/VIDEO_TS"];
    fs::create_directories(videoTs);
    const std::string vob = videoTs + "/VTS_01_1.VOB";
    std::ofstream(vob).close();
    fs::resize_file(vob, std::uintmax_t{2295104} * 2048 - 52428800 + 1);   // sparse
    const std::string image = work_["disc.iso"];
    ask_.MessageAnswers = {mrCancel};
    EXPECT_FALSE(BurnTo(image, videoTs + "/"));
    ASSERT_EQ(ask_.Questions.size(), 1u);
    EXPECT_EQ(ask_.Questions[0].Text,
              "Can not create burning process! -- Disc size smaller than DVD size, please insert another larger size "
              "disc and click \"OK\" to continue!\nClick \"Cancel\" to cancel burning process!");
    EXPECT_EQ(LastLine(), "<<< User cancels burning process");
    EXPECT_TRUE(!fs::exists(image) || fs::file_size(image) == 0) << "nothing burned";
}

TEST_F(productionFileDriveBurn, AFileDriveThatCannotBeWrittenEndsWrong) {
    const std::string videoTs = work_["DVD_DISC/VIDEO_TS"];
    fs::create_directories(videoTs);
    std::ofstream(videoTs + "/VIDEO_TS.IFO") << std::string(2048, '\0');
    std::ofstream(work_["plain file"]) << "x";
    // A drive file inside a file: no user, root included, can make it.
    EXPECT_FALSE(BurnTo(work_["plain file"] + "/disc.iso", videoTs + "/"));
    EXPECT_EQ(LastLine(), "<<< Burning process wrong");
}

std::size_t ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
    return count;
}

bool ThreadsBackTo(std::size_t Count) {
    for (int i = 0; i < 100 && ThreadCount() > Count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ThreadCount() <= Count;
}

// Every line of the run's log.
std::vector<String> LogOf(TBuilderWindow& Window) {
    std::vector<String> lines;
    TStrings* log = Window.Memo_Msg->GetLines();
    for (int i = 0; i < log->Count(); ++i) lines.push_back(log->Strings(i));
    return lines;
}

// A drive that fails while it writes (/dev/full takes no byte): the run never says the burn
// finished; the drive's reason comes in the log, before the result line, and the error box says
// in the person's words that the disc could not be written.
TEST_F(productionFileDriveBurn, ADriveThatFailsMidWriteSaysWhyAndNeverFinish) {
    const std::string dvd = work_["dvd"];
    ASSERT_TRUE(testing_vcl::MakeDvdFolder(dvd)) << "ffmpeg or dvdauthor failed";
    const std::size_t threadsBefore = ThreadCount();
    EXPECT_FALSE(BurnTo("/dev/full", dvd + "/VIDEO_TS/"));
    // The burning library's own threads end soon after a failed write (and before the module
    // may be unloaded).
    EXPECT_TRUE(ThreadsBackTo(threadsBefore));
    const std::vector<String> log = LogOf(*window_);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "<<< Burning process wrong");
    const String reason = log[log.size() - 2];
    ASSERT_EQ(reason.rfind("Reason: ", 0), 0u) << reason;
    EXPECT_EQ(reason.find("genisoimage"), String::npos) << "the drive failed, not the image: " << reason;
    EXPECT_GT(reason.size(), String("Reason: ").size());
    RecordProperty("reason", reason);
    for (const String& line : log) EXPECT_NE(line, "<<< Burn DVD disc finish");
    const auto boxes = ask_.Of(testing_vcl::TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "The disc could not be written. The log tells why.");
    EXPECT_EQ(boxes[0].DlgType, mtError);
}

// A DVD folder with a link that leads out of it is not burned: the link is named in the log and
// the box, in the person's words, and nothing of the file it points at reaches the drive.
TEST_F(productionFileDriveBurn, AFolderWithALinkLeadingOutIsRefusedNamingTheLink) {
    const std::string videoTs = work_["DVD_DISC/VIDEO_TS"];
    fs::create_directories(videoTs);
    std::ofstream(videoTs + "/VIDEO_TS.IFO") << std::string(2048, '\0');
    std::ofstream(work_["private.txt"]) << "PRIVATE-BYTES-OF-ANOTHER-FILE";
    fs::create_symlink(work_["private.txt"], videoTs + "/VTS_01_1.VOB");
    const std::string image = work_["linked.iso"];
    EXPECT_FALSE(BurnTo(image, videoTs + "/"));
    const std::vector<String> log = LogOf(*window_);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "<<< Burning process wrong");
    const String refusal = log[log.size() - 2];
    EXPECT_EQ(refusal.rfind("This link leads out of the DVD folder (or nowhere), the folder is not burned: ", 0), 0u)
        << refusal;
    EXPECT_NE(refusal.find("VIDEO_TS/VTS_01_1.VOB"), String::npos) << refusal;
    for (const String& line : log) EXPECT_NE(line, "<<< Burn DVD disc finish");
    const auto boxes = ask_.Of(testing_vcl::TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, refusal);
    std::ifstream written(image, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("PRIVATE-BYTES"), std::string::npos);
}

// Stop answered Yes while the drive is being written (a pipe the test drains slowly, so the
// write is still going): the run ends as a Stop ends every step, and never says the burn
// finished.
TEST_F(productionFileDriveBurn, StopMidBurnEndsWithUserAbortNeverFinish) {
    const std::string dvd = work_["dvd"];
    ASSERT_TRUE(testing_vcl::MakeDvdFolder(dvd)) << "ffmpeg or dvdauthor failed";
    const std::string pipe = work_["slow drive"];
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The far end takes the pipe each time the drive is opened (the scan, the grab, the write).
    std::atomic<long long> taken{0};
    std::atomic<bool> done{false}, finished{false};
    std::thread drive([&] {
        std::vector<char> buffer(16384);
        while (!done.load()) {
            const int fd = ::open(pipe.c_str(), O_RDONLY);
            if (fd < 0) break;
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
                taken += n;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ::close(fd);
        }
        finished = true;
    });
    bool stopped = false;
    TTimer watch(nullptr);
    watch.SetInterval(20);
    watch.OnTimer = [&](TObject*) {
        if (stopped || !IsBurnRunning() || taken.load() == 0) return;
        stopped = true;
        ask_.MessageAnswers.push_back(mrYes);
        window_->suiImageButton_StopClick(nullptr);
    };
    watch.SetEnabled(true);
    const std::size_t threadsBefore = ThreadCount();
    EXPECT_FALSE(BurnTo(pipe, dvd + "/VIDEO_TS/"));
    watch.SetEnabled(false);
    // Whatever became of the burn, the drive's far end is let go.
    done = true;
    while (!finished.load()) {
        if (const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    drive.join();
    EXPECT_TRUE(ThreadsBackTo(threadsBefore - 1));   // less the drive's far end
    ASSERT_TRUE(stopped);
    const std::vector<String> log = LogOf(*window_);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "<<< User abort");
    for (const String& line : log) {
        EXPECT_NE(line, "<<< Burn DVD disc finish");
        EXPECT_EQ(line.rfind("Reason: ", 0), String::npos) << "a Stop is no failure: " << line;
    }
    const auto boxes = ask_.Of(testing_vcl::TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u) << "only the Stop question";
    EXPECT_EQ(boxes[0].Text, "Do you want to stop process?");
}

}  // namespace
