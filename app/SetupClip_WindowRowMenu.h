// The clip list editor's row popup (move, add, remove, subtitle) and the rows' subtitle icons.
//
//   a right click on a row: W.RowMenu().ClipRowMouseUp(...)   // selects it, builds and shows
#pragma once

#include "platform/vcl/Controls.h"

class TClipInfo;
class TPopupMenu;
class TSetupClipWindow;

class TSetupClipRowMenu {
public:
    explicit TSetupClipRowMenu(TSetupClipWindow& Window) : W(Window) {}
    TSetupClipRowMenu(const TSetupClipRowMenu&) = delete;
    TSetupClipRowMenu& operator=(const TSetupClipRowMenu&) = delete;

    void ClipRowMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SrtIconClick(TObject* Sender);
    // The popup made on first use (owned by the window) and filled for the selected clip.
    bool BuildClipPopupMenu();
    void ClipPopupItemClick(TObject* Item);
    void EditClipSubtitle(TClipInfo* Clip);

    // The row popup, null until a right click first made it.
    TPopupMenu* PopupMenu() const { return ClipPopupMenu; }
    // The window's end: the popup goes with it.
    void FreePopupMenu();

private:
    TSetupClipWindow& W;
    TPopupMenu* ClipPopupMenu = nullptr;
};
