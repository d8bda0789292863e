// The menu designer's button placement: the automatic layout, the safe frame every control is
// kept in, dragging and resizing with the mouse, and the back button, which never covers a
// button unless the person put it there. The drag under way is this role's own.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Types.h"

class TSetupMenuWindow;
class TClipInfo;
class TSubChapter;

class TSetupMenuPlacement {
public:
    explicit TSetupMenuPlacement(TSetupMenuWindow& Window) : W(Window) {}

    // ---- automatic layout ----
    void ArrangeTitleButtons();
    void ArrangeChapterButtons(TClipInfo* Clip);
    // The back button moved to where it covers no button of its menu, unless the person placed
    // it (the title menu's) or no such place exists.
    void KeepTitleBackOffButtons();
    void KeepChapterBackOffButtons(TSubChapter* Menu);

    // ---- the safe frame ----
    // Every button and label held inside the safe frame of the preview as it is now.
    void ClampAllToPreview();
    void PlaceBackImage(bool Visible);
    void PaintSafeFrame(TObject* Sender);

    // ---- dragging ----
    // Mouse down, move and up on Control drag and resize it (buttons) or move it.
    void WireDrag(TControl* Control);
    void ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ButtonMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The bounds and the zone (MenuLayout::Zone...) a drag of Control starts from.
    void StartDragFrom(const TControl* Control, int Zone);
    // A drag of Control from its bounds at the drag's start by (dx, dy) cursor pixels.
    void DragBy(TControl* Control, int dx, int dy);

private:
    // The title menu's buttons (ChapterClip null) or the clip's chapter buttons laid out again
    // when they no longer fit the safe frame apart from each other and the back button.
    void RearrangeWhereClampedOver(TClipInfo* ChapterClip);

    TSetupMenuWindow& W;
    bool b_Dragging = false;
    TPoint DragStartCursor;
    int DragStartLeft = 0, DragStartTop = 0, DragStartWidth = 0, DragStartHeight = 0;
    int DragZone = 0;
};
