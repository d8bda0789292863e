/*
 * Exercises the menu designer window against the global project state it shares with the rest of
 * the program: the clip list, the chosen background and music files, the disc sizes and the safe
 * distance. Each fixture test points the program folder at the dist tree, builds a fresh window,
 * adds solid-coloured clips and calls FormShow then the rebuild timer, in that order, since the
 * rebuild only happens on the timer. The tests then check title button placement, the back button,
 * aspect switches, the disc bar, labels, popups and hand-over to the production windows by their
 * pixel numbers. Some tests save renders for a person to inspect. The scripted subclass answers
 * file pickers and message boxes in place of a person.
 */
#include "menu/SetupMenu_Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/CustomClass.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "menu/SetupMenu_WindowBackgrounds.h"
#include "menu/SetupMenu_WindowPlacement.h"
#include "menu/SetupMenu_WindowViews.h"
#include "platform/vcl/PngWriter.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Burn_Window.h"
#include "productionwindows/Convert_Window.h"
#include "production/MenuPictures.h"
#include "tests/support/Fifo.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

using testing_vcl::SolidBitmap;

namespace {

// TEST_PEER_DIR comes from the build; the designer reads its backgrounds from the dist folder two
// levels above it.
std::filesystem::path DistDir() { return std::filesystem::path(TEST_PEER_DIR) / ".." / ".." / "dist"; }

// A clip with a picture in one colour, 60 seconds long, trimmed to Trim seconds.
TClipInfo* NewClip(TColor Colour, int Trim = 60) {
    // The clip is returned as a raw pointer and is handed to the global ClipInfo by its callers.
    auto* clip = new TClipInfo();
    clip->SetFileName("/v/clip.mpg");
    clip->SetMediaInfo(60, 25.0f, 5000.0f, 720, 576, 2, 48000, 0, 192.0f, 0);
    // A solid colour means every pixel of the picture is the same, which the twelve-clip test
    // relies on when it compares the button's middle with pixel (10,10).
    std::unique_ptr<TBitmap> frame(SolidBitmap(720, 576, Colour));
    clip->SetPicture(frame.get());
    clip->SetTrim(0, Trim);
    return clip;
}

// Fixture whose SetUp sets every global the window reads before constructing it, and whose
// TearDown puts them back, so no test sees another's state.
class SetupMenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ExePath is global and is restored in TearDown.
        m_savedExePath = ExePath;
        ExePath = DistDir().string() + "/";
        // Safe distance 10 is what most expected coordinates below are built on, such as 388 -
        // height - 10 for the lowest allowed top.
        i_CreateMenuSafeDistance = 10;
        i_DVD5Size = 4480000;
        i_DVD9Size = 8000000;
        i_DiscSizePerMin = 60000;
        // Both files are cleared so the window's constructor picks the first list background
        // afresh.
        s_BackgroundSrcFile.clear();
        s_BackgroundMusicFile.clear();
        window = new TSetupMenuWindow(nullptr);
        // The global is pointed at this instance so code that reaches the designer through
        // SetupMenuWindow finds the one under test.
        SetupMenuWindow = window;
    }
    void TearDown() override {
        // The window is deleted before the clip list and labels are cleared, while the clips its
        // items point to still exist.
        delete window;
        Pubfunction::ClearTitleMenuLabel();
        Pubfunction::ClearClipInfo();
        ExePath = m_savedExePath;
        Pubfunction::FreeSharedBitmaps();
    }
    // Adds Count clips, each with a strip item, then lays the strip out once at the end.
    void AddClips(int Count) {
        for (int i = 0; i < Count; ++i) {
            // Each clip's colour is stepped by a fixed amount, so neighbouring clips get different
            // colours.
            ClipInfo.push_back(NewClip(static_cast<TColor>(0x203040 + i * 0x0A1408)));
            window->CreateClipItem(ClipInfo.back());
        }
        window->ArrangeClipItems();
    }
    void ShowAndRebuild() {
        // FormShow alone leaves the rebuild pending; running the timer by hand completes it
        // without waiting.
        window->FormShow(window);
        window->Timer_CreateMenuTimer(window);
    }
    void Render(const std::string& Name) {
        window->Show();
        // Lets the shown window process its events briefly before the render is saved.
        testing_vcl::RunFor(50);
        EXPECT_GT(std::filesystem::file_size(testing_vcl::SaveRender(window, "designer", Name)), 0u);
    }
    int TitleButtons() const {
        int n = 0;
        // Adds one for each clip whose title button exists; a clip without one adds nothing.
        for (TClipInfo* c : ClipInfo) n += c->TitleButton != nullptr;
        return n;
    }
    // Checks the control lies inside the preview shrunk by the safe distance on all four sides,
    // e.g. with d = 10 and width 518 its right edge must be at most 508.
    void ExpectInsideSafeFrame(TControl* C) const {
        const int d = i_CreateMenuSafeDistance;
        EXPECT_GE(C->GetLeft(), d);
        EXPECT_GE(C->GetTop(), d);
        EXPECT_LE(C->GetLeft() + C->GetWidth(), MenuLayout::PreviewWidth - d);
        EXPECT_LE(C->GetTop() + C->GetHeight(), window->PreviewHeight() - d);
    }

    TSetupMenuWindow* window = nullptr;
    String m_savedExePath;
};

TEST(SetupMenuRules, BackgroundListReadsOnlyTheKeysPresent) {
    testing_vcl::TTempFolder dir;
    const std::string ini = dir.Path() + "/Background.ini";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read; Count is far larger than the two images present.
    std::ofstream(ini) << "[Background]\nCount=2000000000\nImage0=a.bmp\nImage1=b.bmp\n";
    EXPECT_EQ(ReadBackgroundNames(ini), (std::vector<String>{"a.bmp", "b.bmp"}));
    // A missing file gives an empty list rather than an error.
    EXPECT_TRUE(ReadBackgroundNames(dir.Path() + "/missing.ini").empty());
    // The default open mode truncates, so this replaces the file; now Count limits the list to one
    // name though two are present.
    std::ofstream(ini) << "[Background]\nCount=1\nImage0=a.bmp\nImage1=b.bmp\n";
    EXPECT_EQ(ReadBackgroundNames(ini), (std::vector<String>{"a.bmp"}));
}

TEST_F(SetupMenuWindowTest, StartsWithTheFirstListBackgroundAndTheBackButtonBelowThePreview) {
    ASSERT_GE(window->BackgroundList.size(), 6u);
    EXPECT_EQ(s_BackgroundSrcFile, window->BackgroundList.front()->FileName);
    // Background tiles step 97 pixels down from 12, so the sixth (index 5) sits at 5 × 97 + 12 =
    // 497.
    EXPECT_EQ(window->BackgroundList[5]->GetTop(), 5 * 97 + 12);
    EXPECT_GT(window->TitleMenu.i_BackWidth, 0);
    // Placed into the safe frame at once.
    EXPECT_EQ(window->TitleMenu.i_TitleBackY, 388 - window->TitleMenu.i_BackHeight - 10);
    window->suiImageButton_MaterialBar->SetTop(338);
    window->Backgrounds().ScrollBackgroundList();
    // The scroll bar is moved by hand and the list panel is expected to follow to −194.
    EXPECT_EQ(window->suiImagePanel_MaterialMove->GetTop(), -194);
}

TEST_F(SetupMenuWindowTest, ThirteenClipsGiveTwelveTitleButtonsAndMovingTheLastFirstMovesThem) {
    // Thirteen clips exceed the twelve title buttons the menu holds, so the last clip gets none.
    AddClips(13);
    ShowAndRebuild();
    EXPECT_EQ(TitleButtons(), 12);
    EXPECT_EQ(ClipInfo[12]->TitleButton, nullptr);
    // The first two buttons sit at 20 and 140, 120 pixels apart.
    EXPECT_EQ(ClipInfo[0]->TitleButton->GetLeft(), 20);
    EXPECT_EQ(ClipInfo[1]->TitleButton->GetLeft(), 140);
    for (TClipInfo* c : ClipInfo)
        if (c->TitleButton != nullptr) ExpectInsideSafeFrame(c->TitleButton);
    TClipInfo* last = ClipInfo[12];
    // Rotates the last clip to the front; the next rebuild must follow the new order, giving the
    // button to it and taking it from the clip now at index 12.
    ClipInfo.erase(ClipInfo.end() - 1);
    ClipInfo.insert(ClipInfo.begin(), last);
    ShowAndRebuild();
    EXPECT_NE(ClipInfo[0]->TitleButton, nullptr);
    EXPECT_EQ(ClipInfo[12]->TitleButton, nullptr);
    EXPECT_EQ(TitleButtons(), 12);
    // b_Busy must be clear again once the rebuild has finished.
    EXPECT_FALSE(window->b_Busy);
}

TEST_F(SetupMenuWindowTest, ARemovedTitleButtonComesBackOnTheNextShow) {
    AddClips(2);
    ShowAndRebuild();
    // Removing sets the clip's TitleButton to null; the next show and rebuild creates it again.
    window->Views().RemoveTitleButton(ClipInfo[1]);
    EXPECT_EQ(ClipInfo[1]->TitleButton, nullptr);
    ShowAndRebuild();
    EXPECT_NE(ClipInfo[1]->TitleButton, nullptr);
}

TEST_F(SetupMenuWindowTest, LeftAndRightSwapAcrossTheTwelfthAndTheNextShowFollowsTheOrder) {
    AddClips(13);
    ShowAndRebuild();
    TClipInfo* twelfth = ClipInfo[11];
    TClipInfo* thirteenth = ClipInfo[12];
    window->Views().SelectClipItem(twelfth->MenuTile);
    // Moving the twelfth clip right swaps it with the thirteenth, pushing a clip that has a button
    // past index 11.
    window->Views().MoveSelectedClip(1);  // a clip with a title button goes past index 11
    EXPECT_EQ(ClipInfo[12], twelfth);
    EXPECT_EQ(ClipInfo[11], thirteenth);
    // Strip tiles are 102 pixels apart, so index 12 sits at 1224.
    EXPECT_EQ(twelfth->MenuTile->GetLeft(), 12 * 102);
    ShowAndRebuild();
    // After the rebuild only the first twelve clips in the new order have buttons.
    EXPECT_EQ(twelfth->TitleButton, nullptr);
    EXPECT_NE(thirteenth->TitleButton, nullptr);
    EXPECT_EQ(TitleButtons(), 12);
    EXPECT_EQ(window->SelectedClipItem, twelfth->MenuTile) << "the selection stays on the moved clip";
    // The selected clip lost its title button, so no title button stays selected.
    EXPECT_EQ(window->SelectedTitleButton, nullptr);
    window->Views().MoveSelectedClip(-1);
    // Two moves left bring the clip from index 12 to 10, and its tile to 1020.
    window->Views().MoveSelectedClip(-1);
    EXPECT_EQ(ClipInfo[10], twelfth);
    EXPECT_EQ(twelfth->MenuTile->GetLeft(), 10 * 102);
}

TEST_F(SetupMenuWindowTest, SelectingAClipSelectsItsTitleButtonOnce) {
    AddClips(2);
    ShowAndRebuild();
    // Selecting the title button also selects its clip's strip tile, and both are marked selected.
    window->Views().SelectTitleButton(ClipInfo[1]->TitleButton);
    EXPECT_EQ(window->SelectedClipItem, ClipInfo[1]->MenuTile);
    EXPECT_EQ(window->SelectedTitleButton, ClipInfo[1]->TitleButton);
    EXPECT_TRUE(ClipInfo[1]->TitleButton->b_Selected);
    EXPECT_TRUE(ClipInfo[1]->MenuTile->b_Selected);
}

TEST_F(SetupMenuWindowTest, BackButtonDoesNotDriftOverRepeatedAspectCalls) {
    AddClips(1);
    ShowAndRebuild();
    // A hand-set back button top must survive repeated calls for the aspect already in force.
    window->TitleMenu.i_TitleBackY = 100;
    window->SetAspect4x3();
    window->SetAspect4x3();
    EXPECT_EQ(window->TitleMenu.i_TitleBackY, 100);
    window->SetAspect16x9();
    // The first switch to 16:9 moves the back button to the safe distance, 10; a second switch
    // must leave it there.
    EXPECT_EQ(window->TitleMenu.i_TitleBackY, 10);
    window->SetAspect16x9();
    EXPECT_EQ(window->TitleMenu.i_TitleBackY, 10);
    // In 16:9 the preview is 292 high, 96 less than 388, and its top moves from 92 to 140, down by
    // half that difference, 48.
    EXPECT_EQ(window->Panel_MenuPreview->GetHeight(), 292);
    EXPECT_EQ(window->Panel_MenuPreview->GetTop(), 140);
    window->SetAspect4x3();
    EXPECT_EQ(window->Panel_MenuPreview->GetTop(), 92);
}

// On a wide menu the ninth clip's button takes the back button's corner: the back button goes
// where it covers no button, unless the person dragged it somewhere, which stays.
TEST_F(SetupMenuWindowTest, TheBackButtonLeavesTheNinthButtonUnlessDraggedThere) {
    window->SetAspect16x9();
    AddClips(9);
    ShowAndRebuild();
    ASSERT_EQ(TitleButtons(), 9);
    // The back button's box as laid out by the rebuild, read from the menu state rather than the
    // control.
    const MenuLayout::TBounds back{window->TitleMenu.i_TitleBackX, window->TitleMenu.i_TitleBackY,
                                   window->TitleMenu.i_BackWidth, window->TitleMenu.i_BackHeight};
    for (TClipInfo* c : ClipInfo) {
        const MenuLayout::TBounds b{c->TitleButton->GetLeft(), c->TitleButton->GetTop(), c->TitleButton->GetWidth(),
                                    c->TitleButton->GetHeight()};
        EXPECT_FALSE(MenuLayout::Overlaps(back, b));
    }
    // Showing the title menu must put the back image exactly where the layout placed it.
    window->Views().ShowTitleMenu();
    EXPECT_EQ(window->BackImage->GetLeft(), back.Left);
    EXPECT_EQ(window->BackImage->GetTop(), back.Top);
    ExpectInsideSafeFrame(window->BackImage);

    // Dragged onto the ninth button's place, it stays there through the next layout.
    window->Placement().StartDragFrom(window->BackImage, MenuLayout::ZoneMove);
    // Drags by the offset that takes the back button from its laid-out place to (30, 200), over
    // where the ninth button had been.
    window->Placement().DragBy(window->BackImage, 30 - back.Left, 200 - back.Top);
    ASSERT_EQ(window->TitleMenu.i_TitleBackX, 30);
    ASSERT_EQ(window->TitleMenu.i_TitleBackY, 200);
    // Removing a button makes the next show lay out again; the dragged back button must keep its
    // place through it.
    window->Views().RemoveTitleButton(ClipInfo[3]);
    ShowAndRebuild();
    EXPECT_EQ(TitleButtons(), 9);
    EXPECT_EQ(window->TitleMenu.i_TitleBackX, 30);
    EXPECT_EQ(window->TitleMenu.i_TitleBackY, 200);
}

TEST_F(SetupMenuWindowTest, SixteenByNineMovesAButtonAtTop300To204) {
    AddClips(1);
    ShowAndRebuild();
    ClipInfo[0]->TitleButton->SetTop(300);
    window->SetAspect16x9();
    // The expected 204 is 300 minus the 96 rows the preview loses going from 388 to 292.
    EXPECT_EQ(ClipInfo[0]->TitleButton->GetTop(), 204);
}

TEST_F(SetupMenuWindowTest, BodyDragStopsAtTheSafeFrame) {
    AddClips(1);
    ShowAndRebuild();
    TButtonImage* b = ClipInfo[0]->TitleButton;
    window->Placement().StartDragFrom(b, MenuLayout::ZoneMove);
    // A drag far past the preview is stopped at the far corner of the safe frame: 518 − width − 10
    // across and 388 − height − 10 down.
    window->Placement().DragBy(b, 2000, 2000);
    EXPECT_EQ(b->GetLeft(), 518 - b->GetWidth() - 10);
    EXPECT_EQ(b->GetTop(), 388 - b->GetHeight() - 10);
}

TEST_F(SetupMenuWindowTest, DiscBarSumsTrimmedLengthsAndEmptiesForNoCapacity) {
    // Two clips trimmed to 30 seconds each, one trimmed minute in all; no strip items are needed
    // for the bar.
    ClipInfo.push_back(NewClip(clRed, 30));
    ClipInfo.push_back(NewClip(clBlue, 30));
    window->SelectDVD5();
    // 60 trimmed seconds at 60000 KB a minute.
    EXPECT_EQ(window->Image_DiscSizeProgress->GetWidth(), static_cast<int>(60000.0 * 640 / 4480000));
    // A size far beyond the capacity fills the bar to its full 640, no wider.
    window->SetDiscSizeBar(Int64{1} << 40);
    EXPECT_EQ(window->Image_DiscSizeProgress->GetWidth(), 640);
    // With zero capacity there is no ratio to draw, and the bar is hidden instead.
    window->i_DVD5Capacity = 0;
    window->SetDiscSizeBar(1000);
    EXPECT_FALSE(window->Image_DiscSizeProgress->GetVisible());
}

TEST_F(SetupMenuWindowTest, LabelsBackgroundsAndMusicOfTheTitleMenu) {
    AddClips(2);
    ShowAndRebuild();
    // A label added at (0, 0) is pushed to the safe distance, 10, and gets the default caption,
    // font and size shown here.
    TLabel* label = window->Backgrounds().AddTextLabel(0, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetCaption(), "Double Click to Edit");
    EXPECT_EQ(label->GetFont()->GetSize(), 16);
    EXPECT_EQ(label->GetFont()->GetName(), "Tahoma");
    EXPECT_EQ(label->GetLeft(), 10);
    EXPECT_EQ(label->GetTop(), 10);
    EXPECT_EQ(TitleMenuLabel.size(), 1u);
    window->Backgrounds().SetMenuBackground(window->BackgroundList[2]->FileName);
    EXPECT_EQ(s_BackgroundSrcFile, window->BackgroundList[2]->FileName);
    // An unreadable path given to SetMenuBackground directly is still stored, unlike a picture
    // chosen with the add button.
    window->Backgrounds().SetMenuBackground("/no/such/picture.jpg");
    EXPECT_EQ(s_BackgroundSrcFile, "/no/such/picture.jpg");  // stored all the same
    // A music file that does not exist is not taken: the caption stays at no music and the add
    // button stays shown.
    window->Backgrounds().SetMenuMusic("/no/such/music.mp3");
    EXPECT_EQ(window->Label_BackgroundMusic->GetCaption(), "No Background Music");
    EXPECT_TRUE(window->suiImageButton_AddMusic->GetVisible());
    // Clearing in the title view empties the global title label list.
    window->Backgrounds().ClearShownLabels();
    EXPECT_TRUE(TitleMenuLabel.empty());
}

TEST_F(SetupMenuWindowTest, TitleViewShowsTheBackButtonOnlyWhileRootMenuIsTicked) {
    AddClips(1);
    ShowAndRebuild();
    EXPECT_TRUE(window->BackImage->GetVisible());
    // Unticking the root menu box hides the back image at once, without a rebuild.
    window->suiCheckBox_AddDVDMenu->SetChecked(false);
    EXPECT_FALSE(window->BackImage->GetVisible());
    // Next records the box: the title menu stays on while the root menu follows the tick.
    EXPECT_TRUE(window->Next());
    EXPECT_EQ(window->TitleMenu.b_TitleMenu, 1);
    EXPECT_EQ(window->TitleMenu.b_RootMenu, 0);
    window->suiCheckBox_AddDVDMenu->SetChecked(true);
    EXPECT_TRUE(window->Next());
    EXPECT_EQ(window->TitleMenu.b_RootMenu, 1);
}

TEST_F(SetupMenuWindowTest, NothingLeavesWhileTheRebuildIsPending) {
    AddClips(1);
    // Shown but not rebuilt yet: Next refuses and closing leaves the project untouched until the
    // timer has run.
    window->FormShow(window);
    EXPECT_FALSE(window->Next());
    window->CloseDiscardingProject();
    EXPECT_EQ(ClipInfo.size(), 1u);
    window->Timer_CreateMenuTimer(window);
    window->CloseDiscardingProject();
    // After the rebuild, closing discards the project and empties the clip list.
    EXPECT_TRUE(ClipInfo.empty());
}

TEST_F(SetupMenuWindowTest, BuilderFlowDisablesAspectAndDiscButtons) {
    // In the builder flow the aspect and disc buttons are fixed and clips come from the clip
    // button rather than from file adding.
    window->SetupForBuilder();
    EXPECT_FALSE(window->suiImageButton_4_3->GetEnabled());
    EXPECT_FALSE(window->suiImageButton_DVD5->GetEnabled());
    EXPECT_FALSE(window->suiImageButton_AddFile->GetVisible());
    EXPECT_TRUE(window->suiImageButton_Clip->GetVisible());
    // These globals are read by SetupForCompiler; they are set back to true at the end because
    // every test shares them.
    b_DVD5 = false;
    b_4_3 = false;
    window->SetupForCompiler();
    EXPECT_TRUE(window->suiImageButton_DVD9->GetVisible());
    // With b_4_3 false the compiler setup takes aspect 2, the value SetAspect16x9 gives the
    // production windows below.
    EXPECT_EQ(window->TitleMenu.i_Aspect, 2);
    EXPECT_FALSE(window->suiImageButton_Clip->GetVisible());
    b_DVD5 = true;
    b_4_3 = true;
}

TEST_F(SetupMenuWindowTest, RendersTheTitleMenuInBothAspects) {
    AddClips(2);
    window->SetupForBuilder();
    ShowAndRebuild();
    // Adds a label, changes the background and selects a clip so the render shows each of them.
    window->Backgrounds().AddTextLabel(200, 300);
    window->Backgrounds().SetMenuBackground(window->BackgroundList[1]->FileName);
    window->Views().SelectClipItem(ClipInfo[0]->MenuTile);
    Render("menu_designer_title_4x3.png");
    // After switching to 16:9 every button, label and the back image must still fit the shorter
    // preview's safe frame.
    window->SetAspect16x9();
    for (TClipInfo* c : ClipInfo) ExpectInsideSafeFrame(c->TitleButton);
    for (TLabel* l : TitleMenuLabel) ExpectInsideSafeFrame(l);
    ExpectInsideSafeFrame(window->BackImage);
    Render("menu_designer_title_16x9.png");
}

// No title button over another or under the back button, and all inside the safe frame.
void ExpectApartInsideTheSafeFrame(const TSetupMenuWindow* Window, const std::string& What) {
    std::vector<MenuLayout::TBounds> boxes;
    for (const TClipInfo* c : ClipInfo)
        if (c->TitleButton != nullptr)
            boxes.push_back({c->TitleButton->GetLeft(), c->TitleButton->GetTop(), c->TitleButton->GetWidth(),
                             c->TitleButton->GetHeight()});
    // LayoutFits is given every present button's box together with the back button's size, the
    // preview height and the safe distance.
    EXPECT_TRUE(MenuLayout::LayoutFits(boxes, Window->TitleMenu.i_BackWidth, Window->TitleMenu.i_BackHeight,
                                       Window->PreviewHeight(), i_CreateMenuSafeDistance))
        << What;
    // Checks separately that the back button as actually placed covers none of the buttons.
    const MenuLayout::TBounds back{Window->TitleMenu.i_TitleBackX, Window->TitleMenu.i_TitleBackY,
                                   Window->TitleMenu.i_BackWidth, Window->TitleMenu.i_BackHeight};
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_FALSE(MenuLayout::Overlaps(back, boxes[i])) << What << ": button " << i + 1;
}

// Twelve clips on a wide menu at safe distances from the usual to the widest: the buttons lie
// apart, the back button beside them; each picture fills its button, whatever its size. The
// widest is rendered for a person to look at.
TEST_F(SetupMenuWindowTest, TwelveClipsOnAWideMenuAtEverySafeDistance) {
    window->SetAspect16x9();
    AddClips(12);
    // Safe distances from the usual 10 up to 50, each of which shrinks the room for twelve
    // buttons.
    for (int d : {10, 11, 28, 50}) {
        i_CreateMenuSafeDistance = d;
        // Removing the last button before each rebuild makes the next show create it again under
        // the new distance.
        window->Views().RemoveTitleButton(ClipInfo[11]);
        ShowAndRebuild();
        ASSERT_EQ(TitleButtons(), 12);
        ExpectApartInsideTheSafeFrame(window, "d " + std::to_string(d));
        for (TClipInfo* c : ClipInfo) ExpectInsideSafeFrame(c->TitleButton);
        window->Views().ShowTitleMenu();
        ExpectInsideSafeFrame(window->BackImage);
        // The picture is drawn anew into a smaller button: its middle shows the clip's colour.
        TButtonImage* last = ClipInfo[11]->TitleButton;
        // The button's picture is drawn again at its new size, so its middle pixel must still be
        // the clip's colour.
        const TColor middle = last->GetCanvas()->GetPixels(last->GetWidth() / 2, last->GetHeight() / 2);
        EXPECT_EQ(middle, ClipInfo[11]->Picture->GetCanvas()->GetPixels(10, 10)) << "d " << d;
        if (d == 10) Render("menu_designer_twelve_16x9.png");
    }
    Render("menu_designer_twelve_16x9_safe50.png");
}

// A wider safe distance set in the settings, applied as OK applies it: buttons it pushes onto
// each other are laid out anew; a layout that still fits keeps its places.
TEST_F(SetupMenuWindowTest, AWiderSafeDistanceLaysOutButtonsItPushedTogether) {
    window->SetAspect16x9();
    AddClips(12);
    ShowAndRebuild();
    // A distance of 12 still fits the current layout, so a 16:9 call must leave the sixth button
    // where it was.
    i_CreateMenuSafeDistance = 12;
    const int left = ClipInfo[5]->TitleButton->GetLeft(), top = ClipInfo[5]->TitleButton->GetTop();
    window->SetAspect16x9();
    EXPECT_EQ(ClipInfo[5]->TitleButton->GetLeft(), left) << "nothing moved: the layout stays";
    EXPECT_EQ(ClipInfo[5]->TitleButton->GetTop(), top);
    // At 40 the old places no longer fit, and the aspect call must lay the buttons out anew, in
    // 16:9 and again in 4:3.
    i_CreateMenuSafeDistance = 40;
    window->SetAspect16x9();
    ExpectApartInsideTheSafeFrame(window, "d 40");
    window->SetAspect4x3();
    ExpectApartInsideTheSafeFrame(window, "d 40, 4:3");
}

TEST_F(SetupMenuWindowTest, RendersAChapterMenu) {
    AddClips(2);
    ShowAndRebuild();
    // A chapter menu with four solid-coloured buttons, their second argument stepping by 10.
    auto* menu = new TSubChapter(ClipInfo[0]);
    for (int t = 0; t < 4; ++t) {
        std::unique_ptr<TBitmap> frame(SolidBitmap(360, 288, static_cast<TColor>(0x3050A0 + t * 0x202000)));
        menu->AddButton(frame.get(), t * 10);
    }
    menu->s_BackgroundSrcFile = window->BackgroundList[3]->FileName;
    ClipInfo[0]->ChapterMenu = menu;
    // Chapter buttons are arranged before the chapter view is shown so they are inside the safe
    // frame when checked.
    window->Placement().ArrangeChapterButtons(ClipInfo[0]);
    window->Views().SelectClipItem(ClipInfo[0]->MenuTile);
    window->Views().HideTitleMenu();
    window->Views().ShowChapterMenu(menu);
    // In the chapter view a new label goes to that menu's Labels, not to the title label list.
    window->Backgrounds().AddTextLabel(150, 250);
    EXPECT_EQ(menu->Labels.size(), 1u);
    for (TSubButtonImage* b : menu->Buttons) ExpectInsideSafeFrame(b);
    Render("menu_designer_chapter.png");
    // "Clear" in the chapter view clears only this menu's labels.
    window->Views().ShowTitleMenu();
    // A title label is added first so the clear below can be shown to leave it alone.
    window->Backgrounds().AddTextLabel(40, 40);
    window->Views().HideTitleMenu();
    window->Views().ShowChapterMenu(menu);
    window->Backgrounds().ClearShownLabels();
    EXPECT_TRUE(menu->Labels.empty());
    EXPECT_EQ(TitleMenuLabel.size(), 1u);
}

TEST_F(SetupMenuWindowTest, DraggingTheStripThumbScrollsTheStripWithinItsTravel) {
    AddClips(8);
    window->Show();
    TControl* thumb = window->suiImageButton_InfoBar;
    testing_vcl::MousePress(thumb, 5, 5);
    // Dragging the thumb 2000 pixels right with the left button held stops it at 550, the end of
    // its travel.
    testing_vcl::MouseMoveTo(thumb, 5 + 2000, 5, TShiftState{ssLeft});
    testing_vcl::MouseRelease(thumb, 5 + 2000, 5);
    EXPECT_EQ(thumb->GetLeft(), 550);
    EXPECT_EQ(window->suiImagePanel_InfoMove->GetLeft(), -204);  // -102 x (550 x 2 div 550)
}

// A picture the designer cannot read is refused with a message; the menu keeps its background on
// the preview and on the disc.
TEST_F(SetupMenuWindowTest, ABackgroundPictureThatCannotBeReadIsRefusedAndTheMenuKeepsItsOwn) {
    testing_vcl::TTempFolder dir("designer_background");
    // A file with a picture's name that does not hold a readable picture.
    std::ofstream(dir["broken.jpg"], std::ios::binary) << "\xFF\xD8\xFF\xE0 this is no picture at all";
    testing_vcl::TScriptedInteraction ask;
    // Installs the scripted answers for this test only; they are removed when installed goes out
    // of scope.
    testing_vcl::TInstallInteraction installed(ask);
    AddClips(1);
    ShowAndRebuild();
    window->Show();
    const String before = s_BackgroundSrcFile;
    ASSERT_FALSE(before.empty()) << "the list's first background is the title menu's";
    // A pixel of the shown background, taken to prove the preview does not change when the picture
    // is refused.
    const TColor shownBefore = testing_vcl::PixelAt(window->Image_Background, 450, 200);
    ask.AnswerFiles({dir["broken.jpg"]});
    testing_vcl::Click(window->suiImageButton_AddImage);
    const auto boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    // The refusal message is message 201 followed by the chosen path, and exactly one box is
    // shown.
    EXPECT_EQ(boxes[0].Text, Language::GetMessageText(201) + dir["broken.jpg"]);
    EXPECT_EQ(s_BackgroundSrcFile, before);
    EXPECT_EQ(testing_vcl::PixelAt(window->Image_Background, 450, 200), shownBefore);
    // The disc's title menu is drawn on the background kept.
    TMenuPictures pictures;
    pictures.s_ProgramFolder = ExePath;
    pictures.Frame = MenuFrameFor(1, 2);
    std::unique_ptr<TBitmap> menu(pictures.DrawTitleMenuImage());
    auto kept = std::make_unique<TBitmap>(720, 576, pf24bit);
    DrawMenuBackground(kept.get(), before);
    EXPECT_EQ(menu->GetPixelColor(700, 300), kept->GetPixelColor(700, 300));

    // A picture that reads is taken.
    std::unique_ptr<TBitmap> lime(SolidBitmap(64, 48, clLime));
    // A 64 × 48 solid lime picture that does read; it is taken and fills the preview, so the
    // sampled pixel turns lime.
    lime->SaveToFile(dir["lime.bmp"]);
    ask.AnswerFiles({dir["lime.bmp"]});
    testing_vcl::Click(window->suiImageButton_AddImage);
    EXPECT_EQ(s_BackgroundSrcFile, dir["lime.bmp"]);
    EXPECT_EQ(testing_vcl::PixelAt(window->Image_Background, 450, 200), clLime);
    // The good picture adds no message box to the one from the refused picture.
    EXPECT_EQ(ask.Of(testing_vcl::TQuestionKind::MessageBox).size(), 1u);
}

TEST_F(SetupMenuWindowTest, PopupsCarryTheirCaptionsAndNamesAndAct) {
    AddClips(2);
    ShowAndRebuild();
    // Each popup kind is paired with its items' captions and names, in order.
    struct Case { TSetupMenuWindow::TPopupKind kind; std::vector<std::pair<String, String>> items; };
    const Case cases[] = {
        {TSetupMenuWindow::pkClip, {{"Add Clip to Title Menu", "Add"}, {"Remove from Title Menu", "Remove"}}},
        {TSetupMenuWindow::pkPreview, {{"Add Text", "Add"}, {"Clear All Text", "Clear"}}},
        {TSetupMenuWindow::pkText, {{"Setup Text...", "Setup"}, {"Delete Text", "Delete"}}},
    };
    for (const Case& c : cases) {
        TPopupMenu* menu = window->BuildPopup(c.kind);
        ASSERT_EQ(menu->GetItems()->Count(), static_cast<int>(c.items.size()));
        for (int i = 0; i < menu->GetItems()->Count(); ++i) {
            EXPECT_EQ(menu->GetItems()->Items(i)->GetCaption(), c.items[i].first);
            EXPECT_EQ(menu->GetItems()->Items(i)->GetName(), c.items[i].second);
        }
    }
    // The title button popup has five items.
    EXPECT_EQ(window->BuildPopup(TSetupMenuWindow::pkTitleButton)->GetItems()->Count(), 5);
    // The strip popup's Remove and Add, in the title view.
    window->Views().SelectClipItem(ClipInfo[1]->MenuTile);
    // PopupItemClick acts on the item named, here on the selected clip's title button.
    window->PopupItemClick(TSetupMenuWindow::pkClip, "Remove");
    EXPECT_EQ(ClipInfo[1]->TitleButton, nullptr);
    window->PopupItemClick(TSetupMenuWindow::pkClip, "Add");
    EXPECT_NE(ClipInfo[1]->TitleButton, nullptr);
    ExpectInsideSafeFrame(ClipInfo[1]->TitleButton);
    // The preview popup adds at the remembered point and clears; the text popup deletes.
    window->PreviewPopupPoint = TPoint{100, 120};
    window->PopupItemClick(TSetupMenuWindow::pkPreview, "Add");
    ASSERT_EQ(TitleMenuLabel.size(), 1u);
    EXPECT_EQ(TitleMenuLabel[0]->GetLeft(), 100);
    window->PopupLabel = TitleMenuLabel[0];
    // Deleting the popup's label also clears PopupLabel.
    window->PopupItemClick(TSetupMenuWindow::pkText, "Delete");
    EXPECT_TRUE(TitleMenuLabel.empty());
    EXPECT_EQ(window->PopupLabel, nullptr);
}

// The designer with a person's answers scripted, and the production windows it hands over to.
class DesignerScriptedTest : public SetupMenuWindowTest {
protected:
    testing_vcl::TScriptedInteraction ask;
    std::unique_ptr<testing_vcl::TInstallInteraction> installed;
    // The scripted interaction is installed before the window is built and removed after it is
    // deleted, so it covers the window's whole life.
    void SetUp() override {
        installed = std::make_unique<testing_vcl::TInstallInteraction>(ask);
        SetupMenuWindowTest::SetUp();
    }
    void TearDown() override {
        SetupMenuWindowTest::TearDown();
        installed.reset();
    }
};

TEST_F(DesignerScriptedTest, MusicIsAddedAndRemovedOnlyOnYes) {
    testing_vcl::TTempFolder dir;
    const std::string music = dir["theme.mp3"];
    std::ofstream(music) << "not really music";
    AddClips(1);
    ShowAndRebuild();
    ask.AnswerFiles({music});
    testing_vcl::Click(window->suiImageButton_AddMusic);
    EXPECT_EQ(s_BackgroundMusicFile, music);
    EXPECT_EQ(window->Label_BackgroundMusic->GetCaption(), "Background Music : theme.mp3");
    EXPECT_TRUE(window->suiImageButton_RemoveMusic->GetVisible());

    struct Case { TModalResult answer; String left; };
    // On No the music stays; on Yes it is removed, and the same question is asked both times.
    for (const Case& c : {Case{mrNo, music}, Case{mrYes, ""}}) {
        ask.MessageAnswers.push_back(c.answer);
        testing_vcl::Click(window->suiImageButton_RemoveMusic);
        EXPECT_EQ(ask.Questions.back().Text, "Sure to remove background music form this menu?");
        EXPECT_EQ(s_BackgroundMusicFile, c.left);
    }
    EXPECT_EQ(window->Label_BackgroundMusic->GetCaption(), "No Background Music");
    EXPECT_TRUE(window->suiImageButton_AddMusic->GetVisible());
}

// A pipe (which the menu step would wait on for ever) and a folder are no music and no
// background: each is refused with an error box naming it, the menu keeps what it had, and the
// pipe is never read.
TEST_F(DesignerScriptedTest, APipeOrAFolderIsNoMusicAndNoBackground) {
    testing_vcl::TTempFolder dir("designer_pipes");
    // The fifo holds a writer's payload that is never meant to be read.
    testing_vcl::TFifo fifo(dir["pipe.jpg"], "\xFF\xD8\xFF\xE0" + std::string(60000, 'x'));
    ASSERT_TRUE(fifo.Made());
    ASSERT_TRUE(std::filesystem::create_directory(dir["folder.jpg"]));
    AddClips(1);
    ShowAndRebuild();
    const String background = s_BackgroundSrcFile;
    // For each path the music is tried first and the background second, so the first box is the
    // music's error and the second the background's.
    for (const String& chosen : {fifo.Path(), dir["folder.jpg"]}) {
        ask.Questions.clear();
        ask.AnswerFiles({chosen});
        testing_vcl::Click(window->suiImageButton_AddMusic);
        EXPECT_EQ(s_BackgroundMusicFile, "") << chosen;
        EXPECT_EQ(window->Label_BackgroundMusic->GetCaption(), "No Background Music");
        ask.AnswerFiles({chosen});
        testing_vcl::Click(window->suiImageButton_AddImage);
        EXPECT_EQ(s_BackgroundSrcFile, background) << chosen;
        const auto boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
        ASSERT_EQ(boxes.size(), 2u) << chosen;
        EXPECT_EQ(boxes[0].Text, Language::GetMessageText(Language::kMsgNotARegularFile) + chosen);
        EXPECT_EQ(boxes[0].DlgType, mtError);
        EXPECT_EQ(boxes[1].Text, Language::GetMessageText(Language::kMsgUnreadableBackground) + chosen);
    }
    // Nothing was taken from the fifo: every byte written is still unread.
    EXPECT_EQ(fifo.Unread(), fifo.Written());
}

TEST_F(DesignerScriptedTest, NextHandsOverToTheBuilderWindowAndTheAspectReachesTheProductionWindows) {
    // The production windows are globals the designer reaches; they are deleted and nulled at the
    // end of the test.
    BuilderWindow = new TBuilderWindow(nullptr);
    ConvertWindow = new TConvertWindow(nullptr);
    BurnWindow = new TBurnWindow(nullptr);
    struct Case { bool buttons; bool ticked; bool titleMenu; bool rootMenu; };
    const Case cases[] = {
        {true, true, true, true},
        {true, false, true, false},
        {false, true, false, false},   // no title button: neither, whatever the box says
    };
    for (const Case& c : cases) {
        // Each case starts from an empty clip list and one fresh clip.
        Pubfunction::ClearClipInfo();
        AddClips(1);
        window->SetupForBuilder();
        ShowAndRebuild();
        if (!c.buttons) window->Views().RemoveTitleButton(ClipInfo[0]);
        window->suiCheckBox_AddDVDMenu->SetChecked(c.ticked);
        // Preset to the opposite of what is expected, so the check proves Next wrote them.
        BuilderWindow->b_TitleMenu = !c.titleMenu;
        BuilderWindow->b_RootMenu = !c.rootMenu;
        // The number of modal shows before Next, so exactly one more, the builder window's, can be
        // checked.
        const size_t asked = ask.Of(testing_vcl::TQuestionKind::ShowModal).size();
        EXPECT_TRUE(window->Next());
        EXPECT_EQ(BuilderWindow->b_TitleMenu, c.titleMenu);
        EXPECT_EQ(BuilderWindow->b_RootMenu, c.rootMenu);
        const auto shown = ask.Of(testing_vcl::TQuestionKind::ShowModal);
        ASSERT_EQ(shown.size(), asked + 1);
        EXPECT_EQ(shown.back().Form, BuilderWindow);
    }
    // Aspect changes reach all three production windows: 2 for 16:9 and 1 for 4:3.
    window->SetAspect16x9();
    EXPECT_EQ(BuilderWindow->i_Aspect, 2);
    EXPECT_EQ(ConvertWindow->i_Aspect, 2);
    EXPECT_EQ(BurnWindow->i_Aspect, 2);
    window->SetAspect4x3();
    EXPECT_EQ(BuilderWindow->i_Aspect, 1);
    EXPECT_EQ(ConvertWindow->i_Aspect, 1);
    EXPECT_EQ(BurnWindow->i_Aspect, 1);
    delete BurnWindow;
    BurnWindow = nullptr;
    delete ConvertWindow;
    ConvertWindow = nullptr;
    delete BuilderWindow;
    BuilderWindow = nullptr;
}

}  // namespace
