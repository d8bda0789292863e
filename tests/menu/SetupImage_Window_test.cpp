// The frame chooser: the handle's arithmetic in a table, and the window driven as a person
// would on the real media library, with a clip whose colour changes every 10 s so the second of
// a frame can be read from its pixels.
#include "menu/SetupImage_Window.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "model/CustomClass.h"
#include "core/Language.h"
#include "core/MediaLibrary.h"
#include "core/Pubfunction.h"
#include "model/ClipRow.h"
#include "model/VobClip.h"
#include "model/MenuObjects.h"
#include "menu/SetupMenu_Window.h"
#include "platform/vcl/PngWriter.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace fs = std::filesystem;

namespace {

// ---- the handle's arithmetic ----------------------------------------------------------------

TEST(FrameChooserMapping, Ranges) {
    struct Case {
        int trimStart, trimEnd, start, end;
    };
    // When the trim end is not above the start, the range becomes one second wide: {100,100} and
    // {50,40} both end at start+1, so later divisions by the range's length never see zero.
    const Case cases[] = {{0, 600, 0, 600}, {100, 100, 100, 101}, {120, 124, 120, 124}, {50, 40, 50, 51}};
    for (const Case& c : cases) {
        const FrameChooser::TRange r = FrameChooser::RangeOfTrim(c.trimStart, c.trimEnd);
        EXPECT_EQ(r.Start, c.start) << c.trimStart << ".." << c.trimEnd;
        EXPECT_EQ(r.End, c.end) << c.trimStart << ".." << c.trimEnd;
    }
}

TEST(FrameChooserMapping, HandlePositionsAndTimes) {
    struct Case {
        int start, end, time, left;
    };
    // Time to Left; the ends of the travel outside the range.
    const Case toLeft[] = {{0, 600, 300, 172}, {0, 600, 0, 28},    {0, 600, 600, 316}, {0, 600, -5, 28},
                           {0, 600, 601, 316}, {100, 101, 100, 28}, {100, 101, 101, 316}, {0, INT_MAX, INT_MAX / 2, 171}};
    // The travel runs from 28 to 316, 288 pixels, and Left is 28 + (time-start)*288/(end-start),
    // clamped to the travel. For example, 300 of 0..600 gives 28+144=172. For INT_MAX/2 of
    // 0..INT_MAX the share is just under 144, so it truncates to 171.
    for (const Case& c : toLeft) EXPECT_EQ(FrameChooser::LeftOfTime(c.time, {c.start, c.end}), c.left) << c.time;
    // Left to time.
    const Case toTime[] = {{0, 600, 300, 172}, {0, 600, 0, 28},     {0, 600, 600, 316}, {100, 101, 101, 316},
                           {100, 101, 100, 315}, {120, 124, 122, 172}, {0, INT_MAX, INT_MAX, 316}};
    // This is the inverse, start + (left-28)*(end-start)/288, truncated. Left 315 on 100..101
    // gives 100 + 287/288, so 100. Left 172 on 120..124 gives 120 + 144*4/288 = 122.
    for (const Case& c : toTime) EXPECT_EQ(FrameChooser::TimeAtLeft(c.left, {c.start, c.end}), c.time) << c.left;
}

TEST(FrameChooserMapping, DragsStayOnTheTravel) {
    // A drag adds the offset to Left and clamps to 28..316, so 172-500 stops at 28.
    const int cases[][3] = {{172, 10, 182}, {172, -500, 28}, {172, 500, 316}, {28, -1, 28}, {316, 1, 316}};
    for (const auto& c : cases) EXPECT_EQ(FrameChooser::DraggedLeft(c[0], c[1]), c[2]) << c[0] << "+" << c[1];
}

TEST(FrameChooserMapping, TheSecondAskedForAfterARelease) {
    // Each case is second, duration and the second requested. A second past duration-10 steps back
    // 10 (600 gives 590, 591 gives 581, while 590 stays). Nothing below 1 is asked: 5 of 8 would
    // give -5 and 0 of 600 would give 0, so both give 1.
    const int cases[][3] = {{600, 600, 590}, {0, 600, 1}, {300, 600, 300}, {590, 600, 590}, {591, 600, 581},
                            {5, 8, 1}, {0, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(FrameChooser::RequestedTime(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

// ---- the window on the real library ---------------------------------------------------------

struct TSegment {
    const char* name;
    int r, g, b;
};
// One colour for each 10 s of the clip.
constexpr TSegment kSegments[] = {{"red", 255, 0, 0},    {"lime", 0, 255, 0},  {"blue", 0, 0, 255},
                                  {"yellow", 255, 255, 0}, {"cyan", 0, 255, 255}, {"magenta", 255, 0, 255}};

// The temp folder holds one 60 s clip built once by ffmpeg. The graph makes six 320x240, 25 fps
// colour sources of 10 s each, for example "color=c=red:s=320x240:r=25:d=10[s0];", and joins them
// in order.
struct Fixtures : testing_vcl::TTempFolder {
    bool made = false;
    Fixtures() : TTempFolder("setupimage_clips") {
        // Without a temp folder, made stays false and every test's SetUp fails its first
        // assertion.
        if (Path().empty()) return;
        std::string graph = "-filter_complex \"";
        std::string inputs;
        for (int i = 0; i < 6; ++i) {
            graph += std::string("color=c=") + kSegments[i].name + ":s=320x240:r=25:d=10[s" + std::to_string(i) + "];";
            inputs += "[s" + std::to_string(i) + "]";
        }
        // The -g 25 option puts a keyframe at every second of the 25 fps stream. The clip is
        // written as MPEG-2 in a VOB container with a 4:3 aspect.
        graph += inputs + "concat=n=6:v=1:a=0[v]\" -map \"[v]\" -c:v mpeg2video -g 25 -aspect 4:3 -f vob";
        made = testing_vcl::Ffmpeg(graph, (*this)["colours.vob"]);
    }
};

// This is a function-local static, so the clip is made once per process and shared by every test
// here.
const Fixtures& Clips() {
    static Fixtures f;
    return f;
}

// TColor keeps red in the low byte, then green, then blue. A pixel matches a segment when each
// channel is within 40 of it, which lets lossy MPEG-2 colours still count.
bool Near(TColor c, const TSegment& s) {
    auto close = [](int a, int e) { return std::abs(a - e) <= 40; };
    return close(c & 0xFF, s.r) && close((c >> 8) & 0xFF, s.g) && close((c >> 16) & 0xFF, s.b);
}

TColor Centre(TBitmap* b) { return b->GetPixelColor(b->GetWidth() / 2, b->GetHeight() / 2); }

// These are exports that two tests register under the media library's name. Init, next-time and
// uninit all report 0, and every frame request returns -1, so no frame ever arrives.
extern "C" int SilentInit(void*, int, const char*, const char*, const char*) { return 0; }
extern "C" int SilentNext(int) { return 0; }
extern "C" int SilentUnInit() { return 0; }
extern "C" int SilentFrame(int, int, const char*, std::uint8_t**, std::int32_t*) { return -1; }

class SetupImageWindowTest : public ::testing::Test {
protected:
    testing_vcl::TScriptedInteraction ask;
    std::unique_ptr<testing_vcl::TInstallInteraction> installed;
    // ExePath is a global that SetUp changes, so it is saved here and put back in TearDown.
    String savedExePath = ExePath;
    std::unique_ptr<TClipInfo> clip;

    void SetUp() override {
        ASSERT_TRUE(Clips().made);
        // ExePath points at the dist folder beside the test build, with a trailing slash.
        ExePath = (fs::path(TEST_PEER_DIR) / ".." / ".." / "dist").string() + "/";
        // This routes the window's modal loops and questions to the scripted interaction for the
        // life of the test.
        installed = std::make_unique<testing_vcl::TInstallInteraction>(ask);
        SetupImageWindow = new TSetupImageWindow(nullptr);
        SetupImageWindow->AfterConstruction();
        // A short pause keeps the tests fast. The 3 s timeout bounds each frame request.
        W()->Grabber()->WaitPauseMs = 5;
        W()->Grabber()->TimeoutMs = 3000;
        clip.reset(MakeVobClip(Clips()["colours.vob"], TVobPicture::FirstPicture));
        ASSERT_NE(clip, nullptr);
        // The fixture clip is 60 s long, and the time arithmetic in the tests below relies on it.
        ASSERT_EQ(clip->i_Duration, 60);
        clip->RefreshTitleButton();
        // The clip gets a chapter menu with one black 80x60 button at second 30, for the chapter
        // tests to edit.
        clip->ChapterMenu = new TSubChapter(clip.get());
        std::unique_ptr<TBitmap> black(testing_vcl::SolidBitmap(80, 60, clBlack));
        clip->ChapterMenu->AddButton(black.get(), 30);
    }
    // The window is deleted before the clip it edits. Unregistering undoes any library a test
    // registered, so the next test loads the one in dist.
    void TearDown() override {
        delete SetupImageWindow;
        clip.reset();
        installed.reset();
        Win32_UnregisterModule(MediaLibraryName);
        ExePath = savedExePath;
    }

    TSetupImageWindow* W() const { return SetupImageWindow; }
    // The at(0) call throws if the chapter menu has no buttons.
    TSubButtonImage* ChapterButton() const { return clip->ChapterMenu->Buttons.at(0); }

    // Shows the chooser modally as the designer does and runs Steps in it; Steps end it.
    void Showing(const std::function<void()>& Steps, bool Chapter = false) {
        // The action runs once the window goes modal. Steps must close the window, and the Edit
        // call below returns only after that.
        ask.ModalActions.push_back([Steps](TCustomForm* Form) {
            Form->Show();
            Steps();
        });
        if (Chapter) W()->EditChapterButton(ChapterButton());
        else W()->EditTitleButton(clip->TitleButton);
    }
    // Drags the handle by Pixels and lets go; true once the answer came.
    bool DragBy(int Pixels) {
        // The move decides where the handle goes. The release is reported at the press point, and
        // the tests show the handle keeps the place the move gave it.
        testing_vcl::MousePress(W()->Image_Bar, 7, 10);
        testing_vcl::MouseMoveTo(W()->Image_Bar, 7 + Pixels, 10, TShiftState{ssLeft});
        testing_vcl::MouseRelease(W()->Image_Bar, 7, 10);
        // This waits up to 20 s for the grabber to answer and free the handle. It returns false on
        // timeout.
        return testing_vcl::RunUntil([&] { return !W()->IsSeeking(); }, 20000);
    }
    TColor PreviewCentre() const {
        return testing_vcl::PixelAt(W()->Image_Preview, W()->Image_Preview->GetWidth() / 2,
                                    W()->Image_Preview->GetHeight() / 2);
    }
};

TEST_F(SetupImageWindowTest, AReleaseShowsTheFrameOfThatSecondAndOkGivesItToTheTitleButton) {
    // The clip's first picture is taken from the red segment.
    ASSERT_TRUE(Near(Centre(clip->Picture), kSegments[0]));
    String timeAfterDrag, caption;
    int shown = -1;
    bool previewYellow = false;
    Showing([&] {
        caption = W()->Label_Text->GetCaption();
        // Second 0 of the 0..60 range puts the handle at the travel's left end.
        EXPECT_EQ(W()->Image_Bar->GetLeft(), 28);
        EXPECT_EQ(W()->Label_Time->GetCaption(), "00:00:00");
        // 168 pixels of 288 over 0..60: second 35, in the fourth segment.
        ASSERT_TRUE(DragBy(168));
        timeAfterDrag = W()->Label_Time->GetCaption();
        shown = W()->ShownTime;
        previewYellow = Near(PreviewCentre(), kSegments[3]);
        testing_vcl::SaveRender(W(), "designer", "frame_chooser.png");
        // suiImageButton2 confirms and suiImageButton1 cancels, as the assertions after each click
        // show.
        testing_vcl::Click(W()->suiImageButton2);
    });
    EXPECT_EQ(caption, Language::GetMessageText(55));
    EXPECT_EQ(timeAfterDrag, "00:00:35");
    EXPECT_EQ(shown, 35);
    EXPECT_TRUE(previewYellow);
    EXPECT_TRUE(Near(Centre(clip->Picture), kSegments[3])) << "the clip's picture is the chosen frame";
    TBitmap* button = clip->TitleButton->GetPicture()->GetBitmap();
    EXPECT_TRUE(Near(Centre(button), kSegments[3])) << "the title button shows it";
    // The row draws its 80 x 60 picture at (10, 7).
    EXPECT_TRUE(Near(clip->ListRow->GetPicture()->GetBitmap()->GetPixelColor(50, 37), kSegments[3])) << "and the clip's row";
    EXPECT_FALSE(W()->Grabber()->IsLoaded()) << "closing ends the grabber";
    EXPECT_TRUE(ask.Failures.empty());
}

TEST_F(SetupImageWindowTest, ReleasesAtTheEndsAskForSecondOneAndTenSecondsBeforeTheEnd) {
    int atStart = -1, atEnd = -1;
    bool startRed = false, endMagenta = false;
    Showing([&] {
        // Second 0 is asked for as second 1, which falls in the red segment.
        ASSERT_TRUE(DragBy(0));   // Left 28 with the range starting at 0
        atStart = W()->ShownTime;
        startRed = Near(PreviewCentre(), kSegments[0]);
        // The drag clamps at 316, which is second 60. That is asked for as 50, the start of the
        // magenta segment.
        ASSERT_TRUE(DragBy(400)); // Left 316: the trim end, which is the clip's end
        EXPECT_EQ(W()->Image_Bar->GetLeft(), 316);
        atEnd = W()->ShownTime;
        endMagenta = Near(PreviewCentre(), kSegments[5]);
        testing_vcl::Click(W()->suiImageButton1);
    });
    EXPECT_EQ(atStart, 1);
    EXPECT_TRUE(startRed);
    EXPECT_EQ(atEnd, 50);
    EXPECT_TRUE(endMagenta);
    EXPECT_TRUE(Near(Centre(clip->Picture), kSegments[0])) << "Cancel keeps the picture";
}

TEST_F(SetupImageWindowTest, AChapterButtonOpensAtItsTimeAndOkRenewsItsFrame) {
    // The trim is 0..60, so the range is 0..60 and the chapter's second 30 opens the handle at 28
    // + 30*288/60 = 172.
    clip->SetTrim(0, 60);
    ChapterButton()->i_ChapterTime = 30;
    int left = -1;
    String time;
    Showing(
        [&] {
            left = W()->Image_Bar->GetLeft();
            time = W()->Label_Time->GetCaption();
            EXPECT_EQ(W()->Label_Text->GetCaption(), Language::GetMessageText(56));
            // Moving 72 pixels back gives (172-72-28)*60/288 = 15, which is in the lime segment.
            ASSERT_TRUE(DragBy(-72));   // back to second 15
            testing_vcl::Click(W()->suiImageButton2);
        },
        true);
    EXPECT_EQ(left, 28 + 30 * 288 / 60);
    EXPECT_EQ(time, "00:00:30");
    EXPECT_TRUE(Near(Centre(ChapterButton()->FrameBitmap), kSegments[1]));
    EXPECT_TRUE(Near(Centre(ChapterButton()->GetPicture()->GetBitmap()), kSegments[1])) << "the button is redrawn";
    // Confirming a chapter button changes only that button's frame bitmap and picture.
    EXPECT_TRUE(Near(Centre(clip->Picture), kSegments[0])) << "the clip's own picture stays";
}

TEST_F(SetupImageWindowTest, OkAppliesOnlyAFrameThatArrivedInThisShowing) {
    // A first showing fetches a frame and is cancelled; a second one is confirmed unmoved.
    Showing([&] {
        ASSERT_TRUE(DragBy(168));
        testing_vcl::Click(W()->suiImageButton1);
    });
    bool frameLeft = true;
    Showing([&] {
        // A frame fetched in the cancelled showing must not count as new here, so OK leaves the
        // red picture.
        frameLeft = W()->HasNewFrame();
        testing_vcl::Click(W()->suiImageButton2);
    });
    EXPECT_FALSE(frameLeft);
    EXPECT_TRUE(Near(Centre(clip->Picture), kSegments[0]));
}

TEST_F(SetupImageWindowTest, AReleaseAtTheShownSecondAsksNothing) {
    // The range starts at 20, so Left 28 asks for second 20, which is not within 10 s of the end.
    clip->SetTrim(20, 60);
    Showing([&] {
        ASSERT_TRUE(DragBy(0));   // second 20, asked for: the grabber starts
        ASSERT_EQ(W()->ShownTime, 20);
        // A release at the second already shown must add no request and leave the handle free at
        // once.
        const int before = W()->Grabber()->PendingRequests();
        testing_vcl::MousePress(W()->Image_Bar, 7, 10);
        testing_vcl::MouseRelease(W()->Image_Bar, 7, 10);
        EXPECT_FALSE(W()->IsSeeking()) << "the handle is free again at once";
        EXPECT_EQ(W()->Grabber()->PendingRequests(), before);
        testing_vcl::Click(W()->suiImageButton1);
    });
}

TEST_F(SetupImageWindowTest, ASilentLibraryFreesTheHandleAndOkChangesNothing) {
    Win32_RegisterModule(MediaLibraryName, {{"X_GetFrame_Init", reinterpret_cast<FARPROC>(&SilentInit)},
                                            {"X_Set_NextFrame_Time", reinterpret_cast<FARPROC>(&SilentNext)},
                                            {"X_GetFrame_UnInit", reinterpret_cast<FARPROC>(&SilentUnInit)},
                                            {"X_Get_Frame", reinterpret_cast<FARPROC>(&SilentFrame)}});
    // The silent frame call never answers, so a 300 ms timeout lets the drag end quickly. DragBy
    // returning true shows the handle was freed.
    W()->Grabber()->TimeoutMs = 300;
    bool freed = false;
    Showing([&] {
        freed = DragBy(100);
        testing_vcl::Click(W()->suiImageButton2);
    });
    EXPECT_TRUE(freed);
    EXPECT_TRUE(Near(Centre(clip->Picture), kSegments[0]));
    EXPECT_TRUE(ask.Failures.empty());
}

TEST_F(SetupImageWindowTest, WithoutTheLibraryTheHandleStaysDisabledAndBothButtonsClose) {
    // Only X_Get_Frame is registered, so the other three exports are absent.
    Win32_RegisterModule(MediaLibraryName, {{"X_Get_Frame", reinterpret_cast<FARPROC>(&SilentFrame)}});
    bool seeking = false;
    Showing([&] {
        testing_vcl::MousePress(W()->Image_Bar, 7, 10);
        testing_vcl::MouseMoveTo(W()->Image_Bar, 57, 10, TShiftState{ssLeft});
        testing_vcl::MouseRelease(W()->Image_Bar, 7, 10);
        testing_vcl::RunFor(50);
        seeking = W()->IsSeeking();
        testing_vcl::Click(W()->suiImageButton2);
    });
    // With the library incomplete, IsSeeking stays true after the drag, and OK still closes the
    // window.
    EXPECT_TRUE(seeking);
    EXPECT_TRUE(Near(Centre(clip->Picture), kSegments[0]));
    EXPECT_TRUE(ask.Failures.empty()) << "OK closed the window";
}

TEST_F(SetupImageWindowTest, TheDesignersImageItemsOpenTheChooserOnlyWhileTheDesignerIsIdle) {
    // This is set before the designer is built.
    i_CreateMenuSafeDistance = 10;
    auto designer = std::make_unique<TSetupMenuWindow>(nullptr);
    designer->SelectedTitleButton = clip->TitleButton;
    designer->SelectedChapterButton = ChapterButton();
    // While the designer is busy, both Image items are ignored and no modal window opens.
    designer->b_Busy = true;
    designer->PopupItemClick(TSetupMenuWindow::pkTitleButton, "Image");
    designer->PopupItemClick(TSetupMenuWindow::pkChapterButton, "Image");
    EXPECT_TRUE(ask.Of(testing_vcl::TQuestionKind::ShowModal).empty());
    designer->b_Busy = false;
    String title, chapter;
    // Each showing records its caption and cancels: message 55 for a title button, 56 for a
    // chapter button.
    ask.ModalActions.push_back([&](TCustomForm* Form) {
        title = W()->Label_Text->GetCaption();
        Form->SetModalResult(mrCancel);
    });
    designer->PopupItemClick(TSetupMenuWindow::pkTitleButton, "Image");
    ask.ModalActions.push_back([&](TCustomForm* Form) {
        chapter = W()->Label_Text->GetCaption();
        Form->SetModalResult(mrCancel);
    });
    designer->PopupItemClick(TSetupMenuWindow::pkChapterButton, "Image");
    const auto shown = ask.Of(testing_vcl::TQuestionKind::ShowModal);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Form, W());
    EXPECT_EQ(title, Language::GetMessageText(55));
    EXPECT_EQ(chapter, Language::GetMessageText(56));
    designer.reset();
    // The designer is freed first, then its shared bitmaps are released.
    Pubfunction::FreeSharedBitmaps();
}

TEST_F(SetupImageWindowTest, NothingHappensForANullButton) {
    // A null button opens no window.
    W()->EditTitleButton(nullptr);
    W()->EditChapterButton(nullptr);
    EXPECT_TRUE(ask.Of(testing_vcl::TQuestionKind::ShowModal).empty());
}

}  // namespace
