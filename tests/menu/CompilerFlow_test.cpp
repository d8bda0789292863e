// The Compiler flow end to end, as a person runs it from the main window: three MPEG-2 VOBs made
// here (two NTSC, one PAL, each changing colour every 10 s) are added in the menu designer,
// become clips with title buttons and chapter menus of real frames, get new chapter times and a
// chosen title picture, and are handed over once the standards no longer mix.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/CustomClass.h"
#include "core/Language.h"
#include "app/Main_Window.h"
#include "core/MediaLibrary.h"
#include "forms/Option_Window.h"
#include "core/Pubfunction.h"
#include "menu/SetupChapter_Window.h"
#include "model/VobClip.h"
#include "model/MenuObjects.h"
#include "menu/SetupImage_Window.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupMenu_WindowViews.h"
#include "menu/SetupText_Window.h"
#include "platform/vcl/Forms.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace fs = std::filesystem;
using testing_vcl::TQuestionKind;

namespace {

// Length in seconds of each generated VOB. At 10 s per colour segment it gives four segments (40 /
// 10), and it also scales the drag position in the frame chooser.
constexpr int kClipSeconds = 40;

// Colour components on a 0–255 scale, compared channel by channel with a frame's centre pixel.
struct TRgb {
    int r, g, b;
};
// The colour of the 10-second segment a second falls in.
TRgb SegmentColour(int Second) {
    constexpr TRgb kPalette[] = {{220, 30, 30}, {30, 200, 40}, {40, 60, 220}, {230, 220, 40}};
    // The palette repeats every 40 s. For example, second 25 gives 25 / 10 = 2, which is blue {40,
    // 60, 220}, and second 45 would wrap round to red.
    return kPalette[(Second / 10) % 4];
}

// Builds the ffmpeg arguments for one test VOB. Each segment is a 10-second solid colour source at
// 25 fps, and all segments are joined into one video stream encoded as MPEG-2 in a VOB container.
// Size picks the frame size, 720x480 here for NTSC and 720x576 for PAL.
std::string ColourVob(const std::string& Size) {
    std::string graph, labels;
    for (int k = 0; k < kClipSeconds / 10; ++k) {
        const TRgb c = SegmentColour(k * 10);
        char colour[16];
        // %02X pads each component to two hex digits, so the text is always 0x plus six digits,
        // which fits in 16 bytes.
        std::snprintf(colour, sizeof colour, "0x%02X%02X%02X", c.r, c.g, c.b);
        graph += std::string("color=c=") + colour + ":s=" + Size + ":r=25:d=10[s" + std::to_string(k) + "];";
        labels += "[s" + std::to_string(k) + "]";
    }
    // concat=n=4 joins [s0][s1][s2][s3] in order, so the clip's timeline matches SegmentColour
    // second by second.
    graph += labels + "concat=n=" + std::to_string(kClipSeconds / 10) + ":v=1:a=0[v]";
    // -g 25 sets a keyframe interval of 25 frames, one second at 25 fps.
    return "-filter_complex \"" + graph + "\" -map \"[v]\" -c:v mpeg2video -b:v 2M -g 25 -aspect 4:3 -f vob";
}

// made becomes true only if all three encodes succeed. The && chain stops at the first failure,
// and an empty folder path leaves made false, so SetUp's assertion stops every test.
struct Fixtures : testing_vcl::TTempFolder {
    bool made = false;
    Fixtures() : TTempFolder("compiler_flow") {
        if (Path().empty()) return;
        // The names include a space and an upper-case .VOB extension.
        made = testing_vcl::Ffmpeg(ColourVob("720x480"), (*this)["first ntsc.vob"]) &&
               testing_vcl::Ffmpeg(ColourVob("720x480"), (*this)["second ntsc.VOB"]) &&
               testing_vcl::Ffmpeg(ColourVob("720x576"), (*this)["pal.vob"]);
    }
};

// Function-local static: the three VOBs are encoded once, on first use, and shared by later calls
// in the same process.
const Fixtures& Vobs() {
    static Fixtures f;
    return f;
}

// Returns false for null or tiny bitmaps instead of reading pixels. Otherwise it compares the
// centre pixel with the segment colour, allowing up to 40 per channel, and reads red from the low
// byte, then green, then blue.
bool ShowsSecond(TBitmap* Frame, int Second) {
    if (Frame == nullptr || Frame->GetWidth() < 2 || Frame->GetHeight() < 2) return false;
    const TColor c = Frame->GetPixelColor(Frame->GetWidth() / 2, Frame->GetHeight() / 2);
    const TRgb e = SegmentColour(Second);
    auto close = [](int a, int b) { return std::abs(a - b) <= 40; };
    return close(c & 0xFF, e.r) && close((c >> 8) & 0xFF, e.g) && close((c >> 16) & 0xFF, e.b);
}

// Returns the chapter buttons' times in menu order, or an empty list when the clip has no chapter
// menu, so comparisons with expected times fail instead of crashing.
std::vector<int> ChapterTimes(TClipInfo* Clip) {
    std::vector<int> times;
    if (Clip->ChapterMenu != nullptr)
        for (TSubButtonImage* b : Clip->ChapterMenu->Buttons) times.push_back(b->i_ChapterTime);
    return times;
}

// The windows start-up makes for this flow, on the drawn pictures of the build.
class CompilerFlowTest : public ::testing::Test {
protected:
    // Records message boxes, answers file dialogs and runs the queued ModalActions when a form is
    // shown modally.
    testing_vcl::TScriptedInteraction ask;
    std::unique_ptr<testing_vcl::TInstallInteraction> installed;
    // Captured when the fixture is built and restored in TearDown, because SetUp points ExePath at
    // the private folder.
    String savedExePath = ExePath;
    testing_vcl::TPrivateProgramFolder program;  // a work folder of this test's own

    // Shared globals (language, safe distance, background files) are reset before any window is
    // created, and the scripted interaction is installed first, so every window built here uses
    // it.
    void SetUp() override {
        ASSERT_TRUE(Vobs().made);
        ExePath = program.Path();
        UILanguage.clear();
        i_CreateMenuSafeDistance = 10;
        s_BackgroundSrcFile.clear();
        s_BackgroundMusicFile.clear();
        installed = std::make_unique<testing_vcl::TInstallInteraction>(ask);
        MainWindow = new TMainWindow(nullptr);
        MainWindow->AfterConstruction();
        SetupMenuWindow = new TSetupMenuWindow(nullptr);
        SetupMenuWindow->AfterConstruction();
        // Short grab pauses keep frame grabbing fast. The 10 s timeout bounds each grab.
        SetupMenuWindow->Grabber()->WaitPauseMs = 5;
        SetupMenuWindow->Grabber()->TimeoutMs = 10000;
        SetupChapterWindow = new TSetupChapterWindow(nullptr);
        SetupChapterWindow->AfterConstruction();
        SetupImageWindow = new TSetupImageWindow(nullptr);
        SetupImageWindow->AfterConstruction();
        SetupImageWindow->Grabber()->WaitPauseMs = 5;
    }
    // The three dialogs are deleted in reverse order of creation. Title labels and clip info are
    // cleared before the main window goes, and shared bitmaps are freed after it.
    void TearDown() override {
        delete SetupImageWindow;
        delete SetupChapterWindow;
        delete SetupMenuWindow;
        Pubfunction::ClearTitleMenuLabel();
        Pubfunction::ClearClipInfo();
        delete MainWindow;
        Pubfunction::FreeSharedBitmaps();
        installed.reset();
        ExePath = savedExePath;
    }

    TSetupMenuWindow* D() const { return SetupMenuWindow; }
    // Polls for up to 60 s until the designer is idle and its create-menu timer has stopped. It
    // returns false on timeout.
    bool WaitForDesigner() {
        return testing_vcl::RunUntil([&] { return !D()->b_Busy && !D()->Timer_CreateMenu->GetEnabled(); }, 60000);
    }
    std::vector<testing_vcl::TRecordedQuestion> MixingMessages() const {
        std::vector<testing_vcl::TRecordedQuestion> found;
        for (const auto& q : ask.Of(TQuestionKind::MessageBox))
            if (q.Text.rfind(Language::GetMessageText(121), 0) == 0) found.push_back(q);
        return found;
    }
};

TEST_F(CompilerFlowTest, ThreeVobsThroughTheCompilerButton) {
    const String a = Vobs()["first ntsc.vob"], b = Vobs()["second ntsc.VOB"], pal = Vobs()["pal.vob"];
    std::vector<int> autoTimes[3], newTimes;
    bool autoFrames = true, newFrames = false, titleFrame = false, stayedMixed = false;
    int chosenSecond = -1;
    std::size_t mixingAfterAdd = 0, mixingAfterNext = 0, mixingAfterRemoval = 0;
    String mixingText;
    int titleMenuAfter = -1;

    // The whole designer session runs inside this action, because the Compiler button shows the
    // designer modally. Results go into locals and are checked after the click returns, since an
    // ASSERT in the lambda only leaves the lambda.
    ask.ModalActions.push_back([&](TCustomForm* Form) {
        ASSERT_EQ(Form, D());
        Form->Show();
        // Adding the three files: progress, rebuild, and the mixing message.
        ask.AnswerFiles({a, b, pal});
        testing_vcl::Click(D()->suiImageButton_AddFile);
        ASSERT_TRUE(WaitForDesigner());
        ASSERT_EQ(ClipInfo.size(), 3u);
        mixingAfterAdd = MixingMessages().size();
        if (mixingAfterAdd > 0) mixingText = MixingMessages().back().Text;
        for (int i = 0; i < 3; ++i) {
            TClipInfo* clip = ClipInfo[static_cast<std::size_t>(i)];
            ASSERT_NE(clip->TitleButton, nullptr) << i;
            // For 40-second clips the automatic chapter times are expected to be {0, 20}.
            autoTimes[i] = ChapterTimes(clip);
            if (clip->ChapterMenu == nullptr) autoFrames = false;
            else
                for (TSubButtonImage* button : clip->ChapterMenu->Buttons)
                    autoFrames = autoFrames && ShowsSecond(button->FrameBitmap, button->i_ChapterTime);
        }

        // New chapter times for the first clip through the chapter dialog.
        D()->Views().SelectClipItem(ClipInfo[0]->MenuTile);
        D()->Views().SelectTitleButton(ClipInfo[0]->TitleButton);
        // Queued before the popup click, so the chapter dialog finds these four times and OK when
        // it is shown modally.
        ask.ModalActions.push_back([](TCustomForm* Dialog) {
            const int times[] = {5, 15, 25, 35};
            SetupChapterWindow->SetChapterList(times, 4);
            Dialog->SetModalResult(mrOk);
        });
        D()->PopupItemClick(TSetupMenuWindow::pkTitleButton, "Chapter");
        ASSERT_TRUE(WaitForDesigner());
        newTimes = ChapterTimes(ClipInfo[0]);
        if (ClipInfo[0]->ChapterMenu != nullptr) {
            newFrames = true;
            for (TSubButtonImage* button : ClipInfo[0]->ChapterMenu->Buttons)
                newFrames = newFrames && ShowsSecond(button->FrameBitmap, button->i_ChapterTime);
        }
        D()->Views().ShowTitleMenu();

        // The frame chooser gives the second clip's title button the frame of second 25.
        D()->Views().SelectClipItem(ClipInfo[1]->MenuTile);
        D()->Views().SelectTitleButton(ClipInfo[1]->TitleButton);
        ask.ModalActions.push_back([&](TCustomForm* Chooser) {
            Chooser->Show();
            TSetupImageWindow* w = SetupImageWindow;
            testing_vcl::MousePress(w->Image_Bar, 7, 10);
            // Drags 25 s of the 40-second clip along the bar: 7 + 25 * 288 / 40 = 187 px.
            testing_vcl::MouseMoveTo(w->Image_Bar, 7 + 25 * 288 / kClipSeconds, 10, TShiftState{ssLeft});
            testing_vcl::MouseRelease(w->Image_Bar, 7, 10);
            // Waits up to 20 s for the seek to finish before reading the shown time.
            ASSERT_TRUE(testing_vcl::RunUntil([&] { return !w->IsSeeking(); }, 20000));
            chosenSecond = w->ShownTime;
            testing_vcl::Click(w->suiImageButton2);
        });
        D()->PopupItemClick(TSetupMenuWindow::pkTitleButton, "Image");
        // Both the title button's picture and the clip's Picture must show second 25, which is
        // blue.
        titleFrame = ShowsSecond(ClipInfo[1]->TitleButton->GetPicture()->GetBitmap(), 25) &&
                     ShowsSecond(ClipInfo[1]->Picture, 25);

        // Next refuses while the standards mix, and goes on once the PAL clip is gone.
        testing_vcl::Click(D()->suiImageButton_Burn);
        mixingAfterNext = MixingMessages().size();
        stayedMixed = D()->GetModalResult() == mrNone;
        D()->Views().SelectClipItem(ClipInfo[2]->MenuTile);
        testing_vcl::Click(D()->suiImageButton_RemoveFile);
        ASSERT_TRUE(WaitForDesigner());
        testing_vcl::Click(D()->suiImageButton_Burn);
        mixingAfterRemoval = MixingMessages().size();
        // Read before Close, while the designer still holds the state.
        titleMenuAfter = D()->TitleMenu.b_TitleMenu;
        testing_vcl::Click(D()->suiImageButton_Close);
    });
    testing_vcl::Click(MainWindow->suiImageButton_Compiler);

    EXPECT_EQ(mixingAfterAdd, 1u);
    // The expected message is text 121, each NTSC path on its own line, then text 122 and the PAL
    // path.
    EXPECT_EQ(mixingText, Language::GetMessageText(121) + a + "\n" + b + "\n" + Language::GetMessageText(122) + pal + "\n");
    for (const auto& times : autoTimes) EXPECT_EQ(times, (std::vector<int>{0, 20}));
    EXPECT_TRUE(autoFrames) << "each automatic chapter button shows its own second";
    EXPECT_EQ(newTimes, (std::vector<int>{5, 15, 25, 35}));
    EXPECT_TRUE(newFrames);
    EXPECT_EQ(chosenSecond, 25);
    EXPECT_TRUE(titleFrame) << "the title button and the clip show the chosen frame";
    EXPECT_EQ(mixingAfterNext, 2u) << "Next showed the mixing message again";
    EXPECT_TRUE(stayedMixed);
    EXPECT_EQ(mixingAfterRemoval, 2u) << "no message once the PAL clip is gone";
    EXPECT_EQ(titleMenuAfter, 1);
    EXPECT_TRUE(ask.Failures.empty());
}

}  // namespace
