// The clip list editor's list: the rows in their moving panel, the scroll thumb, the selection
// with the totals it settles, removing and reordering. The selected row and the totals are the
// window's; this role changes them.
//
//   W.List().AddClipRow(clip);     // the clip's row and subtitle icon at the list's end
//   W.List().SelectClip(row);      // or null: the preview, slider and totals follow
#pragma once

#include "platform/vcl/Controls.h"

class TClipInfo;
class TSetupClipWindow;
class TSetupImage;

class TSetupClipList {
public:
    explicit TSetupClipList(TSetupClipWindow& Window) : W(Window) {}
    TSetupClipList(const TSetupClipList&) = delete;
    TSetupClipList& operator=(const TSetupClipList&) = delete;

    static int TrimmedLength(const TClipInfo* Clip);

    void AddClipRow(TClipInfo* Clip);
    void LayoutClipRows();
    void ScrollClipList();
    void SelectClip(TSetupImage* Row);
    void ShowClipThumbnail(TClipInfo* Clip);
    void RemoveSelectedClip();
    void MoveClipUp();
    void MoveClipDown();
    void MoveClipToTop();
    void MoveClipToBottom();

    void ClipRowClick(TObject* Sender);
    void CheckBox_AddLetterBoxClick(TObject* Sender);
    void suiImageButton_RemoveFileClick(TObject* Sender);
    void suiImageButton_UpClick(TObject* Sender);
    void suiImageButton_DownClick(TObject* Sender);
    void suiImageButton_InfoBarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void suiImageButton_InfoBarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void suiImageButton_InfoBarMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    int SelectedIndex() const;
    void SwapClips(int A, int B);
    void MoveClip(int From, int To);

    TSetupClipWindow& W;
    bool b_DraggingThumb = false;
    TPoint ThumbDragStart{};
    TPoint ThumbDragNow{};
    int i_ThumbTopAtStart = 0;
};
