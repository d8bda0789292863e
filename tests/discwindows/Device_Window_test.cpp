// The device dialog on the scripted SDK: what it shows of a burner and its disc, the erase with
// its refusals while running, and the bar's arithmetic.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/Language.h"
#include "discwindows/Device_Window.h"
#include "disc/Starburn_control.h"
#include "platform/vcl/PngWriter.h"
#include "tests/disc/FakeSdkFixture.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestHelpers.h"

namespace {

using fake_starburn::FakeDrive;
using testing_vcl::TQuestionKind;

TEST(DeviceWindowArithmetic, TheEraseBarAssumesThreeMinutesAndHoldsAt99) {
    // Each pair is a tick count and its percent. Every value fits ticks × 100 / 360, truncated and
    // capped at 99: 356 gives 98, while 360 and 1000 give 99.
    const std::pair<int, int> ticks[] = {{0, 0}, {1, 0}, {4, 1}, {180, 50}, {356, 98}, {360, 99}, {1000, 99}};
    for (auto [t, p] : ticks) EXPECT_EQ(EraseTickPercent(t), p) << t;
    // The bar is 257 pixels at 100. 50 gives 128 (half of 257, truncated), 150 stays at 257, and
    // -3 gives 0.
    const std::pair<int, int> pixels[] = {{100, 257}, {150, 257}, {-3, 0}, {50, 128}};
    for (auto [p, px] : pixels) EXPECT_EQ(EraseBarPixels(p), px) << p;
}

// Fixture for the device dialog on the fake SDK. The scripted interaction answers and records the
// dialog's modal showing and its message boxes for the fixture's whole life.
class DeviceWindowTest : public FakeSdkTest {
protected:
    void SetUp() override {
        FakeSdkTest::SetUp();
        window_ = std::make_unique<TDeviceWindow>(nullptr);
    }

    void TearDown() override {
        // The window goes before UninitBurner, so the facade is still set up while it is
        // destroyed.
        window_.reset();
        UninitBurner();
        FakeSdkTest::TearDown();
    }

    FakeDrive& Writer(std::uint32_t media, std::uint8_t status) {
        FakeDrive& drive = AddDrive("CdRom" + std::to_string(fake_starburn::State().drives.size()));
        drive.mediaType = media;
        drive.discStatus = status;
        drive.nwaValid = false;
        // 1024 × 1024 free blocks × 2048 bytes = 2048 MB, the "2048.00" shown for free space.
        drive.freeBlocks = 1024 * 1024;
        return drive;
    }

    void Scan() {
        InitBurner(nullptr);
        ASSERT_TRUE(FindDevices(true, true));
    }

    // Shows the dialog; Inside runs from its message loop, then the dialog is closed.
    void ShowWith(int Index, std::function<void()> Inside) {
        // The modal action queues Inside for the dialog's own message loop. The close click then
        // ends the modal showing, so ShowDevice returns.
        ask_.ModalActions.push_back([this, Inside](TCustomForm*) {
            Application->QueueCall([this, Inside] {
                if (Inside) Inside();
                window_->suiImageButton_CloseClick(nullptr);
            });
        });
        window_->ShowDevice(Index);
    }

    void Render(const char* Name) { testing_vcl::SaveRender(window_.get(), "burn", Name); }

    // Only message box texts, in the order they were asked.
    std::vector<String> Boxes() const {
        std::vector<String> texts;
        for (const auto& q : ask_.Of(TQuestionKind::MessageBox)) texts.push_back(q.Text);
        return texts;
    }

    std::unique_ptr<TDeviceWindow> window_;
    testing_vcl::TScriptedInteraction ask_;
    // Declared after ask_, so it is built after ask_ and destroyed before it.
    testing_vcl::TInstallInteraction installed_{ask_};
};

TEST_F(DeviceWindowTest, ABlankDvdMinusRCannotBeErased) {
    FakeDrive& drive = Writer(5, 0);
    drive.caps[8] = 1;
    Scan();
    ShowWith(0, [this] {
        EXPECT_TRUE(window_->IsShowing());
        EXPECT_EQ(window_->lblType->GetCaption(), "DVD-R");
        // A blank DVD-R has nothing to erase, so Start is disabled.
        EXPECT_FALSE(window_->suiImageButton_Start->GetEnabled());
        EXPECT_EQ(window_->lblDriveType->GetCaption(), "Writer FAKE 1.00  (/dev/sr0)");
        EXPECT_EQ(window_->lblAvailableSize->GetCaption(), "2048.00");
        EXPECT_TRUE(window_->DVD_R->GetChecked());
        EXPECT_TRUE(window_->DVD_RW->GetChecked());
        EXPECT_FALSE(window_->DVDPLUS_R->GetChecked());
        EXPECT_NE(window_->lblMaxWrite->GetCaption(), "N/A");
    });
    // By the time ShowWith returns, the close click has hidden the dialog.
    EXPECT_FALSE(window_->IsShowing());
    EXPECT_TRUE(Boxes().empty());
}

// libburn blanks a sequential DVD-RW; a disc written over in place is erased by overwriting it.
TEST_F(DeviceWindowTest, AWrittenRewritableDiscIsErasedToTheEnd) {
    struct Case {
        std::uint32_t media;
        const char* type;
        int blanks, formats;
    };
    // Each case gives the media type, the type name shown, and the blanks and formats the erase
    // must make.
    for (const Case& c : {Case{8, "DVD-RW", 1, 0}, Case{7, "DVD-RW", 0, 1}, Case{9, "DVD+RW", 0, 1}}) {
        SCOPED_TRACE(c.media);
        fake_starburn::State().drives.clear();
        ask_.Questions.clear();
        Writer(c.media, 2);
        Scan();
        // Yes answers the erase question (message 135), and Ok answers the finish box.
        ask_.MessageAnswers = {mrYes, mrOk};
        ShowWith(0, [this, c] {
            EXPECT_EQ(window_->lblType->GetCaption(), c.type);
            ASSERT_TRUE(window_->suiImageButton_Start->GetEnabled());
            if (c.media == 8) Render("device_written_dvdrw.png");
            window_->suiImageButton_StartClick(nullptr);
            // StartClick returns only when the erase is done: 100 %, a full 257-pixel bar and
            // b_Erasing back to 0.
            EXPECT_EQ(window_->Label_Progress1->GetCaption(), "100 %");
            EXPECT_EQ(window_->Image_Progress1->GetWidth(), 257);
            EXPECT_EQ(window_->b_Erasing, 0);
        });
        EXPECT_EQ(Boxes(), (std::vector<String>{Language::GetMessageText(135), "Erase disc finish"}));
        EXPECT_EQ(fake_starburn::State().drives[0].blanks, c.blanks);
        EXPECT_EQ(fake_starburn::State().drives[0].formats, c.formats);
        EXPECT_EQ(fake_starburn::State().drives[0].holding, 0) << "closing the window let go of the drive";
    }
}

// Two drives of one model are told apart by their addresses; a drive whose address is unknown
// shows its name alone.
TEST_F(DeviceWindowTest, TwoDrivesOfOneModelShowTheirAddresses) {
    // Two drives with the same model name, told apart only by their paths.
    Writer(5, 0).path = "/dev/sr0";
    Writer(5, 0).path = "/dev/sr1";
    Scan();
    ShowWith(0, [this] { EXPECT_EQ(window_->lblDriveType->GetCaption(), "Writer FAKE 1.00  (/dev/sr0)"); });
    ShowWith(1, [this] { EXPECT_EQ(window_->lblDriveType->GetCaption(), "Writer FAKE 1.00  (/dev/sr1)"); });
    const std::pair<const char*, const char*> titles[] = {{"", "/dev/sr0"}, {"Writer", ""}};
    // When either the name or the path is empty, the title is the name alone.
    for (auto [name, path] : titles) EXPECT_EQ(DriveTitle(name, path), name);
}

// A title too wide for its place keeps the address whole and shortens the name; a name with no
// room left gives its place to the address's end. Six pixels a character, an ellipsis one.
TEST(DeviceWindowTitle, TheAddressStaysWholeAndTheNameGivesWay) {
    // Six pixels for each UTF-8 character. Continuation bytes are skipped, so the ellipsis counts
    // once.
    const auto width = [](const String& Text) {
        int n = 0;
        for (unsigned char c : Text) n += (c & 0xC0) != 0x80;
        return n * 6;
    };
    // Traced with 6 px a character: the whole title is 16 + 12 = 28 characters = 168 px, so 168
    // fits. At 167 the name keeps 14 characters plus the ellipsis: 27 × 6 = 162. At 84 only "W…"
    // fits: 14 × 6. When not even one character of the name fits, the ellipsis goes before the
    // address's end.
    const struct {
        const char* name;
        const char* path;
        int room;
        const char* shown;
    } cases[] = {
        {"Writer FAKE 1.00", "/dev/sr0", 400, "Writer FAKE 1.00  (/dev/sr0)"},
        {"Writer FAKE 1.00", "/dev/sr0", 168, "Writer FAKE 1.00  (/dev/sr0)"},
        {"Writer FAKE 1.00", "/dev/sr0", 167, "Writer FAKE 1.\u2026  (/dev/sr0)"},
        {"Writer FAKE 1.00", "/dev/sr0", 84, "W\u2026  (/dev/sr0)"},
        {"Writer FAKE 1.00", "/dev/sr0", 80, "\u2026/dev/sr0)"},
        {"Writer FAKE 1.00", "stdio:/srv/disc.iso", 60, "\u2026disc.iso)"},
        {"Writer FAKE 1.00", "", 30, "Writer FAKE 1.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FitDriveTitle(c.name, c.path, c.room, width), c.shown) << c.room;
}

// A long model name and a long address still show the address within the group box; the hint
// holds the whole title.
TEST_F(DeviceWindowTest, ALongTitleKeepsItsAddressInsideItsBox) {
    FakeDrive& drive = Writer(5, 0);
    drive.product = "DVD+-RW GT80N SuperMulti External";
    drive.path = "stdio:/srv/burns/disc.iso";
    Scan();
    ShowWith(0, [this] {
        const String caption = window_->lblDriveType->GetCaption();
        EXPECT_TRUE(caption.ends_with("  (stdio:/srv/burns/disc.iso)")) << caption;
        // The label's right edge must stay inside the group box.
        EXPECT_LE(window_->lblDriveType->GetLeft() + window_->lblDriveType->GetWidth(), window_->GroupBox1->GetWidth());
        EXPECT_EQ(window_->lblDriveType->GetHint(), "DVD+-RW GT80N SuperMulti External FAKE 1.00  (stdio:/srv/burns/disc.iso)");
        Render("device_long_title.png");
    });
}

// A DVD-RAM that holds data can be erased here, as the burn asks to erase it; a blank one cannot.
TEST_F(DeviceWindowTest, AWrittenDvdRamCanBeErased) {
    // Drive 0 holds data and drive 1 is blank, so the same dialog shows both cases.
    Writer(6, 2);
    Writer(6, 0);
    Scan();
    ask_.MessageAnswers = {mrYes, mrOk};
    ShowWith(0, [this] {
        EXPECT_EQ(window_->lblType->GetCaption(), "DVD-RAM");
        ASSERT_TRUE(window_->suiImageButton_Start->GetEnabled());
        window_->suiImageButton_StartClick(nullptr);
    });
    EXPECT_EQ(Boxes(), (std::vector<String>{Language::GetMessageText(135), "Erase disc finish"}));
    // The DVD-RAM is erased by one format and no blank.
    EXPECT_EQ(fake_starburn::State().drives[0].formats, 1);
    ShowWith(1, [this] { EXPECT_FALSE(window_->suiImageButton_Start->GetEnabled()); });
}

TEST_F(DeviceWindowTest, DuringAnEraseCloseAndEraseOnlySayWait) {
    FakeDrive& drive = Writer(8, 2);
    // A 1.2 s blank keeps the erase running while the queued clicks arrive.
    drive.blankMs = 1200;
    Scan();
    ask_.MessageAnswers = {mrYes};
    // Boxes past the scripted Yes, namely the wait notices and the finish, are answered Ok.
    ask_.MessageResponder = [](const testing_vcl::TRecordedQuestion&) { return mrOk; };
    bool stillShown = false;
    ShowWith(0, [&] {
        // Clicks that arrive while the erase runs, from the messages its wait keeps flowing.
        Application->QueueCall([&] {
            window_->suiImageButton_CloseClick(nullptr);
            window_->suiImageButton_StartClick(nullptr);
            bool canClose = true;
            window_->FormCloseQuery(nullptr, canClose);
            EXPECT_FALSE(canClose);
            // Setting the ticks and firing the timer puts the bar mid-erase for the render.
            window_->i_EraseTicks = 150;
            window_->TimerTimer(nullptr);
            Render("device_mid_erase.png");
            stillShown = window_->b_Erasing == 1 && window_->IsShowing();
        });
        window_->suiImageButton_StartClick(nullptr);
    });
    EXPECT_TRUE(stillShown);
    const String wait = "Erasing disc now, please wait.";
    // The confirm box, one wait notice each for the close and start clicks, then the finish box.
    EXPECT_EQ(Boxes(), (std::vector<String>{Language::GetMessageText(135), wait, wait, "Erase disc finish"}));
    EXPECT_EQ(drive.blanks, 1) << "no second erase";
}

TEST_F(DeviceWindowTest, AFailedEraseSaysSo) {
    FakeDrive& drive = Writer(9, 2);
    // A DVD+RW is erased by formatting, so a failing Format makes the erase fail.
    drive.failing = {"Format"};
    Scan();
    ask_.MessageAnswers = {mrYes, mrOk};
    ShowWith(0, [this] { window_->suiImageButton_StartClick(nullptr); });
    const auto boxes = ask_.Of(TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].Text, "Can not erase this disc, please use other special disc tool to erase it");
    EXPECT_EQ(boxes[1].DlgType, mtError);
}

TEST_F(DeviceWindowTest, NoAnswerYesLeavesTheDiscAlone) {
    Writer(7, 2);
    Scan();
    // Answering No leaves the disc untouched and the bar at 0 %.
    ask_.MessageAnswers = {mrNo};
    ShowWith(0, [this] { window_->suiImageButton_StartClick(nullptr); });
    EXPECT_EQ(fake_starburn::State().drives[0].blanks, 0);
    EXPECT_EQ(window_->Label_Progress1->GetCaption(), "0 %");
}

TEST_F(DeviceWindowTest, TheBarHoldsAt99UntilTheEraseEnds) {
    Writer(7, 2);
    Scan();
    ShowWith(0, [this] {
        // 359 × 100 / 360 truncates to 99. Far past three minutes, the bar still shows 99.
        window_->i_EraseTicks = 359;
        window_->TimerTimer(nullptr);
        EXPECT_EQ(window_->Label_Progress1->GetCaption(), "99 %");
        window_->i_EraseTicks = 2000;
        window_->TimerTimer(nullptr);
        EXPECT_EQ(window_->Label_Progress1->GetCaption(), "99 %");
        // 2000 ticks show as 1000 seconds (00:16:40): two ticks a second.
        EXPECT_EQ(window_->Label_UsedTime->GetCaption(), "00:16:40");
    });
}

TEST_F(DeviceWindowTest, MissingSpeedsAndNoDiscShowNA) {
    FakeDrive& drive = Writer(5, 0);
    // With speeds unavailable, both speed labels show N/A.
    drive.failing = {"GetSpeeds"};
    Scan();
    ShowWith(0, [this] {
        EXPECT_EQ(window_->lblMaxRead->GetCaption(), "N/A");
        EXPECT_EQ(window_->lblMaxWrite->GetCaption(), "N/A");
    });
    // Index 5 names no device, so every disc label shows N/A and nothing can be erased.
    ShowWith(5, [this] {
        for (TLabel* label : {window_->lblType, window_->lblAvailableSize, window_->lblUsedSize,
                              window_->lblTracks, window_->lblSessions})
            EXPECT_EQ(label->GetCaption(), "N/A") << label->GetName();
        EXPECT_FALSE(window_->suiImageButton_Start->GetEnabled());
        EXPECT_FALSE(window_->DVD_R->GetChecked());
    });
}

TEST_F(DeviceWindowTest, EveryShowingStartsFromZero) {
    Writer(7, 2);
    Scan();
    ShowWith(0, [this] {
        // Seven ticks show as 3 seconds: half-second ticks, truncated.
        for (int i = 0; i < 7; ++i) window_->TimerTimer(nullptr);
        EXPECT_EQ(window_->Label_UsedTime->GetCaption(), "00:00:03");
    });
    // A new showing starts again from zero ticks. One tick shows 00:00:00 and 0 %.
    ShowWith(0, [this] {
        EXPECT_EQ(window_->Label_UsedTime->GetCaption(), "00:00:00");
        window_->TimerTimer(nullptr);
        EXPECT_EQ(window_->Label_Progress1->GetCaption(), "0 %");
        EXPECT_EQ(window_->Label_UsedTime->GetCaption(), "00:00:00");
    });
}

}  // namespace
