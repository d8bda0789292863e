// The designer's button placement: the automatic layout, the safe frame every control is kept
// in, dragging and resizing with the mouse, and the back button, which never covers a button
// unless the person put it there.
#include "menu/SetupMenu_WindowPlacement.h"

#include <vector>

#include "core/MenuLayout.h"
#include "core/Pubfunction.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupMenu_WindowViews.h"
#include "model/CustomClass.h"
#include "model/MenuObjects.h"

namespace {

// Copies a control's current left, top, width and height into MenuLayout's box type, so the layout
// functions work on plain values rather than on controls.
MenuLayout::TBounds BoundsOf(const TControl* Control) {
    return {Control->GetLeft(), Control->GetTop(), Control->GetWidth(), Control->GetHeight()};
}

// One box per control in the same order: box i belongs to Controls[i], which LayOutButtons relies
// on when it writes the boxes back.
std::vector<MenuLayout::TBounds> BoundsOf(const std::vector<TControl*>& Controls) {
    std::vector<MenuLayout::TBounds> boxes;
    for (const TControl* c : Controls) boxes.push_back(BoundsOf(c));
    return boxes;
}

// A button made smaller by the layout draws its picture anew into its smaller box.
void ResizeButton(TControl* Button, int Width, int Height) {
    // An unchanged size returns at once, so a button the layout only moved keeps the picture it
    // has drawn.
    if (Button->GetWidth() == Width && Button->GetHeight() == Height) return;
    // The chapter-button cast is tried before the title-button one; a control matching neither
    // only has its width and height changed, keeping its left and top.
    if (auto* chapter = dynamic_cast<TSubButtonImage*>(Button)) {
        chapter->SetSize(Width, Height);
    } else if (auto* title = dynamic_cast<TButtonImage*>(Button)) {
        // The title button's picture is drawn again at the new size from its clip's picture, or
        // with none when the button has no clip.
        title->SetPicture(title->Clip != nullptr ? title->Clip->Picture : nullptr, Width, Height);
    } else {
        Button->SetBounds(Button->GetLeft(), Button->GetTop(), Width, Height);
    }
}

// The back cells moved to a free place; unchanged when none is free.
void MoveBackOffButtons(int& BackX, int& BackY, const std::vector<TControl*>& Buttons, int BackWidth, int BackHeight,
                        int PreviewHeight, int SafeDistance) {
    // FreeBackPlace is given the back button's current cells and size, the buttons' boxes, the
    // preview height and the safe distance; an empty result leaves both cells as they were.
    const auto place = MenuLayout::FreeBackPlace({BackX, BackY}, BackWidth, BackHeight, BoundsOf(Buttons),
                                                 PreviewHeight, SafeDistance);
    if (!place) return;
    BackX = place->x;
    BackY = place->y;
}

// The automatic layout (MenuLayout::LayOutGrid) applied to a menu's buttons, in order.
void LayOutButtons(const std::vector<TControl*>& Buttons, int BackWidth, int BackHeight, int PreviewHeight,
                   int SafeDistance) {
    // The boxes start from the buttons' current bounds and LayOutGrid rewrites them in place; each
    // button is then resized first and moved to its box's left and top after.
    std::vector<MenuLayout::TBounds> boxes = BoundsOf(Buttons);
    MenuLayout::LayOutGrid(boxes, BackWidth, BackHeight, PreviewHeight, SafeDistance);
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        ResizeButton(Buttons[i], boxes[i].Width, boxes[i].Height);
        Buttons[i]->SetLeft(boxes[i].Left);
        Buttons[i]->SetTop(boxes[i].Top);
    }
}

}  // namespace

// ---- automatic layout ---------------------------------------------------------------------------

void TSetupMenuPlacement::KeepTitleBackOffButtons() {
    // b_BackPlacedByUser is set by DragBy when the back image is dragged while the title menu's
    // cells are the shown ones; from then on automatic layouts leave the title back button where
    // it is.
    if (W.TitleMenu.b_BackPlacedByUser) return;
    std::vector<TControl*> buttons;
    // Clips without a title button are left out, so the boxes are only those of buttons that
    // exist.
    for (TClipInfo* clip : ClipInfo)
        if (clip->TitleButton != nullptr) buttons.push_back(clip->TitleButton);
    MoveBackOffButtons(W.TitleMenu.i_TitleBackX, W.TitleMenu.i_TitleBackY, buttons, W.TitleMenu.i_BackWidth,
                       W.TitleMenu.i_BackHeight, W.PreviewHeight(), i_CreateMenuSafeDistance);
    // The cells now hold the new place; the back image on the preview follows only when the title
    // menu's cells are the ones it shows, and its visibility stays as it is.
    if (W.BackXCell() == &W.TitleMenu.i_TitleBackX) PlaceBackImage(W.BackImage->GetVisible());
}

// A chapter menu is laid out when it is made, before anyone could have moved its back button.
void TSetupMenuPlacement::KeepChapterBackOffButtons(TSubChapter* Menu) {
    // A null menu is ignored; unlike the title menu there is no check for a back button placed by
    // the person.
    if (Menu == nullptr) return;
    const std::vector<TControl*> buttons(Menu->Buttons.begin(), Menu->Buttons.end());
    MoveBackOffButtons(Menu->i_BackX, Menu->i_BackY, buttons, W.TitleMenu.i_BackWidth, W.TitleMenu.i_BackHeight,
                       W.PreviewHeight(), i_CreateMenuSafeDistance);
    // As in the title case, the image moves only while this menu's cells are the shown ones.
    if (W.BackXCell() == &Menu->i_BackX) PlaceBackImage(W.BackImage->GetVisible());
}

void TSetupMenuPlacement::ArrangeTitleButtons() {
    // Buttons are gathered in ClipInfo order, so the grid places them in clip order; the back
    // button is moved off them afterwards, once their new boxes are set.
    std::vector<TControl*> buttons;
    for (TClipInfo* clip : ClipInfo)
        if (clip->TitleButton != nullptr) buttons.push_back(clip->TitleButton);
    LayOutButtons(buttons, W.TitleMenu.i_BackWidth, W.TitleMenu.i_BackHeight, W.PreviewHeight(), i_CreateMenuSafeDistance);
    KeepTitleBackOffButtons();
}

void TSetupMenuPlacement::ArrangeChapterButtons(TClipInfo* Clip) {
    // A clip without a chapter menu has nothing to lay out; both menus use the title menu's back
    // width and height.
    if (Clip == nullptr || Clip->ChapterMenu == nullptr) return;
    const std::vector<TControl*> buttons(Clip->ChapterMenu->Buttons.begin(), Clip->ChapterMenu->Buttons.end());
    LayOutButtons(buttons, W.TitleMenu.i_BackWidth, W.TitleMenu.i_BackHeight, W.PreviewHeight(), i_CreateMenuSafeDistance);
    KeepChapterBackOffButtons(Clip->ChapterMenu);
}

// ---- the safe frame -----------------------------------------------------------------------------

void TSetupMenuPlacement::ClampAllToPreview() {
    const int d = i_CreateMenuSafeDistance;
    const int h = W.PreviewHeight();
    // True when the clamp moved the control.
    auto clamp = [&](TControl* c) {
        // ClampPlacement gives the left and top the control would have inside the safe frame of
        // the preview as it is now; the size is never changed, only the position.
        const TPoint p = MenuLayout::ClampPlacement(c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight(), h, d);
        const bool moved = p.x != c->GetLeft() || p.y != c->GetTop();
        c->SetBounds(p.x, p.y, c->GetWidth(), c->GetHeight());
        return moved;
    };
    bool titleMoved = false;
    for (TClipInfo* clip : ClipInfo) {
        // clamp is called before the ||, so every button is clamped even after an earlier one
        // moved; with the operands swapped, short-circuiting would skip the rest.
        if (clip->TitleButton != nullptr) titleMoved = clamp(clip->TitleButton) || titleMoved;
        if (clip->ChapterMenu == nullptr) continue;
        bool chapterMoved = false;
        for (TSubButtonImage* b : clip->ChapterMenu->Buttons) chapterMoved = clamp(b) || chapterMoved;
        // Labels are clamped too, but a moved label never starts a new layout of the buttons.
        for (TLabel* l : clip->ChapterMenu->Labels) clamp(l);
        // Each chapter menu is checked on its own. Example: the preview becomes smaller and two
        // chapter buttons near its right edge are both pushed to the same left; chapterMoved is
        // true and the overlap is checked in RearrangeWhereClampedOver.
        if (chapterMoved) RearrangeWhereClampedOver(clip);
    }
    for (TLabel* l : TitleMenuLabel) clamp(l);
    // The title menu's buttons are checked once, after every clip has been clamped.
    if (titleMoved) RearrangeWhereClampedOver(nullptr);
}

// Buttons the safe frame pushed onto each other (a smaller preview, a wider safe distance) are
// laid out anew; buttons that still lie apart keep the places they have.
void TSetupMenuPlacement::RearrangeWhereClampedOver(TClipInfo* ChapterClip) {
    std::vector<MenuLayout::TBounds> boxes;
    auto add = [&](const TControl* c) { boxes.push_back({c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight()}); };
    // With a non-null ChapterClip its ChapterMenu is read without a check; ClampAllToPreview calls
    // this only for clips whose menu exists.
    if (ChapterClip != nullptr) {
        for (const TSubButtonImage* b : ChapterClip->ChapterMenu->Buttons) add(b);
    } else {
        for (const TClipInfo* clip : ClipInfo)
            if (clip->TitleButton != nullptr) add(clip->TitleButton);
    }
    // When the clamped boxes still fit apart from each other and the back button, nothing moves;
    // otherwise the whole menu gets the automatic grid, which also moves the back button off the
    // buttons.
    if (MenuLayout::LayoutFits(boxes, W.TitleMenu.i_BackWidth, W.TitleMenu.i_BackHeight, W.PreviewHeight(),
                               i_CreateMenuSafeDistance))
        return;
    if (ChapterClip != nullptr) ArrangeChapterButtons(ChapterClip);
    else ArrangeTitleButtons();
}

void TSetupMenuPlacement::PlaceBackImage(bool Visible) {
    int* x = W.BackXCell();
    int* y = W.BackYCell();
    // Without back cells for the current view, the back image is hidden whatever Visible says.
    if (x == nullptr || y == nullptr) {
        W.BackImage->SetVisible(false);
        return;
    }
    // The cells are clamped like any control and the clamped place is written back, so the stored
    // place and the image on screen agree.
    const TPoint p = MenuLayout::ClampPlacement(*x, *y, W.BackImage->GetWidth(), W.BackImage->GetHeight(), W.PreviewHeight(),
                                                i_CreateMenuSafeDistance);
    W.BackImage->SetVisible(Visible);
    W.BackImage->SetLeft(p.x);
    W.BackImage->SetTop(p.y);
    *x = p.x;
    *y = p.y;
}

void TSetupMenuPlacement::PaintSafeFrame(TObject*) {
    const TRect r = MenuLayout::SafeFrameRect(W.PaintBox_Safe->GetWidth(), W.PaintBox_Safe->GetHeight(), i_CreateMenuSafeDistance);
    // When the safe distance leaves no width (Right at or left of Left), nothing is drawn.
    if (r.Right <= r.Left) return;
    TCanvas* canvas = W.PaintBox_Safe->GetCanvas();
    canvas->GetPen()->SetColor(static_cast<TColor>(0x00FFFF));
    canvas->GetPen()->SetStyle(psDashDot);
    // A clear brush draws only the dashed outline, leaving the preview under it visible.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

// ---- dragging -----------------------------------------------------------------------------------

void TSetupMenuPlacement::WireDrag(TControl* Control) {
    // Each call replaces the control's three mouse handlers; the lambdas capture this, so every
    // event is forwarded into this placement role.
    Control->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { ButtonMouseDown(s, b, sh, x, y); };
    Control->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ButtonMouseMove(s, sh, x, y); };
    Control->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { ButtonMouseUp(s, b, sh, x, y); };
}

void TSetupMenuPlacement::ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    auto* control = static_cast<TControl*>(Sender);
    // Selection happens on any mouse button: a chapter button is selected here directly,
    // unselecting the previous one, while a title button goes through the views so its clip tile
    // is selected too.
    if (auto* sub = dynamic_cast<TSubButtonImage*>(control); sub != nullptr) {
        if (W.SelectedChapterButton != nullptr) W.SelectedChapterButton->SetSelected(false);
        W.SelectedChapterButton = sub;
        sub->SetSelected(true);
        sub->BringToFront();
    } else if (auto* b = dynamic_cast<TButtonImage*>(control); b != nullptr) {
        W.Views().SelectTitleButton(b);
    }
    if (control == W.BackImage) W.BackImage->BringToFront();
    // A right click or a double click selects but starts no drag, so the mouse up can open a popup
    // and the double-click handler runs on its own.
    if (Button != mbLeft || Shift.Contains(ssDouble)) return;
    b_Dragging = true;
    // The cursor is taken in screen coordinates because the control moves under the mouse during
    // the drag, which would shift the X and Y it reports.
    DragStartCursor = Mouse->GetCursorPos();
    // Controls the TButtonImage cast matches are hit-tested, so an edge or corner can start a
    // resize; any other control always moves.
    StartDragFrom(control, dynamic_cast<TButtonImage*>(control) != nullptr
                               ? MenuLayout::HitTestButton(control->GetWidth(), control->GetHeight(), X, Y)
                               : MenuLayout::ZoneMove);
}

void TSetupMenuPlacement::StartDragFrom(const TControl* Control, int Zone) {
    // These start bounds stay fixed for the whole drag; DragBy measures from them on every move.
    DragStartLeft = Control->GetLeft();
    DragStartTop = Control->GetTop();
    DragStartWidth = Control->GetWidth();
    DragStartHeight = Control->GetHeight();
    DragZone = Zone;
}

void TSetupMenuPlacement::ButtonMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    auto* control = static_cast<TControl*>(Sender);
    const bool isButton = dynamic_cast<TButtonImage*>(control) != nullptr;
    // Without a drag under way and the left button held, the move is only a hover: buttons update
    // DragZone and show that zone's cursor.
    if (!b_Dragging || !Shift.Contains(ssLeft)) {
        if (isButton) {
            DragZone = MenuLayout::HitTestButton(control->GetWidth(), control->GetHeight(), X, Y);
            control->SetCursor(MenuLayout::ZoneCursor(DragZone));
        }
        return;
    }
    const TPoint now = Mouse->GetCursorPos();
    // The offset is from the cursor position at the drag's start, not from the previous move.
    DragBy(control, now.x - DragStartCursor.x, now.y - DragStartCursor.y);
}

void TSetupMenuPlacement::DragBy(TControl* Control, int dx, int dy) {
    // Example: a drag started at left 100 and the cursor is now 30 pixels right of where it was
    // pressed; DragButton gets the start box and dx 30 and, for a move, returns left 130 unless
    // the safe frame stops it. Each step starts over from the start box, so clamping at an edge
    // does not pile up.
    const MenuLayout::TBounds start{DragStartLeft, DragStartTop, DragStartWidth, DragStartHeight};
    const MenuLayout::TBounds current{Control->GetLeft(), Control->GetTop(), Control->GetWidth(), Control->GetHeight()};
    // Controls the button cast does not match always move, whatever DragZone holds.
    const int zone = dynamic_cast<TButtonImage*>(Control) != nullptr ? DragZone : MenuLayout::ZoneMove;
    const MenuLayout::TBounds b = MenuLayout::DragButton(zone, start, current, dx, dy, W.PreviewHeight(), i_CreateMenuSafeDistance);
    // A picture is drawn again only when the size changed; a plain move just sets left and top
    // below.
    if (auto* sub = dynamic_cast<TSubButtonImage*>(Control); sub != nullptr && (b.Width != current.Width || b.Height != current.Height))
        sub->SetSize(b.Width, b.Height);
    else if (auto* title = dynamic_cast<TButtonImage*>(Control); title != nullptr && (b.Width != current.Width || b.Height != current.Height))
        title->SetPicture(title->Clip != nullptr ? title->Clip->Picture : nullptr, b.Width, b.Height);
    Control->SetLeft(b.Left);
    Control->SetTop(b.Top);
    // Dragging the back image also writes its cells; on the title menu it marks the back button as
    // placed by the person, which turns off KeepTitleBackOffButtons for it.
    if (Control == W.BackImage && W.BackXCell() != nullptr && W.BackYCell() != nullptr) {
        *W.BackXCell() = b.Left;
        *W.BackYCell() = b.Top;
        if (W.BackXCell() == &W.TitleMenu.i_TitleBackX) W.TitleMenu.b_BackPlacedByUser = true;
    }
}

void TSetupMenuPlacement::ButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    auto* control = static_cast<TControl*>(Sender);
    // A right-button release opens the popup for the control's kind only when no left drag is
    // under way; a label is stored in PopupLabel first for the popup's commands.
    if (Button == mbRight && !b_Dragging) {
        if (dynamic_cast<TSubButtonImage*>(control) != nullptr) {
            W.OpenPopup(TSetupMenuWindow::pkChapterButton);
        } else if (dynamic_cast<TButtonImage*>(control) != nullptr) {
            W.OpenPopup(TSetupMenuWindow::pkTitleButton);
        } else if (auto* label = dynamic_cast<TLabel*>(control); label != nullptr) {
            W.PopupLabel = label;
            W.OpenPopup(TSetupMenuWindow::pkText);
        }
        return;
    }
    // Only the left button ends a drag.
    if (Button != mbLeft) return;
    b_Dragging = false;
    // Releasing applies the lock-ratio setting again: always for a chapter button, and for a title
    // button only when the drag resized it (zone other than move).
    if (auto* sub = dynamic_cast<TSubButtonImage*>(control); sub != nullptr) sub->SetLockRatio(sub->b_LockRatio);
    else if (auto* title = dynamic_cast<TButtonImage*>(control); title != nullptr && DragZone != MenuLayout::ZoneMove)
        title->SetLockRatio(title->Clip != nullptr ? title->Clip->Picture : nullptr, title->b_LockRatio);
}
