// The designer's views and rebuild: the menus made again on every showing, the title menu and a
// chapter menu taking turns on the preview, the three selections and the strip of clip tiles.
#include "menu/SetupMenu_WindowViews.h"

#include <algorithm>
#include <vector>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "forms/Progress_Window.h"
#include "forms/WindowChain.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupMenu_WindowBackgrounds.h"
#include "menu/SetupMenu_WindowChapters.h"
#include "menu/SetupMenu_WindowPlacement.h"
#include "model/CustomClass.h"
#include "platform/vcl/FlagScope.h"

namespace {

// Production reads no more title buttons than these.
constexpr int kTitleButtons = 12;
// Language message ids: the progress text while RebuildMenus makes the menus, and the notice when
// a clip past the first 12 is added to the title menu.
constexpr int kProgressMessage = Language::kMsgCreatingMenuImage;
constexpr int kFirstTwelveMessage = Language::kMsgFirstTwelveOnTitleMenu;

}  // namespace

// ---- showing and rebuilding ---------------------------------------------------------------------

void TSetupMenuViews::RebuildAfterShow() {
    // Timer_CreateMenu is switched off before the work and not switched on again here; b_Busy
    // makes the tab clicks and clip commands return until the end.
    W.Timer_CreateMenu->SetEnabled(false);
    W.b_Busy = true;
    // The loop hides the first chapter menu found on the preview, recognised by its first button
    // having a parent, since ShowChapterMenu parents the buttons and HideChapterMenu takes the
    // parent away; a menu with no buttons is passed over.
    for (TClipInfo* clip : ClipInfo) {
        if (clip->ChapterMenu == nullptr) continue;
        if (clip->ChapterMenu->Buttons.empty() || clip->ChapterMenu->Buttons.front()->GetParent() == nullptr) continue;
        HideChapterMenu(clip->ChapterMenu);
        break;
    }
    RebuildMenus();
    ShowTitleMenu();
    // The rebuild ends on the title menu, so any chapter-button selection is dropped.
    if (W.SelectedChapterButton != nullptr) W.SelectedChapterButton->SetSelected(false);
    W.SelectedChapterButton = nullptr;
    // When no tile is selected, the tile of the clip selected in the clip editor is taken; with no
    // match the selection stays empty.
    if (W.SelectedClipItem == nullptr)
        if (TMenuImage* tile = EditorSelectionTile()) SelectClipItem(tile);
    if (W.SelectedClipItem != nullptr) UpdateChapterCommands(W.SelectedClipItem->Clip);
    W.b_Busy = false;
}

TMenuImage* TSetupMenuViews::EditorSelectionTile() const {
    // Returns the tile of the clip whose ListRow is the editor's selected row; null when no row is
    // selected, no clip matches or the clip has no tile.
    TSetupImage* row = WindowChain::ClipEditorSelectedRow();
    if (row == nullptr) return nullptr;
    for (TClipInfo* clip : ClipInfo)
        if (clip->ListRow == row) return clip->MenuTile;
    return nullptr;
}

void TSetupMenuViews::RebuildMenus() {
    // TFlagScope holds b_Busy for the length of the call.
    TFlagScope busy(W.b_Busy);
    // The time-out is cleared first, so a library that fell silent in an earlier rebuild is asked
    // again.
    W.Chapters().ClearGrabberTimeOut();
    // Each of the two passes steps the progress once per clip, so the maximum is twice the clip
    // count: with 5 clips it runs to 10.
    const bool progress = W.OpenProgress(2 * static_cast<int>(ClipInfo.size()), kProgressMessage);
    const auto step = [progress] {
        if (progress) ProgressWindow->StepIt();
    };
    bool changed = false;
    for (std::size_t i = 0; i < ClipInfo.size(); ++i) {
        TClipInfo* clip = ClipInfo[i];
        // First pass: the first 12 clips get a title button if they lack one; a clip further down
        // loses the one it has, for instance after MoveSelectedClip moved it past the twelfth
        // place.
        if (i < kTitleButtons) {
            if (clip->TitleButton == nullptr) {
                CreateTitleButton(clip, false);
                // changed turns true only when a button was actually made, since CreateTitleButton
                // can leave it null.
                changed = changed || clip->TitleButton != nullptr;
            }
        } else if (clip->TitleButton != nullptr) {
            RemoveTitleButton(clip);
            changed = true;
        }
        step();
    }
    // The title buttons are laid out again only when one was made or removed; otherwise they keep
    // the places they have.
    if (changed) W.Placement().ArrangeTitleButtons();
    for (std::size_t i = 0; i < ClipInfo.size(); ++i) {
        TClipInfo* clip = ClipInfo[i];
        TSubChapter* menu = clip->ChapterMenu;
        // Second pass: a chapter menu is dropped when its clip is past the twelfth, has no title
        // button, or has any chapter time outside [i_TrimStart, i_TrimEnd); with a trim end of
        // 6000, a chapter at 6000 drops the menu and one at 5999 keeps it.
        bool drop = menu != nullptr && (i >= kTitleButtons || clip->TitleButton == nullptr);
        if (menu != nullptr && !drop)
            for (TSubButtonImage* b : menu->Buttons)
                drop = drop || b->i_ChapterTime < clip->i_TrimStart || b->i_ChapterTime >= clip->i_TrimEnd;
        // After the drop, a clip among the first 12 without a menu gets an automatic one unless
        // the grabber already timed out in this rebuild, which spares the remaining clips the
        // wait.
        if (drop) DropChapterMenu(clip);
        // A clip whose menu cannot be made (no library, no file) goes on without one.
        if (i < kTitleButtons && clip->ChapterMenu == nullptr && !W.Chapters().GrabberTimedOut())
            W.Chapters().MakeAutomaticChapterMenu(clip);
        step();
    }
    if (progress) W.CloseProgress();
}

void TSetupMenuViews::CreateTitleButton(TClipInfo* Clip, bool Reset) {
    if (Clip == nullptr) return;
    if (Clip->TitleButton == nullptr) {
        // RefreshTitleButton may leave TitleButton null; then there is nothing to place or wire.
        Clip->RefreshTitleButton();
        if (Clip->TitleButton == nullptr) return;
        // The picture is drawn at 104 by 78 before the place is clamped, so the clamp uses that
        // size.
        Clip->TitleButton->SetPicture(Clip->Picture, 104, 78);
        // A new button stands in the top-left corner of the safe frame, never outside it.
        const TPoint p = MenuLayout::ClampPlacement(1, 1, Clip->TitleButton->GetWidth(), Clip->TitleButton->GetHeight(),
                                                    W.PreviewHeight(), i_CreateMenuSafeDistance);
        Clip->TitleButton->SetLeft(p.x);
        Clip->TitleButton->SetTop(p.y);
        // Only a newly made button is wired; with Reset an existing button keeps its handlers and
        // place and only has its picture drawn again at 104 by 78.
        W.Placement().WireDrag(Clip->TitleButton);
        // A double click picks the button's picture, as the popup's "Image" does.
        Clip->TitleButton->OnDblClick = [this](TObject*) {
            W.PopupItemClick(TSetupMenuWindow::pkTitleButton, "Image");
        };
    } else if (Reset) {
        Clip->TitleButton->SetPicture(Clip->Picture, 104, 78);
    }
}

void TSetupMenuViews::DropChapterMenu(TClipInfo* Clip) {
    TSubChapter* menu = Clip != nullptr ? Clip->ChapterMenu : nullptr;
    if (menu == nullptr) return;
    // The selection is cleared before the delete so it never points into a freed menu, and the
    // menu is taken off the preview first.
    if (W.SelectedChapterButton != nullptr && W.SelectedChapterButton->SubChapter == menu)
        W.SelectedChapterButton = nullptr;
    HideChapterMenu(menu);
    delete menu;
    Clip->ChapterMenu = nullptr;
}

void TSetupMenuViews::RemoveTitleButton(TClipInfo* Clip) {
    if (Clip == nullptr || Clip->TitleButton == nullptr) return;
    // Selections pointing at this clip's buttons are cleared first, so SelectTitleButton(nullptr)
    // below never touches the deleted button.
    if (W.SelectedTitleButton == Clip->TitleButton) W.SelectedTitleButton = nullptr;
    if (W.SelectedChapterButton != nullptr && W.SelectedChapterButton->Clip == Clip) W.SelectedChapterButton = nullptr;
    // The preview goes back to the title menu before the clip's chapter menu is dropped.
    ShowTitleMenu();
    DropChapterMenu(Clip);
    delete Clip->TitleButton;
    Clip->TitleButton = nullptr;
    SelectTitleButton(nullptr);
}

void TSetupMenuViews::AddSelectedClipToTitleMenu() {
    TClipInfo* clip = W.SelectedClip();
    // Nothing happens for no selection, a clip that already has a title button, or a clip not in
    // ClipInfo.
    if (clip == nullptr || clip->TitleButton != nullptr) return;
    const auto it = std::find(ClipInfo.begin(), ClipInfo.end(), clip);
    if (it == ClipInfo.end()) return;
    // The first 12 alone carry title buttons: production reads no more.
    if (it - ClipInfo.begin() >= kTitleButtons) {
        MessageDlg(Language::GetMessageText(kFirstTwelveMessage), mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    // The new button is selected and given an automatic chapter menu, then the title menu is shown
    // again.
    CreateTitleButton(clip, false);
    SelectTitleButton(clip->TitleButton);
    W.Chapters().MakeAutomaticChapterMenu(clip);
    ShowTitleMenu();
}

// ---- views --------------------------------------------------------------------------------------

void TSetupMenuViews::TitleMenuTabClick() {
    // While busy the click is ignored; otherwise the selected clip's chapter menu leaves the
    // preview before the title menu is shown.
    if (W.b_Busy) return;
    if (TClipInfo* clip = W.SelectedClip(); clip != nullptr && clip->ChapterMenu != nullptr)
        HideChapterMenu(clip->ChapterMenu);
    ShowTitleMenu();
}

void TSetupMenuViews::ChapterMenuTabClick() {
    TClipInfo* clip = W.SelectedClip();
    // The chapter view needs a selected clip that has a chapter menu.
    if (W.b_Busy || clip == nullptr || clip->ChapterMenu == nullptr) return;
    HideTitleMenu();
    ShowChapterMenu(clip->ChapterMenu);
}

void TSetupMenuViews::AddDVDMenuClick() {
    // The checkbox is stored as b_RootMenuWanted; the back image follows it only while the title
    // menu is shown.
    W.TitleMenu.b_RootMenuWanted = W.suiCheckBox_AddDVDMenu->GetChecked();
    if (W.b_TitleView) W.Placement().PlaceBackImage(W.suiCheckBox_AddDVDMenu->GetChecked());
}

void TSetupMenuViews::ShowTitleMenu() {
    // The title view is shown by parenting each title button to the preview; HideTitleMenu takes
    // the parent away again.
    for (TClipInfo* clip : ClipInfo)
        if (clip->TitleButton != nullptr) clip->TitleButton->SetParent(W.Panel_MenuPreview);
    for (TLabel* label : TitleMenuLabel) {
        label->SetParent(W.Panel_MenuPreview);
        label->SetVisible(true);
    }
    W.b_TitleView = true;
    W.b_ChapterView = false;
    W.suiImageButton_Up->SetVisible(true);
    W.suiImageButton_DisplaySubMenu->SetVisible(false);
    W.Backgrounds().ShowBackground(s_BackgroundSrcFile);
    W.Backgrounds().ShowMusicLabel(s_BackgroundMusicFile);
    W.suiImageButton_TitleMenu->SetEnabled(false);
    W.suiImageButton_ChapterMenu->SetEnabled(true);
    // SetBackCells(nullptr) chooses the cells for the title view; PlaceBackImage then shows the
    // back image only when the DVD menu box is checked.
    W.SetBackCells(nullptr);
    W.Placement().PlaceBackImage(W.suiCheckBox_AddDVDMenu->GetChecked());
}

void TSetupMenuViews::HideTitleMenu() {
    for (TClipInfo* clip : ClipInfo)
        if (clip->TitleButton != nullptr) clip->TitleButton->SetParent(nullptr);
    // Labels are only hidden and keep their parent, while buttons are unparented.
    for (TLabel* label : TitleMenuLabel) label->SetVisible(false);
    W.b_TitleView = false;
    W.BackImage->SetVisible(false);
}

void TSetupMenuViews::ShowChapterMenu(TSubChapter* Menu) {
    if (Menu == nullptr) return;
    for (TSubButtonImage* b : Menu->Buttons) b->SetParent(W.Panel_MenuPreview);
    for (TLabel* l : Menu->Labels) {
        l->SetParent(W.Panel_MenuPreview);
        l->SetVisible(true);
    }
    W.b_ChapterView = true;
    W.suiImageButton_Up->SetVisible(false);
    W.suiImageButton_DisplaySubMenu->SetVisible(true);
    W.Backgrounds().ShowBackground(Menu->s_BackgroundSrcFile);
    W.Backgrounds().ShowMusicLabel(Menu->s_BackgroundMusicFile);
    W.suiImageButton_TitleMenu->SetEnabled(true);
    W.suiImageButton_ChapterMenu->SetEnabled(false);
    // The chapter menu's own back cells are chosen, and its back image is always shown.
    W.SetBackCells(Menu);
    W.Placement().PlaceBackImage(true);
}

void TSetupMenuViews::HideChapterMenu(TSubChapter* Menu) {
    // Only the controls are taken away; the view flags and command buttons are left for the
    // following Show call to set.
    if (Menu == nullptr) return;
    for (TSubButtonImage* b : Menu->Buttons) b->SetParent(nullptr);
    for (TLabel* l : Menu->Labels) l->SetVisible(false);
}

// ---- selection ----------------------------------------------------------------------------------

void TSetupMenuViews::SelectClipItem(TMenuImage* Tile) {
    // In the chapter view the old clip's chapter menu leaves the preview before the selection
    // changes.
    if (W.b_ChapterView && W.SelectedClip() != nullptr) HideChapterMenu(W.SelectedClip()->ChapterMenu);
    // A chapter button stays selected only while its menu is the one on show.
    if (W.SelectedChapterButton != nullptr &&
        (Tile == nullptr || W.SelectedChapterButton->SubChapter != Tile->Clip->ChapterMenu)) {
        W.SelectedChapterButton->SetSelected(false);
        W.SelectedChapterButton = nullptr;
    }
    if (W.SelectedClipItem != nullptr) W.SelectedClipItem->SetSelected(false);
    W.SelectedClipItem = Tile;
    if (Tile != nullptr) Tile->SetSelected(true);
    // The chapter view moves to the new tile's chapter menu, or falls back to the title menu when
    // the tile is null or its clip has none.
    if (W.b_ChapterView) {
        if (Tile != nullptr && Tile->Clip->ChapterMenu != nullptr) ShowChapterMenu(Tile->Clip->ChapterMenu);
        else ShowTitleMenu();
    }
    // One routine sets both selections: the title button never selects the tile back.
    if (W.SelectedTitleButton != nullptr) W.SelectedTitleButton->SetSelected(false);
    // The title-button selection follows the tile's clip, and is null when that clip has no title
    // button.
    W.SelectedTitleButton = Tile != nullptr ? Tile->Clip->TitleButton : nullptr;
    if (W.SelectedTitleButton != nullptr) {
        W.SelectedTitleButton->SetSelected(true);
        W.SelectedTitleButton->BringToFront();
    }
    UpdateChapterCommands(Tile != nullptr ? Tile->Clip : nullptr);
}

void TSetupMenuViews::SelectTitleButton(TButtonImage* Button) {
    // A title button whose clip has a tile is selected through SelectClipItem, which selects tile
    // and button together; only a button without a tile is selected here directly.
    if (Button != nullptr && Button->Clip != nullptr && Button->Clip->MenuTile != nullptr) {
        SelectClipItem(Button->Clip->MenuTile);
        return;
    }
    if (W.SelectedTitleButton != nullptr) W.SelectedTitleButton->SetSelected(false);
    W.SelectedTitleButton = Button;
    if (Button != nullptr) {
        Button->SetSelected(true);
        Button->BringToFront();
    }
    UpdateChapterCommands(Button != nullptr ? Button->Clip : nullptr);
}

void TSetupMenuViews::UpdateChapterCommands(TClipInfo* Clip) {
    // The command is enabled for any selected clip, even one without a chapter menu.
    W.suiImageButton_DisplaySubMenu->SetEnabled(Clip != nullptr);
}

// ---- the strip of clip tiles --------------------------------------------------------------------

void TSetupMenuViews::CreateClipItem(TClipInfo* Clip) {
    if (Clip == nullptr) return;
    // A tile is made only when missing and RefreshMenuImage may leave it null; a tile already on
    // the strip returns early, so its handler is set once.
    if (Clip->MenuTile == nullptr) Clip->RefreshMenuImage();
    if (Clip->MenuTile == nullptr) return;
    if (Clip->MenuTile->GetParent() == W.suiImagePanel_InfoMove) return;
    Clip->MenuTile->SetParent(W.suiImagePanel_InfoMove);
    // The new tile starts at top 8 and left -100, off the visible strip, until AddVobFile or
    // ArrangeClipItems gives it its place.
    Clip->MenuTile->SetTop(8);
    Clip->MenuTile->SetLeft(-100);
    // A release of any mouse button selects the tile; the right button then also opens the clip
    // popup.
    Clip->MenuTile->OnMouseUp = [this](TObject* s, TMouseButton Button, TShiftState, int, int) {
        SelectClipItem(static_cast<TMenuImage*>(s));
        if (Button == mbRight) W.OpenPopup(TSetupMenuWindow::pkClip);
    };
}

void TSetupMenuViews::ArrangeClipItems() {
    int index = 0;
    for (TClipInfo* clip : ClipInfo) {
        // A clip without a picture has no tile but keeps its place in the order.
        if (clip->MenuTile != nullptr && clip->MenuTile->GetLeft() != index * MenuLayout::TileStep)
            clip->MenuTile->SetLeft(index * MenuLayout::TileStep);
        // The index counts every clip, so a tile's left is its place in ClipInfo times TileStep:
        // the third clip sits at 2 × TileStep even when the second has no tile.
        ++index;
    }
    // The panel is the clip count times TileStep wide, but at least 1 pixel when the list is
    // empty.
    W.suiImagePanel_InfoMove->SetWidth(std::max<int>(1, static_cast<int>(ClipInfo.size()) * MenuLayout::TileStep));
    ScrollStrip();
}

void TSetupMenuViews::ScrollStrip() {
    // StripLeft derives the strip's left from the horizontal thumb's left and the clip count; the
    // panel is moved only when that differs.
    const int left = MenuLayout::StripLeft(W.suiImageButton_InfoBar->GetLeft(), static_cast<int>(ClipInfo.size()));
    if (W.suiImagePanel_InfoMove->GetLeft() != left) W.suiImagePanel_InfoMove->SetLeft(left);
}

void TSetupMenuViews::WireThumb(TsuiImageButton* Thumb, bool Horizontal) {
    Thumb->OnMouseDown = [this, Horizontal](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
        if (Button != mbLeft) return;
        m_thumbDragging = true;
        // The grab point is kept in the thumb's own coordinates: X for the horizontal thumb, Y for
        // the vertical one.
        m_thumbGrab = Horizontal ? X : Y;
    };
    Thumb->OnMouseMove = [this, Thumb, Horizontal](TObject*, TShiftState Shift, int X, int Y) {
        if (!m_thumbDragging || !Shift.Contains(ssLeft)) return;
        if (Horizontal) {
            // Example: grabbed at X 10, a move reporting X 25 shifts the thumb 15 pixels, keeping
            // the grab point under the cursor; the result is clamped to the thumb's track before
            // the strip scrolls.
            Thumb->SetLeft(MenuLayout::ClampStripThumb(Thumb->GetLeft() + X - m_thumbGrab));
            ScrollStrip();
        } else {
            Thumb->SetTop(MenuLayout::ClampBackgroundThumb(Thumb->GetTop() + Y - m_thumbGrab));
            W.Backgrounds().ScrollBackgroundList();
        }
    };
    Thumb->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
        // m_thumbDragging is shared by every thumb wired here.
        if (Button == mbLeft) m_thumbDragging = false;
    };
}

int TSetupMenuViews::SelectedClipIndex() const {
    TClipInfo* clip = W.SelectedClip();
    const auto it = std::find(ClipInfo.begin(), ClipInfo.end(), clip);
    // -1 when nothing is selected or the selected clip is not in ClipInfo.
    return clip == nullptr || it == ClipInfo.end() ? -1 : static_cast<int>(it - ClipInfo.begin());
}

void TSetupMenuViews::MoveSelectedClip(int Step) {
    if (W.b_Busy) return;
    const int index = SelectedClipIndex();
    // Step is added to the index: -1 swaps with the clip before, 1 with the one after; a move past
    // either end does nothing.
    const int other = index + Step;
    if (index < 0 || other < 0 || other >= static_cast<int>(ClipInfo.size())) return;
    // The next rebuild gives the first 12 of the new order their title buttons and chapter menus.
    std::swap(ClipInfo[index], ClipInfo[other]);
    // Only the tiles move now; title buttons and chapter menus follow the new order at the next
    // rebuild.
    ArrangeClipItems();
}

void TSetupMenuViews::RemoveSelectedClip() {
    TClipInfo* clip = W.SelectedClip();
    if (W.b_Busy || clip == nullptr) return;
    // In the chapter view, a clip with a chapter menu switches the preview to the title menu
    // before that menu is dropped.
    if (clip->ChapterMenu != nullptr && W.b_ChapterView) ShowTitleMenu();
    DropChapterMenu(clip);
    // The selection pointers are cleared without SetSelected, before the clip leaves the list.
    W.SelectedClipItem = nullptr;
    W.SelectedTitleButton = nullptr;
    RemoveClipFromList(ClipInfo, clip, true);
    // The disc size is recomputed, the remaining tiles close up and the chapter command is
    // disabled.
    W.UpdateDiscSize();
    ArrangeClipItems();
    UpdateChapterCommands(nullptr);
}
