// The clip list editor's list: the rows in their moving panel, scrolling, selection, removing
// and reordering.
#include "app/SetupClip_WindowList.h"

#include <algorithm>

#include "app/SetupClip_Window.h"
#include "app/SetupClip_WindowTrim.h"
#include "core/ClipListScroll.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "model/ClipRow.h"

// The trimmed length is the clip's end trim minus its start trim, in the same units as the
// window's second totals. For example, a start of 10 and an end of 70 give 60.
int TSetupClipList::TrimmedLength(const TClipInfo* Clip) { return Clip->i_TrimEnd - Clip->i_TrimStart; }

void TSetupClipList::AddClipRow(TClipInfo* Clip) {
    // The count is taken before the push, so the new clip gets index n. The first clip added to an
    // empty list sits at RowTop(0), and a fourth one at RowTop(3).
    const int n = static_cast<int>(ClipInfo.size());
    // Placed before they join the panel: a row or icon put in first at the panel's top would
    // repaint the rows in view there.
    TSetupImage* row = Clip->ListRow;
    row->SetTop(ClipListScroll::RowTop(n));
    row->SetLeft(31);
    row->SetParent(W.suiImagePanel_InfoMove);
    TSetupClipWindow* window = &W;
    // The row's and icon's events capture only the window's address and go through the window's
    // handlers, not through this role directly.
    row->OnClick = [window](TObject* s) { window->ClipRowClick(s); };
    row->OnMouseUp = [window](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        window->ClipRowMouseUp(s, b, sh, x, y);
    };
    TSrtImage* icon = Clip->SrtIcon;
    // The subtitle icon sits one pixel below its row's top and at the panel's left edge, while the
    // row starts at 31.
    icon->SetTop(ClipListScroll::RowTop(n) + 1);
    icon->SetLeft(2);
    icon->SetParent(W.suiImagePanel_InfoMove);
    icon->OnClick = [window](TObject* s) { window->SrtIconClick(s); };
    icon->SetCursor(crHandPoint);
    // Subtitle icons are shown only in builder mode.
    icon->SetVisible(W.IsBuilderMode());
    ClipInfo.push_back(Clip);
    // The panel grows to end at the new row's bottom, so the scroll position can reach it.
    W.suiImagePanel_InfoMove->SetHeight(row->GetTop() + row->GetHeight());
    // A new clip is not selected, so it counts in both totals. i_OtherSeconds stays equal to the
    // total minus the selected clip, as SelectClip keeps it.
    W.i_TotalSeconds += TrimmedLength(Clip);
    W.i_OtherSeconds += TrimmedLength(Clip);
    // The panel's top depends on the row count, so it is placed again for the longer list.
    ScrollClipList();
    // The disc estimate follows the new total.
    W.Trim().CheckDiscSize();
}

// ---- list layout and scrolling ------------------------------------------------------------------

void TSetupClipList::LayoutClipRows() {
    // Each row's place comes only from its index in ClipInfo, so after a swap, move or removal the
    // rows follow the vector's order. Only rows whose top changed are moved.
    for (std::size_t i = 0; i < ClipInfo.size(); ++i) {
        const int top = ClipListScroll::RowTop(static_cast<int>(i));
        TClipInfo* clip = ClipInfo[i];
        if (clip->ListRow->GetTop() != top) {
            clip->ListRow->SetTop(top);
            clip->SrtIcon->SetTop(top + 1);
        }
    }
    // The panel height is the row count times RowHeight, for example 3 rows give 3 × RowHeight. An
    // empty list gives height 0.
    W.suiImagePanel_InfoMove->SetHeight(static_cast<int>(ClipInfo.size()) * ClipListScroll::RowHeight);
    ScrollClipList();
}

void TSetupClipList::ScrollClipList() {
    // The panel's top is derived from the thumb's top and the row count. It is written only when
    // it differs, to avoid needless repaints.
    const int top = ClipListScroll::PanelTop(W.suiImageButton_InfoBar->GetTop(), static_cast<int>(ClipInfo.size()));
    if (W.suiImagePanel_InfoMove->GetTop() != top) W.suiImagePanel_InfoMove->SetTop(top);
}

void TSetupClipList::suiImageButton_InfoBarMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // Only the left button drags the thumb.
    if (Button != mbLeft) return;
    b_DraggingThumb = true;
    // The start is kept in screen coordinates because the thumb moves under the cursor, so its
    // client coordinates would drift during the drag.
    ThumbDragStart = W.suiImageButton_InfoBar->ClientToScreen(TPoint{X, Y});
    i_ThumbTopAtStart = W.suiImageButton_InfoBar->GetTop();
}

void TSetupClipList::suiImageButton_InfoBarMouseMove(TObject*, TShiftState, int X, int Y) {
    if (!b_DraggingThumb) return;
    ThumbDragNow = W.suiImageButton_InfoBar->ClientToScreen(TPoint{X, Y});
    // The new thumb top is the top at press plus the vertical mouse travel, then clamped. For
    // example, a top of 40 and 15 pixels down give 55 before clamping.
    W.suiImageButton_InfoBar->SetTop(ClipListScroll::ClampThumbTop(i_ThumbTopAtStart + ThumbDragNow.y - ThumbDragStart.y));
    ScrollClipList();
}

void TSetupClipList::suiImageButton_InfoBarMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    // Only a left release ends the drag. Moves after it are ignored by the check in MouseMove.
    if (Button == mbLeft) b_DraggingThumb = false;
}

// ---- selection ----------------------------------------------------------------------------------

void TSetupClipList::ShowClipThumbnail(TClipInfo* Clip) {
    // A null clip or one without a thumbnail empties the preview.
    if (Clip == nullptr || Clip->Thumbnail == nullptr) {
        W.Image_Preview->GetPicture()->Assign(nullptr);
        return;
    }
    W.Image_Preview->GetPicture()->Assign(Clip->Thumbnail);
    // A letterboxed clip is shown unstretched, any other clip stretched to the preview.
    W.Image_Preview->SetStretch(!Clip->b_AddLetterBox);
}

void TSetupClipList::SelectClip(TSetupImage* Row) {
    // The old selection is settled first. Its trim may have changed while it was selected, so the
    // total is rebuilt from its current trimmed length plus the others. For example, others 300
    // and a clip now 60 give a total of 360. With no clip selected, others equal the total.
    if (W.SelectedRow != nullptr) {
        W.SelectedRow->Select(false);
        W.i_TotalSeconds = TrimmedLength(W.SelectedRow->Clip) + W.i_OtherSeconds;
        W.i_OtherSeconds = W.i_TotalSeconds;
        W.Trim().UnloadFrameGrabber();
    }
    // Cleared before the new row is checked, so a null row or a row without a clip leaves nothing
    // selected.
    W.SelectedRow = nullptr;
    if (Row != nullptr && Row->Clip != nullptr) {
        W.SelectedRow = Row;
        Row->Select(true);
        TClipInfo* clip = Row->Clip;
        W.CheckBox_AddLetterBox->SetChecked(clip->b_AddLetterBox);
        ShowClipThumbnail(clip);
        // Snapshot stays off until SetPreviewIdle finds a loaded grabber.
        W.suiImageButton_Snapshoot->SetEnabled(false);
        W.Panel_Progress->SetEnabled(true);
        W.Trim().SyncTrimHandles(clip);
        W.Trim().ShowTrimTimes(clip);
        // The selected clip's length is kept out of i_OtherSeconds so CheckDiscSize can add its
        // live trim back. For example, a total of 360 and a clip of 60 leave 300.
        W.i_OtherSeconds = W.i_TotalSeconds - TrimmedLength(clip);
        return;
    }
    // Without a selection, the preview, slider, handles and time edits are all emptied or disabled
    // and the grabber is let go.
    ShowClipThumbnail(nullptr);
    W.suiImageButton_Snapshoot->SetEnabled(false);
    W.Panel_Progress->SetEnabled(false);
    W.Trim().SyncTrimHandles(nullptr);
    W.Trim().ShowTrimTimes(nullptr);
    W.i_OtherSeconds = W.i_TotalSeconds;
    W.Trim().UnloadFrameGrabber();
}

void TSetupClipList::ClipRowClick(TObject* Sender) {
    // Ignored while busy. Clicking the row already selected does nothing, so its totals and
    // grabber are not settled again.
    if (W.Busy()) return;
    auto* row = dynamic_cast<TSetupImage*>(Sender);
    if (row != nullptr && row != W.SelectedRow) SelectClip(row);
}

void TSetupClipList::CheckBox_AddLetterBoxClick(TObject*) {
    TClipInfo* clip = W.SelectedClip();
    if (clip == nullptr) return;
    // The choice is stored on the clip and the preview's stretch follows it at once.
    clip->b_AddLetterBox = W.CheckBox_AddLetterBox->GetChecked();
    W.Image_Preview->SetStretch(!clip->b_AddLetterBox);
}

// ---- removing and reordering ---------------------------------------------------------------------

void TSetupClipList::suiImageButton_RemoveFileClick(TObject*) { RemoveSelectedClip(); }

void TSetupClipList::RemoveSelectedClip() {
    // The removed clip's length is dropped by taking the total from the others.
    if (W.Busy() || W.SelectedRow == nullptr) return;
    TClipInfo* clip = W.SelectedRow->Clip;
    W.i_TotalSeconds = W.i_OtherSeconds;
    // The selection is cleared by hand before SelectClip(nullptr), so SelectClip skips its
    // deselect branch, which would add the clip's length back into the total.
    W.SelectedRow->Select(false);
    W.SelectedRow = nullptr;
    SelectClip(nullptr);
    // The disc estimate is redone without the clip.
    W.Trim().CheckDiscSize();
    // Returns the clip's former index, or a negative value when it was not found, in which case
    // the layout is left as it was.
    const int index = RemoveClipFromList(ClipInfo, clip, true);
    if (index < 0) return;
    LayoutClipRows();
    if (ClipInfo.empty()) return;
    // The clip that moved into the freed index is selected, or the previous one when the last was
    // removed. For example, removing index 2 of 3 selects 1, and removing index 0 selects the new
    // 0.
    const int next = index < static_cast<int>(ClipInfo.size()) ? index : index - 1;
    SelectClip(ClipInfo[static_cast<std::size_t>(next)]->ListRow);
}

int TSetupClipList::SelectedIndex() const {
    // A linear search gives -1 when nothing is selected or the selected clip is not in the list.
    TClipInfo* clip = W.SelectedClip();
    for (std::size_t i = 0; i < ClipInfo.size(); ++i)
        if (ClipInfo[i] == clip) return static_cast<int>(i);
    return -1;
}

// Indexes are not checked here; the Move callers check them first.
void TSetupClipList::SwapClips(int A, int B) { std::swap(ClipInfo[static_cast<std::size_t>(A)], ClipInfo[static_cast<std::size_t>(B)]); }

// To is an index into the vector after the erase. For example, moving index 3 of [a,b,c,d] to 0
// gives [d,a,b,c]. A To of size−1 inserts at the end of the shortened vector.
void TSetupClipList::MoveClip(int From, int To) {
    TClipInfo* clip = ClipInfo[static_cast<std::size_t>(From)];
    ClipInfo.erase(ClipInfo.begin() + From);
    ClipInfo.insert(ClipInfo.begin() + To, clip);
}

void TSetupClipList::MoveClipUp() {
    const int i = SelectedIndex();
    // -1 (nothing selected) and 0 (already first) both stop here.
    if (i <= 0) return;
    SwapClips(i, i - 1);
    // Only the order changes: the selection and the totals stay, and the rows are placed again
    // from the new order.
    LayoutClipRows();
}

void TSetupClipList::MoveClipDown() {
    const int i = SelectedIndex();
    // Stops when nothing is selected or the clip is already last.
    if (i < 0 || i + 1 >= static_cast<int>(ClipInfo.size())) return;
    SwapClips(i, i + 1);
    LayoutClipRows();
}

void TSetupClipList::MoveClipToTop() {
    const int i = SelectedIndex();
    if (i <= 0) return;
    MoveClip(i, 0);
    LayoutClipRows();
}

void TSetupClipList::MoveClipToBottom() {
    const int i = SelectedIndex();
    if (i < 0 || i + 1 >= static_cast<int>(ClipInfo.size())) return;
    MoveClip(i, static_cast<int>(ClipInfo.size()) - 1);
    LayoutClipRows();
}

void TSetupClipList::suiImageButton_UpClick(TObject*) {
    // The Busy check is here for the buttons. The popup path checks it in ClipPopupItemClick.
    if (!W.Busy()) MoveClipUp();
}

void TSetupClipList::suiImageButton_DownClick(TObject*) {
    if (!W.Busy()) MoveClipDown();
}
