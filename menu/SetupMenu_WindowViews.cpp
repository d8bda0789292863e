// The designer's views and rebuild: the menus made again on every showing, the title menu and a
// chapter menu taking turns on the preview, the three selections and the strip of clip tiles.
#include "menu/SetupMenu_Window.h"

#include <algorithm>
#include <vector>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "forms/Progress_Window.h"
#include "forms/WindowChain.h"
#include "model/CustomClass.h"
#include "platform/vcl/FlagScope.h"

namespace {

// Production reads no more title buttons than these.
constexpr int kTitleButtons = 12;
constexpr int kProgressMessage = Language::kMsgCreatingMenuImage;
constexpr int kFirstTwelveMessage = Language::kMsgFirstTwelveOnTitleMenu;

}  // namespace

// ---- showing and rebuilding ---------------------------------------------------------------------

void TSetupMenuWindow::FormShow(TObject*) {
    b_Busy = false;
    b_CanClose = false;
    b_AddingFiles = false;
    Timer_CreateMenu->SetEnabled(true);
}

void TSetupMenuWindow::Timer_CreateMenuTimer(TObject*) {
    Timer_CreateMenu->SetEnabled(false);
    b_Busy = true;
    for (TClipInfo* clip : ClipInfo) {
        if (clip->ChapterMenu == nullptr) continue;
        if (clip->ChapterMenu->Buttons.empty() || clip->ChapterMenu->Buttons.front()->GetParent() == nullptr) continue;
        HideChapterMenu(clip->ChapterMenu);
        break;
    }
    RebuildMenus();
    ShowTitleMenu();
    if (SelectedChapterButton != nullptr) SelectedChapterButton->SetSelected(false);
    SelectedChapterButton = nullptr;
    if (SelectedClipItem == nullptr)
        if (TMenuImage* tile = EditorSelectionTile()) SelectClipItem(tile);
    if (SelectedClipItem != nullptr) UpdateChapterCommands(SelectedClipItem->Clip);
    b_Busy = false;
}

TMenuImage* TSetupMenuWindow::EditorSelectionTile() const {
    TSetupImage* row = WindowChain::ClipEditorSelectedRow();
    if (row == nullptr) return nullptr;
    for (TClipInfo* clip : ClipInfo)
        if (clip->ListRow == row) return clip->MenuTile;
    return nullptr;
}

void TSetupMenuWindow::RebuildMenus() {
    TFlagScope busy(b_Busy);
    m_grabberTimedOut = false;
    const bool progress = OpenProgress(2 * static_cast<int>(ClipInfo.size()), kProgressMessage);
    const auto step = [progress] {
        if (progress) ProgressWindow->StepIt();
    };
    bool changed = false;
    for (std::size_t i = 0; i < ClipInfo.size(); ++i) {
        TClipInfo* clip = ClipInfo[i];
        if (i < kTitleButtons) {
            if (clip->TitleButton == nullptr) {
                CreateTitleButton(clip, false);
                changed = changed || clip->TitleButton != nullptr;
            }
        } else if (clip->TitleButton != nullptr) {
            RemoveTitleButton(clip);
            changed = true;
        }
        step();
    }
    if (changed) ArrangeTitleButtons();
    for (std::size_t i = 0; i < ClipInfo.size(); ++i) {
        TClipInfo* clip = ClipInfo[i];
        TSubChapter* menu = clip->ChapterMenu;
        bool drop = menu != nullptr && (i >= kTitleButtons || clip->TitleButton == nullptr);
        if (menu != nullptr && !drop)
            for (TSubButtonImage* b : menu->Buttons)
                drop = drop || b->i_ChapterTime < clip->i_TrimStart || b->i_ChapterTime >= clip->i_TrimEnd;
        if (drop) DropChapterMenu(clip);
        // A clip whose menu cannot be made (no library, no file) goes on without one.
        if (i < kTitleButtons && clip->ChapterMenu == nullptr && !m_grabberTimedOut) MakeAutomaticChapterMenu(clip);
        step();
    }
    if (progress) CloseProgress();
}

bool TSetupMenuWindow::OpenProgress(int Max, int Message) {
    if (ProgressWindow != nullptr) return false;
    ProgressWindow = new TProgressWindow(nullptr);
    ProgressWindow->Start(Max, Message);
    return true;
}

void TSetupMenuWindow::CloseProgress() {
    if (ProgressWindow == nullptr) return;
    ProgressWindow->Close();
    delete ProgressWindow;
    ProgressWindow = nullptr;
}

void TSetupMenuWindow::CreateTitleButton(TClipInfo* Clip, bool Reset) {
    if (Clip == nullptr) return;
    if (Clip->TitleButton == nullptr) {
        Clip->RefreshTitleButton();
        if (Clip->TitleButton == nullptr) return;
        Clip->TitleButton->SetPicture(Clip->Picture, 104, 78);
        // A new button stands in the top-left corner of the safe frame, never outside it.
        const TPoint p = MenuLayout::ClampPlacement(1, 1, Clip->TitleButton->GetWidth(), Clip->TitleButton->GetHeight(),
                                                    PreviewHeight(), i_CreateMenuSafeDistance);
        Clip->TitleButton->SetLeft(p.x);
        Clip->TitleButton->SetTop(p.y);
        WireDrag(Clip->TitleButton);
        // A double click picks the button's picture, as the popup's "Image" does.
        Clip->TitleButton->OnDblClick = [this](TObject*) { PopupItemClick(pkTitleButton, "Image"); };
    } else if (Reset) {
        Clip->TitleButton->SetPicture(Clip->Picture, 104, 78);
    }
}

void TSetupMenuWindow::DropChapterMenu(TClipInfo* Clip) {
    TSubChapter* menu = Clip != nullptr ? Clip->ChapterMenu : nullptr;
    if (menu == nullptr) return;
    if (SelectedChapterButton != nullptr && SelectedChapterButton->SubChapter == menu) SelectedChapterButton = nullptr;
    HideChapterMenu(menu);
    delete menu;
    Clip->ChapterMenu = nullptr;
}

void TSetupMenuWindow::RemoveTitleButton(TClipInfo* Clip) {
    if (Clip == nullptr || Clip->TitleButton == nullptr) return;
    if (SelectedTitleButton == Clip->TitleButton) SelectedTitleButton = nullptr;
    if (SelectedChapterButton != nullptr && SelectedChapterButton->Clip == Clip) SelectedChapterButton = nullptr;
    ShowTitleMenu();
    DropChapterMenu(Clip);
    delete Clip->TitleButton;
    Clip->TitleButton = nullptr;
    SelectTitleButton(nullptr);
}

void TSetupMenuWindow::AddSelectedClipToTitleMenu() {
    TClipInfo* clip = SelectedClip();
    if (clip == nullptr || clip->TitleButton != nullptr) return;
    const auto it = std::find(ClipInfo.begin(), ClipInfo.end(), clip);
    if (it == ClipInfo.end()) return;
    // The first 12 alone carry title buttons: production reads no more.
    if (it - ClipInfo.begin() >= kTitleButtons) {
        MessageDlg(Language::GetMessageText(kFirstTwelveMessage), mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    CreateTitleButton(clip, false);
    SelectTitleButton(clip->TitleButton);
    MakeAutomaticChapterMenu(clip);
    ShowTitleMenu();
}

// ---- views --------------------------------------------------------------------------------------

void TSetupMenuWindow::TitleMenuTabClick() {
    if (b_Busy) return;
    if (TClipInfo* clip = SelectedClip(); clip != nullptr && clip->ChapterMenu != nullptr)
        HideChapterMenu(clip->ChapterMenu);
    ShowTitleMenu();
}

void TSetupMenuWindow::ChapterMenuTabClick() {
    TClipInfo* clip = SelectedClip();
    if (b_Busy || clip == nullptr || clip->ChapterMenu == nullptr) return;
    HideTitleMenu();
    ShowChapterMenu(clip->ChapterMenu);
}

void TSetupMenuWindow::AddDVDMenuClick() {
    TitleMenu.b_RootMenuWanted = suiCheckBox_AddDVDMenu->GetChecked();
    if (b_TitleView) PlaceBackImage(suiCheckBox_AddDVDMenu->GetChecked());
}

void TSetupMenuWindow::ShowTitleMenu() {
    for (TClipInfo* clip : ClipInfo)
        if (clip->TitleButton != nullptr) clip->TitleButton->SetParent(Panel_MenuPreview);
    for (TLabel* label : TitleMenuLabel) {
        label->SetParent(Panel_MenuPreview);
        label->SetVisible(true);
    }
    b_TitleView = true;
    b_ChapterView = false;
    suiImageButton_Up->SetVisible(true);
    suiImageButton_DisplaySubMenu->SetVisible(false);
    ShowBackground(s_BackgroundSrcFile);
    ShowMusicLabel(s_BackgroundMusicFile);
    suiImageButton_TitleMenu->SetEnabled(false);
    suiImageButton_ChapterMenu->SetEnabled(true);
    SetBackCells(nullptr);
    PlaceBackImage(suiCheckBox_AddDVDMenu->GetChecked());
}

void TSetupMenuWindow::HideTitleMenu() {
    for (TClipInfo* clip : ClipInfo)
        if (clip->TitleButton != nullptr) clip->TitleButton->SetParent(nullptr);
    for (TLabel* label : TitleMenuLabel) label->SetVisible(false);
    b_TitleView = false;
    BackImage->SetVisible(false);
}

void TSetupMenuWindow::ShowChapterMenu(TSubChapter* Menu) {
    if (Menu == nullptr) return;
    for (TSubButtonImage* b : Menu->Buttons) b->SetParent(Panel_MenuPreview);
    for (TLabel* l : Menu->Labels) {
        l->SetParent(Panel_MenuPreview);
        l->SetVisible(true);
    }
    b_ChapterView = true;
    suiImageButton_Up->SetVisible(false);
    suiImageButton_DisplaySubMenu->SetVisible(true);
    ShowBackground(Menu->s_BackgroundSrcFile);
    ShowMusicLabel(Menu->s_BackgroundMusicFile);
    suiImageButton_TitleMenu->SetEnabled(true);
    suiImageButton_ChapterMenu->SetEnabled(false);
    SetBackCells(Menu);
    PlaceBackImage(true);
}

void TSetupMenuWindow::HideChapterMenu(TSubChapter* Menu) {
    if (Menu == nullptr) return;
    for (TSubButtonImage* b : Menu->Buttons) b->SetParent(nullptr);
    for (TLabel* l : Menu->Labels) l->SetVisible(false);
}

void TSetupMenuWindow::SetBackCells(TSubChapter* Menu) {
    b_BackCellsSet = true;
    m_backMenu = Menu;
    m_backMenuLife = Menu != nullptr ? Menu->Life() : nullptr;
}

int* TSetupMenuWindow::BackXCell() const {
    if (!b_BackCellsSet) return nullptr;
    return m_backMenuLife != nullptr ? &m_backMenu->i_BackX : const_cast<int*>(&TitleMenu.i_TitleBackX);
}

int* TSetupMenuWindow::BackYCell() const {
    if (!b_BackCellsSet) return nullptr;
    return m_backMenuLife != nullptr ? &m_backMenu->i_BackY : const_cast<int*>(&TitleMenu.i_TitleBackY);
}

// ---- selection ----------------------------------------------------------------------------------

TClipInfo* TSetupMenuWindow::SelectedClip() const { return SelectedClipItem == nullptr ? nullptr : SelectedClipItem->Clip; }

TSubChapter* TSetupMenuWindow::ShownChapterMenu() const {
    TClipInfo* clip = SelectedClip();
    return b_ChapterView && clip != nullptr ? clip->ChapterMenu : nullptr;
}

void TSetupMenuWindow::SelectClipItem(TMenuImage* Tile) {
    if (b_ChapterView && SelectedClip() != nullptr) HideChapterMenu(SelectedClip()->ChapterMenu);
    // A chapter button stays selected only while its menu is the one on show.
    if (SelectedChapterButton != nullptr && (Tile == nullptr || SelectedChapterButton->SubChapter != Tile->Clip->ChapterMenu)) {
        SelectedChapterButton->SetSelected(false);
        SelectedChapterButton = nullptr;
    }
    if (SelectedClipItem != nullptr) SelectedClipItem->SetSelected(false);
    SelectedClipItem = Tile;
    if (Tile != nullptr) Tile->SetSelected(true);
    if (b_ChapterView) {
        if (Tile != nullptr && Tile->Clip->ChapterMenu != nullptr) ShowChapterMenu(Tile->Clip->ChapterMenu);
        else ShowTitleMenu();
    }
    // One routine sets both selections: the title button never selects the tile back.
    if (SelectedTitleButton != nullptr) SelectedTitleButton->SetSelected(false);
    SelectedTitleButton = Tile != nullptr ? Tile->Clip->TitleButton : nullptr;
    if (SelectedTitleButton != nullptr) {
        SelectedTitleButton->SetSelected(true);
        SelectedTitleButton->BringToFront();
    }
    UpdateChapterCommands(Tile != nullptr ? Tile->Clip : nullptr);
}

void TSetupMenuWindow::SelectTitleButton(TButtonImage* Button) {
    if (Button != nullptr && Button->Clip != nullptr && Button->Clip->MenuTile != nullptr) {
        SelectClipItem(Button->Clip->MenuTile);
        return;
    }
    if (SelectedTitleButton != nullptr) SelectedTitleButton->SetSelected(false);
    SelectedTitleButton = Button;
    if (Button != nullptr) {
        Button->SetSelected(true);
        Button->BringToFront();
    }
    UpdateChapterCommands(Button != nullptr ? Button->Clip : nullptr);
}

void TSetupMenuWindow::UpdateChapterCommands(TClipInfo* Clip) {
    suiImageButton_DisplaySubMenu->SetEnabled(Clip != nullptr);
}

// ---- the strip of clip tiles --------------------------------------------------------------------

void TSetupMenuWindow::CreateClipItem(TClipInfo* Clip) {
    if (Clip == nullptr) return;
    if (Clip->MenuTile == nullptr) Clip->RefreshMenuImage();
    if (Clip->MenuTile == nullptr) return;
    if (Clip->MenuTile->GetParent() == suiImagePanel_InfoMove) return;
    Clip->MenuTile->SetParent(suiImagePanel_InfoMove);
    Clip->MenuTile->SetTop(8);
    Clip->MenuTile->SetLeft(-100);
    Clip->MenuTile->OnMouseUp = [this](TObject* s, TMouseButton Button, TShiftState, int, int) {
        SelectClipItem(static_cast<TMenuImage*>(s));
        if (Button == mbRight) OpenPopup(pkClip);
    };
}

void TSetupMenuWindow::ArrangeClipItems() {
    int index = 0;
    for (TClipInfo* clip : ClipInfo) {
        // A clip without a picture has no tile but keeps its place in the order.
        if (clip->MenuTile != nullptr && clip->MenuTile->GetLeft() != index * MenuLayout::TileStep)
            clip->MenuTile->SetLeft(index * MenuLayout::TileStep);
        ++index;
    }
    suiImagePanel_InfoMove->SetWidth(std::max<int>(1, static_cast<int>(ClipInfo.size()) * MenuLayout::TileStep));
    ScrollStrip();
}

void TSetupMenuWindow::ScrollStrip() {
    const int left = MenuLayout::StripLeft(suiImageButton_InfoBar->GetLeft(), static_cast<int>(ClipInfo.size()));
    if (suiImagePanel_InfoMove->GetLeft() != left) suiImagePanel_InfoMove->SetLeft(left);
}

void TSetupMenuWindow::WireThumb(TsuiImageButton* Thumb, bool Horizontal) {
    Thumb->OnMouseDown = [this, Horizontal](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
        if (Button != mbLeft) return;
        m_thumbDragging = true;
        m_thumbGrab = Horizontal ? X : Y;
    };
    Thumb->OnMouseMove = [this, Thumb, Horizontal](TObject*, TShiftState Shift, int X, int Y) {
        if (!m_thumbDragging || !Shift.Contains(ssLeft)) return;
        if (Horizontal) {
            Thumb->SetLeft(MenuLayout::ClampStripThumb(Thumb->GetLeft() + X - m_thumbGrab));
            ScrollStrip();
        } else {
            Thumb->SetTop(MenuLayout::ClampBackgroundThumb(Thumb->GetTop() + Y - m_thumbGrab));
            ScrollBackgroundList();
        }
    };
    Thumb->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
        if (Button == mbLeft) m_thumbDragging = false;
    };
}

int TSetupMenuWindow::SelectedClipIndex() const {
    TClipInfo* clip = SelectedClip();
    const auto it = std::find(ClipInfo.begin(), ClipInfo.end(), clip);
    return clip == nullptr || it == ClipInfo.end() ? -1 : static_cast<int>(it - ClipInfo.begin());
}

void TSetupMenuWindow::MoveSelectedClip(int Step) {
    if (b_Busy) return;
    const int index = SelectedClipIndex();
    const int other = index + Step;
    if (index < 0 || other < 0 || other >= static_cast<int>(ClipInfo.size())) return;
    // The next rebuild gives the first 12 of the new order their title buttons and chapter menus.
    std::swap(ClipInfo[index], ClipInfo[other]);
    ArrangeClipItems();
}

void TSetupMenuWindow::RemoveSelectedClip() {
    TClipInfo* clip = SelectedClip();
    if (b_Busy || clip == nullptr) return;
    if (clip->ChapterMenu != nullptr && b_ChapterView) ShowTitleMenu();
    DropChapterMenu(clip);
    SelectedClipItem = nullptr;
    SelectedTitleButton = nullptr;
    RemoveClipFromList(ClipInfo, clip, true);
    UpdateDiscSize();
    ArrangeClipItems();
    UpdateChapterCommands(nullptr);
}
