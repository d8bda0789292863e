// The designer's chapter menus on the real media library, with a clip made here whose colour
// changes every 10 seconds, so a button's frame tells the second it was grabbed at. Stand-in
// libraries only where the real one cannot make the case (silence, frames that never come).
#include "menu/SetupMenu_Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "model/CustomClass.h"
#include "forms/Progress_Window.h"
#include "core/Pubfunction.h"
#include "menu/SetupChapter_Window.h"
#include "menu/SetupImage_Window.h"
#include "menu/SetupMenu_WindowBackgrounds.h"
#include "menu/SetupMenu_WindowChapters.h"
#include "menu/SetupMenu_WindowViews.h"
#include "platform/vcl/PngWriter.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace fs = std::filesystem;
using testing_vcl::TQuestionKind;

namespace {

fs::path DistDir() { return fs::path(TEST_PEER_DIR) / ".." / ".." / "dist"; }

// Segment k (seconds 10k .. 10k + 9) of the fixture in its own colour.
struct TRgb { int r, g, b; };
// Maps a second to its segment k = Second / 10 and spreads k over three base-4 digits, one per
// channel, each giving 20, 80, 140 or 200. For example, second 135 gives k = 13, so red (13 % 4) *
// 60 + 20 = 80, green ((13 / 4) % 4) * 60 + 20 = 200 and blue 20. The 64 combinations cover all 60
// segments without a repeat.
TRgb SegmentColour(int Second) {
    const int k = Second / 10;
    return {(k % 4) * 60 + 20, ((k / 4) % 4) * 60 + 20, ((k / 16) % 4) * 60 + 20};
}

// Ten minutes of 10-second colour segments, made once.
struct Fixtures : testing_vcl::TTempFolder {
    // Stays false when the temporary folder could not be made or ffmpeg fails, and SetUp asserts
    // on it, so every test stops instead of running without the clip.
    bool made = false;
    Fixtures() : TTempFolder("designer_chapters") {
        if (Path().empty()) return;
        std::string graph, labels;
        // Builds one ffmpeg colour source per segment, each 160x120 at 25 frames a second for 10
        // seconds and labelled s0 to s59, then lists the labels for the concat filter.
        for (int k = 0; k < 60; ++k) {
            const TRgb c = SegmentColour(k * 10);
            char colour[16];
            // Writes the segment colour as 0xRRGGBB for ffmpeg's colour syntax; "0x", six hex
            // digits and the terminator fit in the 16-byte buffer.
            std::snprintf(colour, sizeof colour, "0x%02X%02X%02X", c.r, c.g, c.b);
            graph += std::string("color=c=") + colour + ":s=160x120:r=25:d=10[s" + std::to_string(k) + "];";
            labels += "[s" + std::to_string(k) + "]";
        }
        // concat joins the 60 ten-second segments into one 600-second video stream with no audio;
        // -g 25 puts a keyframe every 25 frames, which is once a second at this rate.
        graph += labels + "concat=n=60:v=1:a=0[v]";
        made = testing_vcl::Ffmpeg("-filter_complex \"" + graph + "\" -map \"[v]\" -c:v mpeg2video -g 25 -aspect 4:3 -f vob",
                                   (*this)["colours.mpg"]);
    }
};

// The function-local static is built on the first call and shared by every test in the process, so
// ffmpeg runs once.
const Fixtures& Clips() {
    static Fixtures f;
    return f;
}

// Reads only the centre pixel and accepts each channel within 25 of the expected value.
// Neighbouring channel levels are 60 apart, so a pixel can match only one segment colour. TColor
// keeps red in the low byte, so the shifts read red, green and blue in that order.
bool ShowsSegmentOf(TBitmap* Frame, int Second) {
    if (Frame == nullptr || Frame->GetWidth() < 2) return false;
    const TColor c = Frame->GetCanvas()->GetPixels(Frame->GetWidth() / 2, Frame->GetHeight() / 2);
    const TRgb e = SegmentColour(Second);
    auto close = [](int a, int b) { return std::abs(a - b) <= 25; };
    return close(c & 0xFF, e.r) && close((c >> 8) & 0xFF, e.g) && close((c >> 16) & 0xFF, e.b);
}

// Masks off the top byte so that only the three colour channels decide.
bool IsBlack(TBitmap* Frame) {
    const TColor c = Frame->GetCanvas()->GetPixels(Frame->GetWidth() / 2, Frame->GetHeight() / 2);
    return (c & 0xFFFFFF) == 0;
}

// ---- stand-in libraries ------------------------------------------------------------------------

struct TStandIn {
    bool answers = true;   // false: the library never says a word
    // Counts StandInInit calls. The tests use it to see whether a grab run was started at all.
    int inits = 0;
    int frameRequests = 0;
    // The handle passed to StandInInit; every reply is posted to it.
    HWND window = nullptr;
    int progressMax = -1;      // the progress window's maximum at the last frame request
    bool busySeen = false;     // the designer was busy at every frame request
    bool removeOnRequest = false;  // a click on Remove while the frame is awaited
};
// RegisterStandIn resets it, so the counts start at zero at each registration.
TStandIn g_standIn;
// Answers every file-info and frame query with -1, so no media data ever comes from these
// functions.
extern "C" int StandInInfo(const char*, int, std::int32_t*) { return -1; }
extern "C" int StandInFrame(int, int, const char*, std::uint8_t**, std::int32_t*) { return -1; }
// Posts the init-done message only when answers is set; otherwise the designer waits until its
// grabber's TimeoutMs runs out.
extern "C" int StandInInit(void* window, int, const char*, const char*, const char*) {
    ++g_standIn.inits;
    g_standIn.window = static_cast<HWND>(window);
    if (g_standIn.answers) PostMessageA(g_standIn.window, WM_MEDIA_INIT_DONE, 1, 0);
    return 0;
}
// Every frame request is answered, none with a frame.
extern "C" int StandInNext(int) {
    // Stays true only while every request so far found b_Busy set. The first request sets it, and
    // each later one can only clear it.
    g_standIn.busySeen = (g_standIn.frameRequests == 0 || g_standIn.busySeen) && SetupMenuWindow->b_Busy;
    ++g_standIn.frameRequests;
    g_standIn.progressMax = ProgressWindow != nullptr ? ProgressWindow->GetMax() : -1;
    // Tries to remove the selected clip while its frame is still awaited, as a user click would.
    if (g_standIn.removeOnRequest) SetupMenuWindow->Views().RemoveSelectedClip();
    // Posts a frame-ready message that carries no frame, so the button gets no picture from the
    // library.
    if (g_standIn.answers) PostMessageA(g_standIn.window, WM_MEDIA_FRAME_READY, 0, 0);
    return 0;
}
extern "C" int StandInUnInit() {
    if (g_standIn.answers) PostMessageA(g_standIn.window, WM_MEDIA_UNINIT_DONE, 0, 0);
    return 0;
}

// An abbreviated function template (C++20) that casts any function pointer to FARPROC for the
// module table.
FARPROC Proc(auto* function) { return reinterpret_cast<FARPROC>(function); }

// Clears every counter and flag before installing the five entry points under MediaLibraryName.
// From then on the designer's media calls reach these functions instead of the real library.
void RegisterStandIn(bool Answers) {
    g_standIn = TStandIn{};
    g_standIn.answers = Answers;
    Win32_RegisterModule(MediaLibraryName, {{"X_GetFileinfo_GetPic", Proc(&StandInInfo)},
                                            {"X_Get_Frame", Proc(&StandInFrame)},
                                            {"X_GetFrame_Init", Proc(&StandInInit)},
                                            {"X_Set_NextFrame_Time", Proc(&StandInNext)},
                                            {"X_GetFrame_UnInit", Proc(&StandInUnInit)}});
}

// ---- the designer --------------------------------------------------------------------------------

class DesignerChaptersTest : public ::testing::Test {
protected:
    testing_vcl::TScriptedInteraction ask;
    // Held in a unique_ptr so TearDown can end the scripted interaction after the window is
    // deleted.
    std::unique_ptr<testing_vcl::TInstallInteraction> installed;
    TSetupMenuWindow* window = nullptr;
    // Captured when the fixture is constructed, before SetUp repoints ExePath, so TearDown can
    // restore the global.
    String savedExePath = ExePath;

    void SetUp() override {
        ASSERT_TRUE(Clips().made);
        ExePath = DistDir().string() + "/";
        i_CreateMenuSafeDistance = 10;
        s_BackgroundSrcFile.clear();
        s_BackgroundMusicFile.clear();
        installed = std::make_unique<testing_vcl::TInstallInteraction>(ask);
        window = new TSetupMenuWindow(nullptr);
        SetupMenuWindow = window;
        // A short wait pause and a five-second timeout keep grab runs quick, while still allowing
        // real frames to arrive.
        window->Grabber()->WaitPauseMs = 5;
        window->Grabber()->TimeoutMs = 5000;
        // ConfirmChapterDialog's modal action writes its times through this global, so it must
        // exist before any dialog is shown.
        SetupChapterWindow = new TSetupChapterWindow(nullptr);
    }
    void TearDown() override {
        delete window;
        delete SetupChapterWindow;
        SetupChapterWindow = nullptr;
        Pubfunction::ClearTitleMenuLabel();
        Pubfunction::ClearClipInfo();
        // Unregisters any module a test installed, so the next test reaches the real library
        // again.
        Win32_UnregisterModule(MediaLibraryName);
        installed.reset();
        ExePath = savedExePath;
        Pubfunction::FreeSharedBitmaps();
    }

    // The colour clip trimmed to Start..End, on the strip.
    TClipInfo* AddClip(int Start, int End, const String& File = Clips()["colours.mpg"]) {
        // The clip's picture is a plain grey bitmap, so only a frame grabbed from the file can
        // show a segment colour.
        auto* clip = new TClipInfo();
        clip->SetFileName(File);
        clip->SetMediaInfo(600, 25.0f, 5000.0f, 160, 120, 2, 48000, 0, 192.0f, 0);
        std::unique_ptr<TBitmap> frame(testing_vcl::SolidBitmap(160, 120, clGray));
        clip->SetPicture(frame.get());
        clip->SetTrim(Start, End);
        ClipInfo.push_back(clip);
        // Makes the clip's tile on the strip and lays the strip out, as the intake does for a new
        // clip.
        window->CreateClipItem(clip);
        window->ArrangeClipItems();
        return clip;
    }
    void ShowAndRebuild() {
        // Shows the form and fires the menu timer by hand; the tests read this as the rebuild that
        // makes title buttons and chapter menus.
        window->FormShow(window);
        window->Timer_CreateMenuTimer(window);
    }
    // Returns an empty list when the clip has no chapter menu, so a comparison also covers a
    // missing menu.
    std::vector<int> TimesOf(TClipInfo* Clip) const {
        std::vector<int> times;
        if (Clip->ChapterMenu != nullptr)
            for (TSubButtonImage* b : Clip->ChapterMenu->Buttons) times.push_back(b->i_ChapterTime);
        return times;
    }
    // The chapter dialog answered OK with Times (or with what it proposes when empty).
    void ConfirmChapterDialog(TClipInfo* Clip, std::vector<int> Times) {
        // Selects the clip's tile only if it is not already selected. The queued action runs when
        // the chapter dialog is shown modally, and with an empty Times it leaves the dialog's own
        // list.
        if (window->SelectedClipItem != Clip->MenuTile) window->Views().SelectClipItem(Clip->MenuTile);
        ask.ModalActions.push_back([Times](TCustomForm* form) {
            if (!Times.empty()) SetupChapterWindow->SetChapterList(Times.data(), static_cast<int>(Times.size()));
            form->SetModalResult(mrOk);
        });
        window->Chapters().DisplaySubMenu();
    }
    // A chapter menu dressed by the user: a label and music of its own.
    void Dress(TClipInfo* Clip) {
        // Switches the preview to the clip's chapter menu, so the label is added to that menu
        // rather than the title menu.
        window->Views().SelectClipItem(Clip->MenuTile);
        window->Views().HideTitleMenu();
        window->Views().ShowChapterMenu(Clip->ChapterMenu);
        window->Backgrounds().AddTextLabel(40, 200);
        Clip->ChapterMenu->s_BackgroundMusicFile = "/music/theme.mp3";
        // Entry 4 differs from entry 1, the one new menus take, so a kept background can be told
        // from a fresh one.
        Clip->ChapterMenu->s_BackgroundSrcFile = window->BackgroundList[4]->FileName;
    }
};

TEST(ChapterTimes, CountsAndEvenSplits) {
    struct Case { int wish, start, end; std::vector<int> times; };
    // For example, wish 4 over 100..500 splits the 400 seconds into steps of 100, giving 100, 200,
    // 300, 400. Wish 3 over 0..10 steps by 10 / 3 = 3. The last case's span is 147483647, and half
    // of it, 73741823, added to the start gives 2073741823 without passing INT_MAX.
    const Case cases[] = {
        {0, 0, 600, {0, 300}},             // no wish: two chapters
        {-3, 0, 600, {0, 300}},
        {4, 100, 500, {100, 200, 300, 400}},
        {3, 0, 10, {0, 3, 6}},
        {0, 120, 124, {120}},              // under 5 seconds: one chapter, also when asked for more
        {6, 120, 124, {120}},
        {2, 2000000000, 2147483647, {2000000000, 2073741823}},  // no wrap on long spans
    };
    for (const Case& c : cases) {
        const int n = MenuLayout::ChapterCount(c.wish, c.start, c.end);
        EXPECT_EQ(MenuLayout::AutomaticChapterTimes(c.start, c.end, n), c.times) << c.wish << " " << c.start << ".." << c.end;
    }
    // Second 0 maps to 1 and any other second stays as it is.
    EXPECT_EQ(MenuLayout::GrabRunStart(0), 1);
    EXPECT_EQ(MenuLayout::GrabRunStart(120), 120);
}

TEST_F(DesignerChaptersTest, TheRebuildGrabsEachChapterAtItsTime) {
    // Two clips: the whole 600 seconds splits into 0 and 300, and the 4-second range keeps the
    // single chapter at 120.
    TClipInfo* whole = AddClip(0, 600);
    TClipInfo* shortRange = AddClip(120, 124);
    ShowAndRebuild();
    EXPECT_FALSE(window->b_Busy);
    ASSERT_EQ(TimesOf(whole), (std::vector<int>{0, 300}));
    EXPECT_TRUE(ShowsSegmentOf(whole->ChapterMenu->Buttons[0]->FrameBitmap, 0)) << "second 0 is asked for as it is";
    EXPECT_TRUE(ShowsSegmentOf(whole->ChapterMenu->Buttons[1]->FrameBitmap, 300));
    EXPECT_EQ(whole->ChapterMenu->Buttons[0]->FrameBitmap->GetWidth(), whole->i_ThumbWidth);
    ASSERT_EQ(TimesOf(shortRange), (std::vector<int>{120}));
    EXPECT_TRUE(ShowsSegmentOf(shortRange->ChapterMenu->Buttons[0]->FrameBitmap, 120));
    // Laid out on the grid, new menus take the list's second background, the back button the
    // bottom of the safe frame.
    EXPECT_EQ(whole->ChapterMenu->Buttons[1]->GetLeft(), 140);
    EXPECT_EQ(whole->ChapterMenu->s_BackgroundSrcFile, window->BackgroundList[1]->FileName);
    EXPECT_EQ(whole->ChapterMenu->i_BackX, 10);
    // The back button sits one safe distance (10, set in SetUp) in from the left and above the
    // bottom edge.
    EXPECT_EQ(whole->ChapterMenu->i_BackY, 388 - window->TitleMenu.i_BackHeight - 10);
    EXPECT_FALSE(window->Grabber()->IsLoaded()) << "the run ends with the menu";

    // Shows the whole clip's chapter menu and renders it to a PNG for inspection.
    window->Views().SelectClipItem(whole->MenuTile);
    window->Views().HideTitleMenu();
    window->Views().ShowChapterMenu(whole->ChapterMenu);
    window->Show();
    testing_vcl::RunFor(50);
    testing_vcl::SaveRender(window, "designer", "menu_designer_chapters.png");
}

// Dresses the menu first, then confirms three new times. The test expects fresh frames at each
// time and the old background, but the label and music are dropped.
TEST_F(DesignerChaptersTest, TheChapterDialogMakesNewFramesAndKeepsOnlyTheBackground) {
    TClipInfo* clip = AddClip(0, 600);
    ShowAndRebuild();
    Dress(clip);
    TSubChapter* before = clip->ChapterMenu;
    const String background = before->s_BackgroundSrcFile;

    ConfirmChapterDialog(clip, {100, 250, 410});
    ASSERT_NE(clip->ChapterMenu, nullptr);
    ASSERT_EQ(TimesOf(clip), (std::vector<int>{100, 250, 410}));
    for (TSubButtonImage* b : clip->ChapterMenu->Buttons) EXPECT_TRUE(ShowsSegmentOf(b->FrameBitmap, b->i_ChapterTime)) << b->i_ChapterTime;
    EXPECT_EQ(clip->ChapterMenu->s_BackgroundSrcFile, background);
    EXPECT_TRUE(clip->ChapterMenu->Labels.empty());
    EXPECT_TRUE(clip->ChapterMenu->s_BackgroundMusicFile.empty());
    // After the dialog the preview is on the chapter view, with the new buttons parented to the
    // preview panel.
    EXPECT_TRUE(window->b_ChapterView);
    EXPECT_EQ(clip->ChapterMenu->Buttons[0]->GetParent(), window->Panel_MenuPreview);
    EXPECT_FALSE(window->b_Busy);
}

TEST_F(DesignerChaptersTest, AnUnchangedDialogGrabsNothing) {
    TClipInfo* clip = AddClip(0, 600);
    ShowAndRebuild();
    Dress(clip);
    TSubChapter* before = clip->ChapterMenu;
    TSubButtonImage* first = before->Buttons[0];
    RegisterStandIn(true);   // counts every request from here on
    // The dialog's own proposal matches the current times, so no grab run starts (no init), and
    // the same menu, buttons, label and music remain.
    ConfirmChapterDialog(clip, {});
    EXPECT_EQ(g_standIn.inits, 0);
    EXPECT_EQ(clip->ChapterMenu, before);
    EXPECT_EQ(clip->ChapterMenu->Buttons[0], first);
    EXPECT_EQ(clip->ChapterMenu->Labels.size(), 1u);
    EXPECT_EQ(clip->ChapterMenu->s_BackgroundMusicFile, "/music/theme.mp3");
}

// Whatever fails, the clip keeps the menu it had, with its labels and music.
TEST_F(DesignerChaptersTest, AFailedMenuKeepsTheOldOne) {
    // Two ways a regrab can fail: the file path points at a name never made, or the library never
    // answers init.
    struct Case { const char* what; bool missingFile; bool registerStandIn; };
    const Case cases[] = {
        {"the clip file is gone", true, false},
        {"the library stays silent", false, true},
    };
    for (const Case& c : cases) {
        TClipInfo* clip = AddClip(0, 600);
        ShowAndRebuild();
        Dress(clip);
        TSubChapter* before = clip->ChapterMenu;
        ASSERT_NE(before, nullptr) << c.what;
        if (c.missingFile) clip->s_FileName = Clips()["gone.mpg"];
        if (c.registerStandIn) RegisterStandIn(false);
        // Shortened so the silent case gives up after 300 ms instead of five seconds.
        window->Grabber()->TimeoutMs = 300;
        ConfirmChapterDialog(clip, {50, 150});
        EXPECT_EQ(clip->ChapterMenu, before) << c.what;
        EXPECT_EQ(TimesOf(clip), (std::vector<int>{0, 300})) << c.what;
        EXPECT_EQ(clip->ChapterMenu->Labels.size(), 1u) << c.what;
        EXPECT_EQ(clip->ChapterMenu->s_BackgroundMusicFile, "/music/theme.mp3") << c.what;
        EXPECT_FALSE(window->b_Busy) << c.what;
        // The silent library was asked to start once, and the menu still kept its times 0 and 300.
        if (c.registerStandIn) EXPECT_EQ(g_standIn.inits, 1) << c.what;
        // Undoes each case's changes and clears the clips, so the next case starts from an empty
        // strip on the title menu.
        Win32_UnregisterModule(MediaLibraryName);
        window->Grabber()->TimeoutMs = 5000;
        window->Views().SelectClipItem(nullptr);
        window->Views().ShowTitleMenu();
        Pubfunction::ClearClipInfo();
    }
}

TEST_F(DesignerChaptersTest, ASilentLibraryHoldsUpOneClipOfARebuildNotAll) {
    // Three clips and a library that never answers init: the rebuild still gives every clip a
    // title button. The test expects a single init attempt and no chapter menu for any clip.
    for (int i = 0; i < 3; ++i) AddClip(0, 600);
    RegisterStandIn(false);
    window->Grabber()->TimeoutMs = 300;
    ShowAndRebuild();
    EXPECT_EQ(g_standIn.inits, 1);
    for (TClipInfo* clip : ClipInfo) {
        EXPECT_NE(clip->TitleButton, nullptr);
        EXPECT_EQ(clip->ChapterMenu, nullptr);
    }
    EXPECT_FALSE(window->b_Busy);
    // The next showing tries again.
    ShowAndRebuild();
    // The second rebuild makes a new attempt, so the count rises to 2.
    EXPECT_EQ(g_standIn.inits, 2);
}

TEST_F(DesignerChaptersTest, FramesThatNeverComeGiveBlackButtonsOnePerTime) {
    AddClip(0, 600);
    TClipInfo* clip = ClipInfo[0];
    ShowAndRebuild();
    RegisterStandIn(true);
    // Every frame request also tries to remove the clip; the test expects the removal to be
    // refused while grabbing.
    g_standIn.removeOnRequest = true;
    ConfirmChapterDialog(clip, {10, 20, 30, 40});
    ASSERT_EQ(ClipInfo.size(), 1u) << "no clip goes while its frames are grabbed";
    ASSERT_EQ(TimesOf(clip), (std::vector<int>{10, 20, 30, 40}));
    // One request for each of the four times, even though no frame ever arrives.
    EXPECT_EQ(g_standIn.frameRequests, 4);
    EXPECT_TRUE(g_standIn.busySeen);
    // The progress window's maximum equals the number of times, and the window is closed again
    // once the run ends.
    EXPECT_EQ(g_standIn.progressMax, 4) << "the dialog's times run under a progress window";
    EXPECT_EQ(ProgressWindow, nullptr);
    // Each time still gets a button, black because its frame never came.
    for (TSubButtonImage* b : clip->ChapterMenu->Buttons) EXPECT_TRUE(IsBlack(b->FrameBitmap));
}

TEST_F(DesignerChaptersTest, DeleteInBothViews) {
    TClipInfo* clip = AddClip(0, 600);
    ShowAndRebuild();
    ConfirmChapterDialog(clip, {0, 200, 400});
    ASSERT_EQ(TimesOf(clip), (std::vector<int>{0, 200, 400}));
    ASSERT_TRUE(window->b_ChapterView);
    TSubChapter* menu = clip->ChapterMenu;
    const int thirdLeft = menu->Buttons[2]->GetLeft();

    // Deleting the first chapter is refused with a message box, which the queued mrOk answers, and
    // the three times remain.
    window->SelectedChapterButton = menu->Buttons[0];
    ask.MessageAnswers.push_back(mrOk);
    window->Chapters().DeleteChapter();
    ASSERT_EQ(ask.Of(TQuestionKind::MessageBox).size(), 1u);
    EXPECT_EQ(ask.Of(TQuestionKind::MessageBox)[0].Text, "Can not delete chapter 1");
    EXPECT_EQ(TimesOf(clip).size(), 3u);

    // Deleting the middle chapter clears the selection. The former third button keeps its place,
    // so the layout is not closed up.
    window->SelectedChapterButton = menu->Buttons[1];
    window->Chapters().DeleteChapter();
    EXPECT_EQ(TimesOf(clip), (std::vector<int>{0, 400}));
    EXPECT_EQ(window->SelectedChapterButton, nullptr);
    EXPECT_EQ(menu->Buttons[1]->GetLeft(), thirdLeft) << "the gap stays";

    // In the title view, DeleteChapter takes away both the clip's title button and its chapter
    // menu.
    window->Views().ShowTitleMenu();
    window->Chapters().DeleteChapter();
    EXPECT_EQ(clip->TitleButton, nullptr);
    EXPECT_EQ(clip->ChapterMenu, nullptr);
    // The next rebuild puts both back.
    ShowAndRebuild();
    EXPECT_NE(clip->TitleButton, nullptr);
    // The rebuild makes them again, with the two automatic chapters.
    EXPECT_EQ(TimesOf(clip), (std::vector<int>{0, 300}));
}

// A clip deleted by any path takes the designer's selections and back cells with it: nothing
// the designer holds points into the freed clip.
TEST_F(DesignerChaptersTest, ADeletedClipLeavesNoSelectionBehind) {
    TClipInfo* keep = AddClip(0, 600);
    TClipInfo* gone = AddClip(0, 600);
    ShowAndRebuild();
    ConfirmChapterDialog(gone, {0, 200});
    ASSERT_TRUE(window->b_ChapterView);
    window->Views().SelectClipItem(gone->MenuTile);
    window->SelectedChapterButton = gone->ChapterMenu->Buttons[1];
    // While the clip's chapter menu is selected, the back-position cells point into that menu.
    ASSERT_EQ(window->BackXCell(), &gone->ChapterMenu->i_BackX);
    ASSERT_EQ(window->SelectedTitleButton, gone->TitleButton);
    // After the removal, the selections are cleared and the cells point back to the title menu's
    // own fields.
    RemoveClipFromList(ClipInfo, gone, true);
    EXPECT_EQ(window->SelectedClipItem, nullptr);
    EXPECT_EQ(window->SelectedTitleButton, nullptr);
    EXPECT_EQ(window->SelectedChapterButton, nullptr);
    EXPECT_EQ(window->BackXCell(), &window->TitleMenu.i_TitleBackX) << "the title menu's cells, not a freed menu's";
    EXPECT_EQ(window->BackYCell(), &window->TitleMenu.i_TitleBackY);
    // A rebuild after the removal still works for the remaining clip.
    ShowAndRebuild();
    EXPECT_NE(keep->TitleButton, nullptr) << "the designer goes on with the clip that is left";
}

TEST_F(DesignerChaptersTest, ADoubleClickOnAButtonOpensTheFrameChooserUnlessBusy) {
    TClipInfo* clip = AddClip(0, 600);
    ShowAndRebuild();
    SetupImageWindow = new TSetupImageWindow(nullptr);
    window->Views().SelectClipItem(clip->MenuTile);
    TControl* title = clip->TitleButton;
    TControl* chapter = clip->ChapterMenu->Buttons[1];
    window->SelectedChapterButton = clip->ChapterMenu->Buttons[1];
    // While busy, a double-click on either button opens no dialog. Once not busy, each opens the
    // frame chooser modally.
    window->b_Busy = true;
    for (TControl* b : {title, chapter}) b->OnDblClick(b);
    EXPECT_TRUE(ask.Of(TQuestionKind::ShowModal).empty());
    window->b_Busy = false;
    for (TControl* b : {title, chapter}) b->OnDblClick(b);
    const auto shown = ask.Of(TQuestionKind::ShowModal);
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& q : shown) EXPECT_EQ(q.Form, SetupImageWindow);
    delete SetupImageWindow;
    SetupImageWindow = nullptr;
}

TEST_F(DesignerChaptersTest, AddingAClipToTheTitleMenuGivesItAChapterMenu) {
    TClipInfo* clip = AddClip(0, 600);
    ShowAndRebuild();
    window->Views().SelectClipItem(clip->MenuTile);
    // Removing the title button also leaves the clip without a chapter menu, as the assertion
    // shows.
    window->Views().RemoveTitleButton(clip);
    ASSERT_EQ(clip->ChapterMenu, nullptr);
    // The clip popup's Add puts the title button back and builds a chapter menu with the two
    // automatic times.
    window->PopupItemClick(TSetupMenuWindow::pkClip, "Add");
    EXPECT_NE(clip->TitleButton, nullptr);
    EXPECT_EQ(TimesOf(clip), (std::vector<int>{0, 300}));
    EXPECT_FALSE(window->b_Busy);
}

}  // namespace
