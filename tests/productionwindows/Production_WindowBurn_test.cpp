// The production window's burning step on the scripted SDK: the burn with its disc questions,
// erases and notifications, the drive and speed lists, device changes during a run or under the
// Device window, and the step as a loop however many discs are asked for.
#include <gtest/gtest.h>
#include <ucontext.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "discwindows/Device_Window.h"
#include "disc/Starburn_control.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Burn_Window.h"
#include "productionwindows/Compiler_Window.h"
#include "productionwindows/Convert_Window.h"
#include "tests/disc/FakeSdkFixture.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/StepsJob.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

namespace fs = std::filesystem;
using fake_starburn::FakeDrive;
using testing_vcl::TQuestionKind;

// Media-type codes given to FakeDrive::mediaType. The cases also use 6 and 8 directly; the
// expected logs show these as DVD-RAM and DVD-RW.
constexpr std::uint32_t kCdRom = 1, kDvdMinusR = 5, kDvdRom = 4, kDvdPlusRW = 9;
constexpr std::uint8_t kBlank = 0, kWritten = 2;
// 50 MiB (50 × 1024 × 1024). The step refuses a folder unless this much room is left free on the
// disc, and two cases sit on either side of that limit.
constexpr std::int64_t kHeadroom = 52428800;

String Msg(int n) { return Language::GetMessageText(n); }

// Runs the production window's burning step against the scripted SDK. Each test adds drives with
// Writer, builds a window with MakeWindow, and drives it through RunStep or by sending it messages
// directly.
class BurnStepTest : public FakeSdkTest {
public:
    // One VOB of the given size (sparse) is the whole folder.
    void SetFolderBytes(std::int64_t bytes) {
        // The stream truncates any earlier VOB, so each call replaces the size set before. The
        // folder then holds only this one file.
        const std::string vob = dvd_ + "/VTS_01_1.VOB";
        std::ofstream(vob).close();
        fs::resize_file(vob, static_cast<std::uintmax_t>(bytes));
    }
    const std::string& Dvd() const { return dvd_; }

protected:
    void SetUp() override {
        FakeSdkTest::SetUp();
        // Makes the first drive added the burner that every window uses.
        g_i_BurnerIndex = 0;
        ASSERT_FALSE(folder_.Path().empty());
        dvd_ = folder_["VIDEO_TS"];
        fs::create_directories(dvd_);
        SetFolderBytes(4096);
    }

    void TearDown() override {
        // Teardown order: the window goes first, then the burner is uninitialised, then the fake
        // SDK's own teardown runs.
        window_.reset();
        UninitBurner();
        FakeSdkTest::TearDown();
    }

    FakeDrive& Writer(std::uint32_t media, std::uint8_t status) {
        // Named after the number of drives before it, so the first drive is CdRom0 and the second
        // is CdRom1.
        FakeDrive& drive = AddDrive("CdRom" + std::to_string(fake_starburn::State().drives.size()));
        drive.mediaType = media;
        drive.discStatus = status;
        drive.nwaValid = false;
        drive.nwa = 100;
        return drive;
    }

    void MakeWindow() {
        window_ = std::make_unique<TBuilderWindow>(nullptr);
        window_->SetBuildMode();
    }

    // A job of the burning step alone, burning the folder.
    std::unique_ptr<TStepsJob> BurnJob() {
        // An empty step list plus BurnFolderAfterwards gives a job whose only work is to burn the
        // fixture's VIDEO_TS folder.
        auto job = StepsJob(window_->StepHost(), TProductionMode::Build, {});
        job->BurnFolderAfterwards(dvd_);
        return job;
    }
    // As the window runs a job of the step: busy, then the step, then the run's result line.
    bool RunStep() {
        std::unique_ptr<TStepsJob> job = BurnJob();
        // Building the window already scans the drives. Clearing the recorded calls here means
        // Calls counts only what this run did.
        job->BeforeSteps = [](TProductionRun&) { fake_starburn::State().calls.clear(); };
        window_->UseJob(std::move(job));
        // True only when the run ends idle and finished. A cancel or a failure gives false.
        return window_->RunJob() == kIdleFinished;
    }

    std::vector<String> Log() const {
        std::vector<String> lines;
        TStrings* memo = window_->Memo_Msg->GetLines();
        for (int i = 0; i < memo->Count(); ++i) lines.push_back(memo->Strings(i));
        return lines;
    }

    // Counts the recorded SDK calls named op, such as Eject or Load.
    static int Calls(const char* op) {
        const auto& calls = fake_starburn::State().calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), op));
    }

    std::vector<String> Items(TsuiComboBox* combo) const {
        std::vector<String> items;
        for (int i = 0; i < combo->GetItems()->Count(); ++i) items.push_back(combo->GetItems()->Strings(i));
        return items;
    }

    testing_vcl::TTempFolder folder_{"burnstep"};
    std::string dvd_;
    std::unique_ptr<TBuilderWindow> window_;
    testing_vcl::TScriptedInteraction ask_;
    // Declared after ask_, so the scripted answers are routed for the fixture's whole life and
    // unhooked before ask_ is destroyed.
    testing_vcl::TInstallInteraction installed_{ask_};
};

// ---- the step --------------------------------------------------------------------------------------

struct BurnCase {
    const char* Name;
    // Runs after the default drive is made and before the window, so it can also change the
    // folder.
    std::function<void(BurnStepTest&, FakeDrive*)> Setup;   // drive is null: no burner
    bool WithDrive;
    // Message box answers, used in order. The loop checks that all of them were used.
    std::vector<TModalResult> Answers;
    std::vector<String> Log;
    bool Burnt;
    // Expected SDK Eject and Load counts. In the cases, a finished burn ejects once, and every
    // another-disc question ejects and then loads, even when it is cancelled.
    int Ejects, Loads;
    std::vector<String> Boxes;   // texts of the boxes asked, in order
};

const String Check = "Check DVD disc >>>", Size = "Get source DVD size >>>", Burn = "Start to burn DVD disc >>>",
             BurnEnd = "<<< Burn DVD disc finish", Finish = "<<< Process finish",
             Cancelled = "<<< User cancels burning process", Wrong = "<<< Burning process wrong",
             EraseEnd = "<<< Erase disc finish",
             NoErase = "Can not erase this disc, please use other special disc tool to erase it";

String Media(const char* name) { return String("Inserted media : ") + name; }
// The question before a written rewritable disc is erased: what it holds, then the Device
// window's erase warning.
String EraseQuestion(const char* contents) { return String(contents) + "\n" + Msg(135); }
String Erase(int n) { return "Start to erase disc -- " + IntToStr(n); }
// The another-disc box text: message 59 followed by the reason message n, with no separator.
String Another(int n) { return Msg(59) + Msg(n); }

TEST_F(BurnStepTest, TheStepForEachDisc) {
    // 40000 × 2048 = 81,920,000 bytes. Less the headroom that is 29,491,200 bytes, the largest
    // folder that fits.
    constexpr std::uint32_t kFreeBlocks = 40000;   // 81,920,000 bytes
    const std::vector<BurnCase> cases = {
        {"blank DVD-R", [](BurnStepTest&, FakeDrive* d) { d->mediaType = kDvdMinusR; }, true, {},
         {Check, Media("DVD-R"), Size, Burn, BurnEnd, Finish}, true, 1, 0, {}},
        {"written DVD-R, a blank one put in",
         [](BurnStepTest&, FakeDrive* d) {
             d->discStatus = kWritten;
             // Only the disc loaded after the another-disc question is blank. So two Checks run,
             // the drive ejects twice (once to ask, once after the burn) and loads once.
             d->onLoad = [](FakeDrive& drive) { drive.discStatus = kBlank; };
         },
         true, {mrOk}, {Check, Check, Media("DVD-R"), Size, Burn, BurnEnd, Finish}, true, 2, 1, {Another(61)}},
        {"written DVD-R, cancelled", [](BurnStepTest&, FakeDrive* d) { d->discStatus = kWritten; }, true, {mrCancel},
         {Check, Cancelled}, false, 1, 1, {Another(61)}},
        {"written DVD+RW erased when the user says so",
         [](BurnStepTest&, FakeDrive* d) {
             d->mediaType = kDvdPlusRW;
             d->discStatus = kWritten;
             d->volumeLabel = "HOLIDAY";
             // 51200 blocks × 2048 = 104,857,600 bytes. The erase question shows this as 100.00
             // MB, together with the label.
             d->tocBlocks = {0, 51200};
         },
         true, {mrYes}, {Check, Erase(1), EraseEnd, Check, Media("DVD+RW"), Size, Burn, BurnEnd, Finish}, true, 1, 0,
         {EraseQuestion("DVD+RW \"HOLIDAY\" -- 100.00 MB")}},
        {"written DVD+RW kept when the user says no",
         [](BurnStepTest&, FakeDrive* d) {
             d->mediaType = kDvdPlusRW;
             d->discStatus = kWritten;
             // The failing list names operations that would fail if called. With No, the step must
             // reach neither the burn nor the erase.
             d->failing = {"TrackAtOnceFromTree", "Format"};   // neither may be reached
         },
         true, {mrNo}, {Check, Cancelled}, false, 0, 0, {EraseQuestion("DVD+RW")}},
        {"written DVD-RW kept when the user says no",
         [](BurnStepTest&, FakeDrive* d) {
             d->mediaType = 8;
             d->discStatus = kWritten;
             d->volumeLabel = "FILM";
             d->failing = {"TrackAtOnceFromTree", "Blank"};
         },
         true, {mrNo}, {Check, Cancelled}, false, 0, 0, {EraseQuestion("DVD-RW \"FILM\" -- 0.20 MB")}},
        {"erase failing",
         [](BurnStepTest&, FakeDrive* d) {
             d->mediaType = kDvdPlusRW;
             d->discStatus = kWritten;
             // The failing format still logs the erase end. It is then followed by the
             // cannot-erase line and the another-disc question, which Cancel ends.
             d->failing = {"Format"};
         },
         true, {mrYes, mrCancel}, {Check, Erase(1), EraseEnd, NoErase, Cancelled}, false, 1, 1,
         {EraseQuestion("DVD+RW"), Another(61)}},
        {"three erases, then another disc",
         [](BurnStepTest&, FakeDrive* d) {
             d->mediaType = kDvdPlusRW;
             d->discStatus = kWritten;
             // Each erase leaves the disc written again. After the third erase the step gives up
             // with NoErase and asks for another disc. That disc's load clears the hook and comes
             // up blank.
             d->onBlank = [](FakeDrive& drive) { drive.discStatus = kWritten; };
             d->onLoad = [](FakeDrive& drive) {
                 drive.onBlank = nullptr;
                 drive.discStatus = kBlank;
             };
         },
         true, {mrYes, mrOk},
         {Check, Erase(1), EraseEnd, Check, Erase(2), EraseEnd, Check, Erase(3), EraseEnd, NoErase, Check,
          Media("DVD+RW"), Size, Burn, BurnEnd, Finish},
         true, 2, 1, {EraseQuestion("DVD+RW"), Another(61)}},
        {"exactly the free space less the headroom",
         [](BurnStepTest& t, FakeDrive* d) {
             d->freeBlocks = kFreeBlocks;
             // Exactly at the limit: the burn goes ahead. The next case adds one byte and gets the
             // not-enough-room question (63) instead.
             t.SetFolderBytes(std::int64_t{kFreeBlocks} * 2048 - kHeadroom);
         },
         true, {}, {Check, Media("DVD-R"), Size, Burn, BurnEnd, Finish}, true, 1, 0, {}},
        {"one byte more",
         [](BurnStepTest& t, FakeDrive* d) {
             d->freeBlocks = kFreeBlocks;
             t.SetFolderBytes(std::int64_t{kFreeBlocks} * 2048 - kHeadroom + 1);
         },
         true, {mrCancel}, {Check, Media("DVD-R"), Size, Cancelled}, false, 1, 1, {Another(63)}},
        {"no burner", [](BurnStepTest&, FakeDrive*) {}, false, {}, {Check, Wrong}, false, 0, 0, {Another(60)}},
        {"a drive another program holds", [](BurnStepTest&, FakeDrive* d) { d->inUse = true; }, true, {},
         {Check, Msg(240), Wrong}, false, 0, 0, {Another(60)}},
        {"a written DVD-RAM is written over when the user says so",
         [](BurnStepTest&, FakeDrive* d) {
             // The DVD-RAM erase question carries the label but no size.
             d->mediaType = 6;
             d->discStatus = kWritten;
             d->volumeLabel = "BACKUP";
         },
         true, {mrYes}, {Check, Erase(1), EraseEnd, Check, Media("DVD-RAM"), Size, Burn, BurnEnd, Finish}, true, 1, 0,
         {EraseQuestion("DVD-RAM \"BACKUP\"")}},
        {"a written DVD-RAM kept when the user says no",
         [](BurnStepTest&, FakeDrive* d) {
             d->mediaType = 6;
             d->discStatus = kWritten;
             d->volumeLabel = "BACKUP";
         },
         true, {mrNo}, {Check, Cancelled}, false, 0, 0, {EraseQuestion("DVD-RAM \"BACKUP\"")}},
        {"folder gone", [](BurnStepTest& t, FakeDrive*) { fs::remove_all(t.Dvd()); }, true, {}, {Wrong}, false, 0, 0,
         {Another(62)}},
        // A failed burn never says it finished: the drive's words come in the log, the box says the
        // disc could not be written.
        {"burn failing", [](BurnStepTest&, FakeDrive* d) { d->failing = {"TrackAtOnceFromTree"}; }, true, {},
         {Check, Media("DVD-R"), Size, Burn, "Reason: fake TrackAtOnceFromTree failed", Wrong}, false, 1, 0,
         {Msg(Language::kMsgDiscNotWritten)}},
        {"closing the session failing", [](BurnStepTest&, FakeDrive* d) { d->failing = {"CloseSession"}; }, true, {},
         {Check, Media("DVD-R"), Size, Burn, "Reason: fake CloseSession failed", Wrong}, false, 1, 0,
         {Msg(Language::kMsgDiscNotWritten)}},
        {"padding in pairs",
         [](BurnStepTest&, FakeDrive* d) {
             // A begin/end pair of padding events logs messages 112 and 113 between the burn start
             // and its end.
             d->burnEvents = {{STARBURN_CN_DVD_MEDIA_PADDING_BEGIN, 0, 0}, {STARBURN_CN_DVD_MEDIA_PADDING_END, 0, 0}};
         },
         true, {}, {Check, Media("DVD-R"), Size, Burn, Msg(112), Msg(113), BurnEnd, Finish}, true, 1, 0, {}},
        {"padding end without a begin",
         [](BurnStepTest&, FakeDrive* d) { d->burnEvents = {{STARBURN_CN_DVD_MEDIA_PADDING_END, 0, 0}}; }, true, {},
         {Check, Media("DVD-R"), Size, Burn, BurnEnd, Finish}, true, 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case starts from one fresh drive, a 4096-byte folder, a new window and no recorded
        // questions.
        fake_starburn::State().drives.clear();
        fs::create_directories(dvd_);
        SetFolderBytes(4096);
        // The default burner is a blank DVD-R, which each case's Setup then changes.
        FakeDrive* drive = c.WithDrive ? &Writer(kDvdMinusR, kBlank) : nullptr;
        c.Setup(*this, drive);
        MakeWindow();
        ask_.Questions.clear();
        ask_.MessageAnswers.assign(c.Answers.begin(), c.Answers.end());
        EXPECT_EQ(RunStep(), c.Burnt);
        EXPECT_EQ(Log(), c.Log);
        EXPECT_EQ(Calls("Eject"), c.Ejects);
        EXPECT_EQ(Calls("Load"), c.Loads);
        std::vector<String> boxes;
        for (const auto& q : ask_.Of(TQuestionKind::MessageBox)) boxes.push_back(q.Text);
        EXPECT_EQ(boxes, c.Boxes);
        // Each erase call, including a failing one, matches exactly one erase-end line in the
        // expected log.
        EXPECT_EQ(Calls("Format") + Calls("Blank"), std::count(c.Log.begin(), c.Log.end(), EraseEnd)) << "erased";
        for (const auto& q : ask_.Of(TQuestionKind::MessageBox)) {
            // The erase question is informational with Yes/No. The another-disc questions (61, 63)
            // are confirmations with OK/Cancel. Every other box is an error with OK only.
            if (q.Text.find(Msg(135)) != String::npos) {
                EXPECT_EQ(q.DlgType, mtInformation);
                EXPECT_EQ(q.Buttons, (TMsgDlgButtons{mbYes, mbNo}));
                continue;
            }
            const bool question = q.Text == Another(61) || q.Text == Another(63);
            EXPECT_EQ(q.DlgType, question ? mtConfirmation : mtError) << q.Text;
            EXPECT_EQ(q.Buttons, question ? (TMsgDlgButtons{mbOK, mbCancel}) : TMsgDlgButtons{mbOK}) << q.Text;
        }
        EXPECT_TRUE(ask_.AllAnswersUsed());
        // The bar reads 100 % only for a finished burn. A failure partway still leaves it at 0 %.
        EXPECT_EQ(window_->Label_Progress2->GetCaption(), c.Burnt ? "100 %" : "0 %");
        EXPECT_FALSE(window_->IsBusy());
        // Destroyed before the next case, so each case's window scans only that case's drives.
        window_.reset();
    }
}

// ---- the step as a loop ------------------------------------------------------------------------------

constexpr std::size_t kSmallStack = 1024 * 1024;

// Holds the two contexts for running a function on a separate stack on the same thread.
struct StackRun {
    ucontext_t caller{}, callee{};
    std::function<void()> body;
#if defined(__SANITIZE_ADDRESS__)
    void* fakeStack = nullptr;
#endif
    // makecontext is given no arguments here, so Entry reaches its run through this pointer. It is
    // only valid while RunOnSmallStack is running.
    static StackRun* current;

    // Under ASan, the first call completes the switch onto the new stack. The second passes a null
    // save slot, which tells ASan this stack is finished before uc_link returns control to the
    // caller.
    static void Entry() {
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
        current->body();
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_start_switch_fiber(nullptr, nullptr, 0);
#endif
    }
};
StackRun* StackRun::current = nullptr;

// Runs Body on this thread (the windows' thread) but on a stack of Bytes: a recursion without
// bound overflows it.
void RunOnSmallStack(std::size_t Bytes, std::function<void()> Body) {
    // The stack buffer has to outlive the whole swap. Body runs to completion before this function
    // returns.
    std::vector<char> stack(Bytes);
    StackRun run;
    run.body = std::move(Body);
    StackRun::current = &run;
    // The callee context must be initialised by getcontext before its stack and link are set and
    // makecontext is called.
    getcontext(&run.callee);
    run.callee.uc_stack.ss_sp = stack.data();
    run.callee.uc_stack.ss_size = stack.size();
    // When Entry returns, execution resumes in caller, so the swapcontext below returns.
    run.callee.uc_link = &run.caller;
    makecontext(&run.callee, &StackRun::Entry, 0);
#if defined(__SANITIZE_ADDRESS__)
    void* saved = nullptr;
    __sanitizer_start_switch_fiber(&saved, stack.data(), stack.size());
#endif
    // Saves this point in caller and runs Body on the small stack until it finishes.
    swapcontext(&run.caller, &run.callee);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(saved, nullptr, nullptr);
#endif
    StackRun::current = nullptr;
}

// 20000 rounds of the another-disc question on a 1 MiB stack. If each round nested a call inside
// the previous one, the stack would overflow.
TEST_F(BurnStepTest, ManyDiscsAskedForKeepTheStackFlat) {
    constexpr int kRounds = 20000;
    // A written DVD-ROM can never be burned, so every check ends in the another-disc question.
    Writer(kDvdRom, kWritten);   // never usable: every round asks for another disc
    MakeWindow();
    int asked = 0;
    // Answers OK 20000 times, then Cancel. That gives 20001 questions, each with an eject, a load
    // and a Check line, and the log ends with the cancel line.
    ask_.MessageResponder = [&asked](const testing_vcl::TRecordedQuestion&) {
        return ++asked <= kRounds ? mrOk : mrCancel;
    };
    bool burnt = true;
    RunOnSmallStack(kSmallStack, [&] { burnt = RunStep(); });
    EXPECT_FALSE(burnt);
    EXPECT_EQ(asked, kRounds + 1);
    EXPECT_EQ(Calls("Eject"), kRounds + 1);
    EXPECT_EQ(Calls("Load"), kRounds + 1);
    const std::vector<String> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), Check), kRounds + 1);
    EXPECT_EQ(log.back(), Cancelled);
}

// ---- device changes ---------------------------------------------------------------------------------

TEST_F(BurnStepTest, ADeviceChangeDuringABurnWaitsForTheEndAndScansOnce) {
    FakeDrive& drive = Writer(kDvdMinusR, kBlank);
    // Makes the burn take 1.5 s, so the posted device messages are served while the step waits for
    // it.
    drive.writeMs = 1500;
    MakeWindow();
    window_->Show();
    const int scansBefore = fake_starburn::State().scans;
    bool listsEnabledDuringBurn = true;
    int scansInRun = 0;
    std::unique_ptr<TStepsJob> job = BurnJob();
    job->BeforeSteps = [&](TProductionRun&) {
        // Refilling while busy must leave both lists disabled, as the run set them.
        window_->FillDriveList(0);   // a refill while busy leaves the lists as the run wants them
        listsEnabledDuringBurn = window_->suiComboBox_Drive->GetEnabled() || window_->suiComboBox_WriteSpeed->GetEnabled();
        // The count at the start of the run. No scan may be added until the run goes idle.
        scansInRun = fake_starburn::State().scans;
        // A burst of changes; the first messages this thread serves are in the burn's wait.
        for (int i = 0; i < 5; ++i)
            PostMessageA(window_->GetHandle(), WM_DEVICECHANGE, i % 2 ? DBT_DEVICEREMOVECOMPLETE : DBT_DEVICEARRIVAL, 0);
    };
    // Still busy here: one write, no scan, and the burst recorded as a single noted change.
    job->AfterSteps = [&] {
        EXPECT_FALSE(listsEnabledDuringBurn);
        EXPECT_EQ(fake_starburn::State().scans, scansInRun) << "no scan while the run is busy";
        EXPECT_EQ(drive.writes, 1);
        EXPECT_EQ(Log().back(), BurnEnd) << "the burn completed on its device and told this window";
        EXPECT_EQ(window_->b_DeviceChangeNoted, 1);
    };
    window_->UseJob(std::move(job));
    ASSERT_EQ(window_->RunJob(), kIdleFinished);
    // Going idle serves the noted change with exactly one scan, clears the note and re-enables the
    // lists.
    EXPECT_EQ(fake_starburn::State().scans, scansInRun + 1) << "exactly one scan on going idle";
    EXPECT_EQ(window_->b_DeviceChangeNoted, 0);
    EXPECT_TRUE(window_->suiComboBox_Drive->GetEnabled());
    EXPECT_EQ(Log().back(), Finish);
    // The run scanned at least once before its steps began.
    EXPECT_GT(scansInRun, scansBefore);
    window_->Hide();
}

TEST_F(BurnStepTest, ADeviceChangeUnderTheDeviceWindowWaitsForItToClose) {
    Writer(kDvdMinusR, kBlank);
    DeviceWindow = new TDeviceWindow(nullptr);
    MakeWindow();
    window_->Show();
    int scansWhileShown = -1;
    const int scansBefore = fake_starburn::State().scans;
    // The queued call runs inside the Device dialog's modal loop. The device changes and a second
    // click arrive while the dialog is up, then Cancel closes it.
    ask_.ModalActions.push_back([&](TCustomForm* dialog) {
        Application->QueueCall([&, dialog] {
            window_->Perform(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
            window_->Perform(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
            // The button again while its dialog is up: nothing, not even a scan.
            window_->suiImageButton_DeviceClick(nullptr);
            scansWhileShown = fake_starburn::State().scans;
            dialog->SetModalResult(mrCancel);
        });
    });
    window_->suiImageButton_DeviceClick(nullptr);
    // The only scan while the dialog was up was the Device button's own. The changes waited until
    // it closed.
    EXPECT_EQ(scansWhileShown, scansBefore + 1) << "only the Device button's own scan";
    EXPECT_EQ(fake_starburn::State().scans, scansBefore + 2) << "one scan once the dialog closed";
    EXPECT_EQ(window_->suiComboBox_Drive->GetItems()->Count(), 1);
    // The second click showed no second dialog.
    EXPECT_EQ(ask_.Of(TQuestionKind::ShowModal).size(), 1u);
    window_->Hide();
    delete DeviceWindow;
    DeviceWindow = nullptr;
}

TEST_F(BurnStepTest, AChangeOnAnIdleShownWindowRescansAtOnceAndOtherEventsDoNothing) {
    Writer(kDvdMinusR, kBlank);
    MakeWindow();
    window_->Show();
    int scans = fake_starburn::State().scans;
    // An event code other than arrival or removal does not rescan.
    window_->Perform(WM_DEVICECHANGE, 0x0007, 0);
    EXPECT_EQ(fake_starburn::State().scans, scans);
    // The drive is added before the arrival, so the immediate rescan lists two drives.
    Writer(kDvdMinusR, kBlank);
    window_->Perform(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    EXPECT_EQ(fake_starburn::State().scans, scans + 1);
    EXPECT_EQ(window_->suiComboBox_Drive->GetItems()->Count(), 2);
    // A hidden window only notes the change; showing it refills the lists once.
    window_->Hide();
    scans = fake_starburn::State().scans;
    window_->Perform(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
    EXPECT_EQ(fake_starburn::State().scans, scans);
    EXPECT_EQ(window_->b_DeviceChangeNoted, 1);
    window_->Show();
    EXPECT_EQ(fake_starburn::State().scans, scans + 1);
    EXPECT_EQ(window_->b_DeviceChangeNoted, 0);
    window_->Hide();
}

TEST_F(BurnStepTest, TheBurnersNotifications) {
    Writer(kDvdMinusR, kBlank);
    MakeWindow();
    // Code and Value are the message's parameters. Log is the whole memo expected after the
    // message, and Bar is the progress caption.
    struct Case { WPARAM Code; LPARAM Value; std::vector<String> Log; const char* Bar; };
    const Case cases[] = {
        {BURNER_NOTIFY_SCAN_DONE, 0, {}, "0 %"},
        {BURNER_NOTIFY_PROGRESS, 42, {}, "42 %"},
        {BURNER_NOTIFY_PROGRESS, 250, {}, "100 %"},
        {BURNER_NOTIFY_PADDING, 2, {}, "0 %"},
        {BURNER_NOTIFY_PADDING, 1, {}, "0 %"},
        {BURNER_NOTIFY_BURN_DONE, 0, {}, "0 %"},   // a failed burn never says it finished
        {BURNER_NOTIFY_BURN_DONE, 1, {BurnEnd}, "0 %"},
        {9, 1, {}, "0 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Code << "/" << c.Value);
        // Each case expects only its own lines and its own bar. So entering the busy state must
        // start from an empty memo at 0 %, as the case after the BurnEnd one shows.
        window_->EnterBusyState();
        window_->Perform(WM_BURNER_NOTIFY, c.Code, c.Value);
        EXPECT_EQ(Log(), c.Log);
        EXPECT_EQ(window_->Label_Progress2->GetCaption(), c.Bar);
    }
}

// ---- the lists ----------------------------------------------------------------------------------------

TEST_F(BurnStepTest, TheFirstDriveWithWriteSpeedsIsSelected) {
    Writer(kCdRom, kBlank);
    Writer(kDvdMinusR, kBlank);
    MakeWindow();
    window_->FillDriveList(-1);
    // The CD-ROM drive offers no write speeds, so the second drive is chosen.
    EXPECT_EQ(window_->suiComboBox_Drive->GetItemIndex(), 1);
    // One model twice: each with its address.
    EXPECT_EQ(Items(window_->suiComboBox_Drive), (std::vector<String>{"Writer FAKE 1.00  (" + GetDevicePath(0) + ")",
                                                                      "Writer FAKE 1.00  (" + GetDevicePath(1) + ")"}));
    EXPECT_TRUE(window_->suiComboBox_Drive->GetEnabled());
    EXPECT_TRUE(window_->suiComboBox_WriteSpeed->GetEnabled());
    const std::vector<String> speeds = Items(window_->suiComboBox_WriteSpeed);
    ASSERT_FALSE(speeds.empty());
    // The last speed in the list is preselected.
    EXPECT_EQ(window_->suiComboBox_WriteSpeed->GetItemIndex(), static_cast<int>(speeds.size()) - 1);
    // Choosing the drive in the list makes it every window's burner.
    window_->suiComboBox_Drive->SetItemIndex(0);
    // Choosing the speedless drive stores index 0 globally and leaves only the Unsupport speed.
    window_->suiComboBox_DriveChange(nullptr);
    EXPECT_EQ(g_i_BurnerIndex, 0);
    EXPECT_EQ(Items(window_->suiComboBox_WriteSpeed), std::vector<String>{"Unsupport"});
}

// Creating a window fills its drive list; only the all-in-one window makes its choice shared.
TEST_F(BurnStepTest, OnlyTheAllInOneWindowStoresTheBurnerWhenItIsCreated) {
    Writer(kCdRom, kBlank);
    Writer(kDvdMinusR, kBlank);
    const auto make = [](int which) -> std::unique_ptr<TProductionWindow> {
        if (which == 0) return std::make_unique<TCompilerWindow>(nullptr);
        if (which == 1) return std::make_unique<TConvertWindow>(nullptr);
        return std::make_unique<TBuilderWindow>(nullptr);
    };
    // The compiler and convert windows leave the stored 7 alone. The builder window stores the
    // index it selected, 1.
    const struct { int which; int stored; } cases[] = {{0, 7}, {1, 7}, {2, 1}};
    for (const auto& c : cases) {
        g_i_BurnerIndex = 7;
        std::unique_ptr<TProductionWindow> window = make(c.which);
        EXPECT_EQ(window->suiComboBox_Drive->GetItemIndex(), 1) << c.which;
        EXPECT_EQ(g_i_BurnerIndex, c.stored) << c.which;
    }
}

// Every window's drive list tells two drives of one model apart by their addresses (a drive of a
// model of its own keeps its bare name), and a window shown later preselects the drive the person
// chose in another, found by its address after a rescan has moved it.
TEST_F(BurnStepTest, DrivesOfOneModelShowTheirAddressesAndTheChosenOneIsKept) {
    // Saved here and restored at the end, since the test switches the drives' shown addresses to
    // their device files.
    const bool byName = b_UseSTPI;
    b_UseSTPI = true;   // the drives' addresses are their device files
    Writer(kDvdMinusR, kBlank).path = "/dev/sr4";
    Writer(kDvdMinusR, kBlank).path = "/dev/sr7";
    auto compiler = std::make_unique<TCompilerWindow>(nullptr);
    auto burn = std::make_unique<TBurnWindow>(nullptr);
    MakeWindow();
    const std::vector<String> both{"Writer FAKE 1.00  (/dev/sr4)", "Writer FAKE 1.00  (/dev/sr7)"};
    for (TProductionWindow* w : {static_cast<TProductionWindow*>(compiler.get()), static_cast<TProductionWindow*>(burn.get()),
                                 static_cast<TProductionWindow*>(window_.get())})
        EXPECT_EQ(Items(w->suiComboBox_Drive), both) << w->GetName();

    burn->SetBurnMode();
    burn->Show();
    // The person chooses /dev/sr7 in the burn window.
    burn->suiComboBox_Drive->SetItemIndex(1);
    burn->suiComboBox_DriveChange(nullptr);
    burn->Close();
    // A drive of another model comes before the two.
    auto& drives = fake_starburn::State().drives;
    // A copy of the first drive is inserted at the front and turned into a different model with
    // its own path. Renaming and renumbering every drive moves /dev/sr7 from position 1 to
    // position 2.
    drives.insert(drives.begin(), drives.front());
    drives.front().product = "Other";
    drives.front().path = "/dev/sr0";
    drives.front().mediaType = kCdRom;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        drives[i].name = "CdRom" + std::to_string(i);
        drives[i].address[3] = static_cast<std::uint8_t>(i + 1);
    }
    compiler->SetCompileMode();
    compiler->Show();
    EXPECT_EQ(Items(compiler->suiComboBox_Drive),
              (std::vector<String>{"Other FAKE 1.00", "Writer FAKE 1.00  (/dev/sr4)", "Writer FAKE 1.00  (/dev/sr7)"}));
    // The choice is found again by its address at its new position, not kept as the old index 1.
    EXPECT_EQ(compiler->suiComboBox_Drive->GetItemIndex(), 2) << "the drive chosen in the burn window";
    compiler->Close();
    b_UseSTPI = byName;
}

TEST_F(BurnStepTest, ADiscWithoutWriteSpeedsShowsUnsupport) {
    Writer(kDvdRom, kWritten);
    MakeWindow();
    window_->FillDriveList(-1);
    // The only drive stays selected even though it offers no write speeds.
    EXPECT_EQ(window_->suiComboBox_Drive->GetItemIndex(), 0) << "the last drive stays selected";
    EXPECT_EQ(Items(window_->suiComboBox_WriteSpeed), std::vector<String>{"Unsupport"});
    EXPECT_EQ(window_->suiComboBox_WriteSpeed->GetItemIndex(), 0);
    EXPECT_FALSE(window_->suiComboBox_WriteSpeed->GetEnabled());
}

TEST_F(BurnStepTest, NoBurnerLeavesAnEmptyDisabledDriveList) {
    Writer(kDvdMinusR, kBlank);
    MakeWindow();
    const std::vector<String> speeds = Items(window_->suiComboBox_WriteSpeed);
    // The speed list is read before the drives are removed, so the refill can be checked against
    // it.
    fake_starburn::State().drives.clear();
    window_->FillDriveList(-1);
    EXPECT_TRUE(Items(window_->suiComboBox_Drive).empty());
    EXPECT_FALSE(window_->suiComboBox_Drive->GetEnabled());
    EXPECT_EQ(Items(window_->suiComboBox_WriteSpeed), speeds) << "the speed list keeps what it had";
}

}  // namespace
