// The clip list editor's list: the rows in their moving panel, scrolling, selection, removing
// and reordering.
#include "app/SetupClip_Window.h"

#include <algorithm>

#include "core/ClipListScroll.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "model/ClipRow.h"

int TSetupClipWindow::TrimmedLength(const TClipInfo* Clip) { return Clip->i_TrimEnd - Clip->i_TrimStart; }

void TSetupClipWindow::AddClipRow(TClipInfo* Clip) {
    const int n = static_cast<int>(ClipInfo.size());
    // Placed before they join the panel: a row or icon put in first at the panel's top would
    // repaint the rows in view there.
    TSetupImage* row = Clip->ListRow;
    row->SetTop(ClipListScroll::RowTop(n));
    row->SetLeft(31);
    row->SetParent(suiImagePanel_InfoMove);
    row->OnClick = [this](TObject* s) { ClipRowClick(s); };
    row->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { ClipRowMouseUp(s, b, sh, x, y); };
    TSrtImage* icon = Clip->SrtIcon;
    icon->SetTop(ClipListScroll::RowTop(n) + 1);
    icon->SetLeft(2);
    icon->SetParent(suiImagePanel_InfoMove);
    icon->OnClick = [this](TObject* s) { SrtIconClick(s); };
    icon->SetCursor(crHandPoint);
    icon->SetVisible(b_BuilderMode);
    ClipInfo.push_back(Clip);
    suiImagePanel_InfoMove->SetHeight(row->GetTop() + row->GetHeight());
    i_TotalSeconds += TrimmedLength(Clip);
    i_OtherSeconds += TrimmedLength(Clip);
    ScrollClipList();
    CheckDiscSize();
}

// ---- list layout and scrolling ------------------------------------------------------------------

void TSetupClipWindow::LayoutClipRows() {
    for (std::size_t i = 0; i < ClipInfo.size(); ++i) {
        const int top = ClipListScroll::RowTop(static_cast<int>(i));
        TClipInfo* clip = ClipInfo[i];
        if (clip->ListRow->GetTop() != top) {
            clip->ListRow->SetTop(top);
            clip->SrtIcon->SetTop(top + 1);
        }
    }
    suiImagePanel_InfoMove->SetHeight(static_cast<int>(ClipInfo.size()) * ClipListScroll::RowHeight);
    ScrollClipList();
}

void TSetupClipWindow::ScrollClipList() {
    const int top = ClipListScroll::PanelTop(suiImageButton_InfoBar->GetTop(), static_cast<int>(ClipInfo.size()));
    if (suiImagePanel_InfoMove->GetTop() != top) suiImagePanel_InfoMove->SetTop(top);
}

void TSetupClipWindow::suiImageButton_InfoBarMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    b_DraggingThumb = true;
    ThumbDragStart = CursorOf(suiImageButton_InfoBar, X, Y);
    i_ThumbTopAtStart = suiImageButton_InfoBar->GetTop();
}

void TSetupClipWindow::suiImageButton_InfoBarMouseMove(TObject*, TShiftState, int X, int Y) {
    if (!b_DraggingThumb) return;
    ThumbDragNow = CursorOf(suiImageButton_InfoBar, X, Y);
    suiImageButton_InfoBar->SetTop(ClipListScroll::ClampThumbTop(i_ThumbTopAtStart + ThumbDragNow.y - ThumbDragStart.y));
    ScrollClipList();
}

void TSetupClipWindow::suiImageButton_InfoBarMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbLeft) b_DraggingThumb = false;
}

// ---- selection ----------------------------------------------------------------------------------

void TSetupClipWindow::ShowClipThumbnail(TClipInfo* Clip) {
    if (Clip == nullptr || Clip->Thumbnail == nullptr) {
        Image_Preview->GetPicture()->Assign(nullptr);
        return;
    }
    Image_Preview->GetPicture()->Assign(Clip->Thumbnail);
    Image_Preview->SetStretch(!Clip->b_AddLetterBox);
}

void TSetupClipWindow::SelectClip(TSetupImage* Row) {
    if (SelectedRow != nullptr) {
        SelectedRow->Select(false);
        i_TotalSeconds = TrimmedLength(SelectedRow->Clip) + i_OtherSeconds;
        i_OtherSeconds = i_TotalSeconds;
        UnloadFrameGrabber();
    }
    SelectedRow = nullptr;
    if (Row != nullptr && Row->Clip != nullptr) {
        SelectedRow = Row;
        Row->Select(true);
        TClipInfo* clip = Row->Clip;
        CheckBox_AddLetterBox->SetChecked(clip->b_AddLetterBox);
        ShowClipThumbnail(clip);
        suiImageButton_Snapshoot->SetEnabled(false);
        Panel_Progress->SetEnabled(true);
        SyncTrimHandles(clip);
        ShowTrimTimes(clip);
        i_OtherSeconds = i_TotalSeconds - TrimmedLength(clip);
        return;
    }
    ShowClipThumbnail(nullptr);
    suiImageButton_Snapshoot->SetEnabled(false);
    Panel_Progress->SetEnabled(false);
    SyncTrimHandles(nullptr);
    ShowTrimTimes(nullptr);
    i_OtherSeconds = i_TotalSeconds;
    UnloadFrameGrabber();
}

void TSetupClipWindow::ClipRowClick(TObject* Sender) {
    if (Busy()) return;
    auto* row = dynamic_cast<TSetupImage*>(Sender);
    if (row != nullptr && row != SelectedRow) SelectClip(row);
}

void TSetupClipWindow::CheckBox_AddLetterBoxClick(TObject*) {
    TClipInfo* clip = SelectedClip();
    if (clip == nullptr) return;
    clip->b_AddLetterBox = CheckBox_AddLetterBox->GetChecked();
    Image_Preview->SetStretch(!clip->b_AddLetterBox);
}

// ---- removing and reordering ---------------------------------------------------------------------

void TSetupClipWindow::suiImageButton_RemoveFileClick(TObject*) { RemoveSelectedClip(); }

void TSetupClipWindow::RemoveSelectedClip() {
    if (Busy() || SelectedRow == nullptr) return;
    TClipInfo* clip = SelectedRow->Clip;
    i_TotalSeconds = i_OtherSeconds;
    SelectedRow->Select(false);
    SelectedRow = nullptr;
    SelectClip(nullptr);
    CheckDiscSize();
    const int index = RemoveClipFromList(ClipInfo, clip, true);
    if (index < 0) return;
    LayoutClipRows();
    if (ClipInfo.empty()) return;
    const int next = index < static_cast<int>(ClipInfo.size()) ? index : index - 1;
    SelectClip(ClipInfo[static_cast<std::size_t>(next)]->ListRow);
}

void TSetupClipWindow::SwapClips(int A, int B) { std::swap(ClipInfo[static_cast<std::size_t>(A)], ClipInfo[static_cast<std::size_t>(B)]); }

void TSetupClipWindow::MoveClip(int From, int To) {
    TClipInfo* clip = ClipInfo[static_cast<std::size_t>(From)];
    ClipInfo.erase(ClipInfo.begin() + From);
    ClipInfo.insert(ClipInfo.begin() + To, clip);
}

void TSetupClipWindow::MoveClipUp() {
    const int i = SelectedIndex();
    if (i <= 0) return;
    SwapClips(i, i - 1);
    LayoutClipRows();
}

void TSetupClipWindow::MoveClipDown() {
    const int i = SelectedIndex();
    if (i < 0 || i + 1 >= static_cast<int>(ClipInfo.size())) return;
    SwapClips(i, i + 1);
    LayoutClipRows();
}

void TSetupClipWindow::MoveClipToTop() {
    const int i = SelectedIndex();
    if (i <= 0) return;
    MoveClip(i, 0);
    LayoutClipRows();
}

void TSetupClipWindow::MoveClipToBottom() {
    const int i = SelectedIndex();
    if (i < 0 || i + 1 >= static_cast<int>(ClipInfo.size())) return;
    MoveClip(i, static_cast<int>(ClipInfo.size()) - 1);
    LayoutClipRows();
}

void TSetupClipWindow::suiImageButton_UpClick(TObject*) {
    if (!Busy()) MoveClipUp();
}

void TSetupClipWindow::suiImageButton_DownClick(TObject*) {
    if (!Busy()) MoveClipDown();
}
