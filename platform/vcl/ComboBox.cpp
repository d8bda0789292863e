// TCustomComboBox and its dropped list (declared in StdCtrls.h).
#include "platform/vcl/StdCtrls.h"

#include <cctype>

#include "platform/vcl/DropDown.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The face's 3D frame and the button's width, as the system draws a combo box.
constexpr int FaceFrame = 2;
// For a 145-wide box the button spans 126 to 143; it never starts left of the frame.
constexpr int ButtonWidth = 17;

}  // namespace

// The dropped list reports to its combo.
class TCustomComboBox::TListHost : public TDropDownHost {
public:
    // Owned by the combo and freed in its destructor; it only forwards the list's two events.
    explicit TListHost(TCustomComboBox* Combo) : m_combo(Combo) {}
    void DropDownPicked(int Index) override { m_combo->ListPicked(Index); }
    void DropDownDismissed() override { m_combo->ListDismissed(); }

private:
    TCustomComboBox* m_combo;
};

// The combo's items: clearing and deleting move the selection as the system's combo box does.
class TComboBoxStrings : public TStringList {
public:
    // Clear and Delete report after the list has changed, so the combo's index fix-up sees the new
    // count.
    explicit TComboBoxStrings(TCustomComboBox* Combo) : m_combo(Combo) {}
    void Clear() override {
        TStringList::Clear();
        m_combo->ItemsCleared();
    }
    void Delete(int Index) override {
        TStringList::Delete(Index);
        m_combo->ItemDeleted(Index);
    }

private:
    TCustomComboBox* m_combo;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), m_items(new TComboBoxStrings(this)), m_canvas(new TCanvas()),
      m_listHost(new TListHost(this)) {
    // OnClick is not raised by raw clicks; SelectByPerson raises it for real picks.
    ControlStyle() << csOpaque << csDoubleClicks;
    ControlStyle() >> csClickEvents;  // OnClick comes from a pick
    SetBounds(GetLeft(), GetTop(), 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    // Every item change checks the selected index against the new count.
    m_items->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
    // Creates or drops the edit for the current style.
    UpdateEdit();
}

TCustomComboBox::~TCustomComboBox() {
    // Marks the component as being destroyed, which UpdateEdit checks, so messages arriving during
    // teardown create no new edit.
    Destroying();
    delete m_edit;
    m_edit = nullptr;
    delete m_dropDown;
    m_dropDown = nullptr;
    delete m_listHost;
    if (GetParent() != nullptr) GetParent()->RemoveControl(this);
    DestroyWnd();
    // Items and canvas go last, after the window is destroyed, since painting and item handling
    // use them.
    delete m_items;
    delete m_canvas;
}

void TCustomComboBox::ItemsChanged(TObject*) {
    // Example: 3 items with index 2, changed down to 2 items, leaves no selection.
    if (m_itemIndex >= m_items->Count()) m_itemIndex = -1;
    Invalidate();
}

void TCustomComboBox::ItemsCleared() {
    // Nothing was selected, so the face and edit stay as they are.
    if (m_itemIndex < 0) return;
    m_itemIndex = -1;
    // A list-only face shows nothing once its item is gone; an edit keeps its text.
    if (m_edit == nullptr) TControl::SetText(String());
}

void TCustomComboBox::ItemDeleted(int Index) {
    // Example: with index 3, deleting item 1 moves the selection to 2; deleting item 3 itself
    // clears it.
    if (Index == m_itemIndex) ItemsCleared();
    else if (Index < m_itemIndex) --m_itemIndex;
}

void TCustomComboBox::SetItemIndex(int Value) {
    // Anything below -1 or past the end is treated as no selection.
    if (Value < -1 || Value >= m_items->Count()) Value = -1;
    m_itemIndex = Value;
    // The face shows the item; code that sets it hears no OnChange.
    if (Value >= 0) TControl::SetText(m_items->Strings(Value));
    else if (m_style == csDropDownList || IsOwnerDraw()) TControl::SetText(String());
    Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (Value == m_style) return;
    m_style = Value;
    UpdateEdit();
    Invalidate();
}

void TCustomComboBox::UpdateEdit() {
    if (GetComponentState().Contains(csDestroying)) return;
    // Only styles with typed text get an edit; the other styles draw their face themselves.
    bool wanted = m_style == csDropDown || m_style == csSimple;
    if (!wanted) {
        delete m_edit;
        m_edit = nullptr;
        return;
    }
    if (m_edit == nullptr) {
        m_edit = new TEdit(this);
        m_edit->SetBorderStyle(bsNone);
        // The edit is a part of the box: Tab stops at the box, which hands the edit the focus.
        m_edit->SetTabStop(false);
        m_edit->SetParentFont(true);
        m_edit->SetParent(this);
        // The guard keeps the first copy of the text from reaching EditChanged as typing.
        m_syncingText = true;
        m_edit->SetText(GetText());
        m_syncingText = false;
        m_edit->OnChange = [this](TObject*) { EditChanged(); };
        // The list keys work from the edit too.
        m_edit->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
            // Return and Escape are taken only while the list is open; otherwise they stay with
            // the edit.
            bool listKey = Key == VK_UP || Key == VK_DOWN || Key == VK_F4 ||
                           (GetDroppedDown() && (Key == VK_RETURN || Key == VK_ESCAPE));
            if (listKey) KeyDown(Key, Shift);
        };
    }
    // Reapplied on every call, which also runs on resizes and colour changes, so the edit follows
    // the box.
    m_edit->SetMaxLength(m_maxLength);
    m_edit->SetCharCase(m_charCase);
    m_edit->SetColor(GetColor());
    m_edit->SetBoundsRect(ItemRect());
}

void TCustomComboBox::EditChanged() {
    // Text pushed into the edit by code arrives here with the guard set and is ignored.
    if (m_syncingText) return;
    // A person typed: the combo's text follows the edit's, and that is a change.
    m_syncingText = true;
    TControl::SetText(m_edit->GetText());
    m_syncingText = false;
    Change();
}

void TCustomComboBox::SetFocus() {
    if (m_edit != nullptr) m_edit->SetFocus(); else TWinControl::SetFocus();
}

int TCustomComboBox::GetItemHeight() const {
    // Without a set height, the font's text height of "Wg", a sample with a tall and a descending
    // letter, is used.
    if (m_itemHeight > 0) return m_itemHeight;
    TCanvas measure;
    measure.SetFont(GetFont());
    return measure.TextHeight("Wg");
}

void TCustomComboBox::SetItemHeight(int Value) {
    // Zero or negative heights are ignored and the current one is kept.
    if (Value <= 0) return;
    m_itemHeight = Value;
    Invalidate();
}

bool TCustomComboBox::GetSorted() const { return m_items->GetSorted(); }
void TCustomComboBox::SetSorted(bool Value) { m_items->SetSorted(Value); }

void TCustomComboBox::Clear() {
    m_items->Clear();
    SetItemIndex(-1);
    // Also clears the text of edit styles, which SetItemIndex(-1) leaves as it is.
    TControl::SetText(String());
}

TRect TCustomComboBox::ButtonRect() const {
    // A simple box has no button; the empty rect makes Paint skip it.
    if (m_style == csSimple) return {};
    int right = GetWidth() - FaceFrame;
    return TRect{std::max(FaceFrame, right - ButtonWidth), FaceFrame, right, GetHeight() - FaceFrame};
}

TRect TCustomComboBox::ItemRect() const {
    TRect button = ButtonRect();
    // Example: 145 x 21 in a drop-down style gives an item area from 3,3 to 125,18.
    int right = m_style == csSimple ? GetWidth() - FaceFrame - 1 : button.Left - 1;
    return TRect{FaceFrame + 1, FaceFrame + 1, std::max(FaceFrame + 1, right), GetHeight() - FaceFrame - 1};
}

TCustomListBox* TCustomComboBox::DropDownList() const { return m_dropDown ? m_dropDown->List() : nullptr; }
TWinControl* TCustomComboBox::DropDownWindow() const { return m_dropDown; }

// The window survives closing, so being dropped down means it exists and is visible.
bool TCustomComboBox::GetDroppedDown() const { return m_dropDown != nullptr && m_dropDown->GetVisible(); }

void TCustomComboBox::SetDroppedDown(bool Value) {
    // A simple box has no list to open or close.
    if (Value == GetDroppedDown() || m_style == csSimple) return;
    if (!Value) {
        CloseList();
        return;
    }
    // OnDropDown runs before the list copies the items, so a handler can still change them.
    DropDown();
    // Created on the first opening and reused afterwards.
    if (m_dropDown == nullptr) m_dropDown = new TDropDownWindow(this, m_listHost);
    TListBox* list = m_dropDown->List();
    list->SetFont(GetFont());
    list->SetItemHeight(GetItemHeight());
    list->SetStyle(IsOwnerDraw() ? lbOwnerDrawFixed : lbStandard);
    if (IsOwnerDraw()) {
        // The combo draws its list's items, on the list's surface.
        list->OnDrawItem = [this, list](TWinControl*, int Index, const TRect& Rect, TOwnerDrawState State) {
            // The combo's canvas is lent the list's surface for the draw and detached again
            // afterwards.
            AttachCanvas(m_canvas, list->GetCanvas());
            m_canvas->SetFont(list->GetCanvas()->GetFont());
            m_canvas->SetBrush(list->GetCanvas()->GetBrush());
            DrawItem(Index, Rect, State);
            m_canvas->SetTarget(nullptr);
        };
    } else {
        list->OnDrawItem = nullptr;
    }
    // Sized first, so that the selected item is scrolled into the rows the list really has.
    int rows = std::clamp(m_items->Count(), 1, m_dropDownCount);
    // The list opens just below the box, in screen coordinates.
    TPoint origin = ClientToScreen({0, GetHeight()});
    list->SetBounds(1, 1, GetWidth() - 2, rows * GetItemHeight());
    list->GetItems()->Assign(m_items);
    list->SetTopIndex(0);
    list->SetItemIndex(m_itemIndex);
    // Two pixels taller and wider than the list, for the 1-pixel border around it.
    m_dropDown->Open(TRect{origin.x, origin.y, origin.x + GetWidth(), origin.y + rows * GetItemHeight() + 2});
    Invalidate();
}

void TCustomComboBox::CloseList() {
    // The flag stops a second close while Shut is still running.
    if (m_dropDown == nullptr || m_closing) return;
    m_closing = true;
    m_dropDown->Shut();
    m_closing = false;
    Invalidate();
    CloseUp();
}

void TCustomComboBox::ListPicked(int Index) {
    // The list is closed before the pick acts, and picking the current item does nothing more.
    CloseList();
    if (Index >= 0 && Index != m_itemIndex) SelectByPerson(Index);
}

void TCustomComboBox::ListDismissed() { CloseList(); }

// Order of a person's pick: new index and text, then OnClick, then OnSelect or OnChange.
void TCustomComboBox::SelectByPerson(int Index) {
    if (Index < 0 || Index >= m_items->Count()) return;
    SetItemIndex(Index);
    Click();
    Select();
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
    // As the VCL: a pick tells OnSelect when someone listens, else it counts as a change.
    if (OnSelect) OnSelect(this); else Change();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// Without a handler, the rect is filled and the item's text drawn 2 pixels in, over the fill.
void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    m_canvas->FillRect(Rect);
    if (Index >= 0 && Index < m_items->Count()) {
        m_canvas->GetBrush()->SetStyle(bsClear);
        m_canvas->TextOut(Rect.Left + 2, Rect.Top, m_items->Strings(Index));
        m_canvas->GetBrush()->SetStyle(bsSolid);
    }
}

void TCustomComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_PAINT:
            // A nonzero WParam is taken as a canvas to paint the face onto; the normal handling
            // follows either way.
            if (Message.WParam != 0)
                PaintOnto(m_canvas, reinterpret_cast<TCanvas*>(Message.WParam), {0, 0}, GetClientWidth(),
                          GetClientHeight(), [this] { Paint(); });
            TWinControl::Dispatch(Message);
            return;
        case CN_DRAWITEM:
            CNDrawItem(Message);
            return;
        case CB_GETDROPPEDSTATE:
            // Answered here because the list is this code's own window, not a system one.
            Message.Result = GetDroppedDown() ? 1 : 0;
            return;
        case CB_SHOWDROPDOWN:
            SetDroppedDown(Message.WParam != 0);
            Message.Result = 1;
            return;
        case CB_SETITEMHEIGHT:
            SetItemHeight(static_cast<int>(Message.LParam));
            return;
        case CB_GETITEMHEIGHT:
            Message.Result = GetItemHeight();
            return;
        case CB_GETCURSEL:
            Message.Result = m_itemIndex;
            return;
        case CB_SETCURSEL:
            // Through intptr_t, so a -1 passed as a wide unsigned value comes back as -1.
            SetItemIndex(static_cast<int>(static_cast<std::intptr_t>(Message.WParam)));
            // Reports the index really set: -1 for a value out of range.
            Message.Result = m_itemIndex;
            return;
        case WM_GETDLGCODE:
            // Arrow keys and characters stay with the box instead of moving focus.
            Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return;
        case WM_SETTEXT:
            TWinControl::Dispatch(Message);
            // Text set from code shows in the edit without counting as typing.
            if (m_edit != nullptr && !m_syncingText) {
                m_syncingText = true;
                m_edit->SetText(GetText());
                m_syncingText = false;
            }
            return;
        case WM_SIZE:
        case CM_COLORCHANGED:
            TWinControl::Dispatch(Message);
            // Size and colour changes re-lay and recolour the edit.
            if (m_edit != nullptr) UpdateEdit();
            return;
        case CM_ENABLEDCHANGED:
        case CM_FOCUSCHANGED:
        case CM_TEXTCHANGED:
            // These change the face's look; the message still gets the normal handling.
            Invalidate();
            break;
        default:
            break;
    }
    TWinControl::Dispatch(Message);
}

void TCustomComboBox::Paint() {
    TCanvas* c = m_canvas;
    TRect client = GetClientRect();
    // The whole face is painted on the combo's own canvas.
    FillBackground(c, client, GetColor());
    DrawSunkenBorder(c, client);
    PaintFaceItem(c);
    TRect button = ButtonRect();
    if (button.Width() > 0) {
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(button);
        c->GetBrush()->SetColor(clBtnShadow);
        c->FrameRect(button);
        // The arrow is centred on the button: for a button from 126,2 to 143,19 it points down
        // from 131,9 and 137,9 to 134,12.
        int x = (button.Left + button.Right) / 2;
        int y = (button.Top + button.Bottom) / 2;
        TColor arrow = GetEnabled() ? clBtnText : clGrayText;
        c->GetBrush()->SetColor(arrow);
        c->GetPen()->SetColor(arrow);
        c->Polygon({TPoint{x - 3, y - 1}, TPoint{x + 3, y - 1}, TPoint{x, y + 2}});
    }
}

void TCustomComboBox::PaintFaceItem(TCanvas* Canvas) {
    TRect r = ItemRect();
    // With the list open, the face drops its focus look.
    bool focused = Focused() && !GetDroppedDown();
    UINT state = (GetEnabled() ? 0 : ODS_DISABLED) | ODS_COMBOBOXEDIT;
    if (focused) state |= ODS_SELECTED | ODS_FOCUS;
    // Owner-drawn faces are drawn through the same draw-item path as the list's items.
    if (IsOwnerDraw()) {
        DrawFaceItem(Canvas, m_itemIndex, r, state);
        return;
    }
    // Saved and restored, so the clip and font set here do not carry over into the button
    // painting.
    int saved = Canvas->SaveDC();
    Canvas->IntersectClipRect(r);
    Canvas->SetFont(GetFont());
    Canvas->GetBrush()->SetStyle(bsSolid);
    // Only the list-only style shows the focused face highlighted; edit styles show the plain
    // colour.
    Canvas->GetBrush()->SetColor(focused && m_style == csDropDownList ? clHighlight : GetColor());
    if (focused && m_style == csDropDownList) Canvas->GetFont()->SetColor(clHighlightText);
    if (!GetEnabled()) Canvas->GetFont()->SetColor(clGrayText);
    Canvas->FillRect(r);
    Canvas->GetBrush()->SetStyle(bsClear);
    TRect text = r;
    Canvas->DrawText(GetText(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    Canvas->RestoreDC(saved);
    if (focused && m_style == csDropDownList) Canvas->DrawFocusRect(r);
}

void TCustomComboBox::DrawFaceItem(TCanvas* Onto, int Index, const TRect& Rect, UINT ItemState) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    // With no selection, -1 becomes the largest UINT; CNDrawItem turns it back into -1.
    dis.itemID = static_cast<UINT>(Index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ItemState;
    dis.hwndItem = GetHandle();
    dis.hDC = HDCFromCanvas(Onto);
    dis.rcItem = RECT{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    int saved = Onto->SaveDC();
    // Sent to the parent as WM_DRAWITEM, or with no parent straight to this control as
    // CN_DRAWITEM.
    if (GetParent() != nullptr) GetParent()->Perform(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    else Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    Onto->RestoreDC(saved);
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    TOwnerDrawState state = OwnerDrawStateFromODS(dis->itemState);
    AttachCanvas(m_canvas, CanvasFromHDC(dis->hDC));
    m_canvas->SetFont(GetFont());
    m_canvas->GetBrush()->SetStyle(bsSolid);
    m_canvas->GetBrush()->SetColor(GetColor());
    if (state.Contains(odSelected)) {
        m_canvas->GetBrush()->SetColor(clHighlight);
        m_canvas->GetFont()->SetColor(clHighlightText);
    }
    TRect r{dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom};
    // A negative item, meaning no selection, only fills the rect.
    if (static_cast<int>(dis->itemID) >= 0) DrawItem(static_cast<int>(dis->itemID), r, state);
    else m_canvas->FillRect(r);
    if (state.Contains(odFocused)) m_canvas->DrawFocusRect(r);
    // Reports the item as drawn.
    Message.Result = 1;
}

void TCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    // Alt with Up or Down opens or closes the list, as the system's combo box does.
    if ((Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt)) {
        SetDroppedDown(!GetDroppedDown());
        Key = 0;
        return;
    }
    if (GetDroppedDown()) {
        // While the list is open, it takes the keys it knows.
        if (m_dropDown->ListKey(Key, Shift)) Key = 0;
        return;
    }
    int target = m_itemIndex;
    switch (Key) {
        case VK_UP: target = std::max(0, m_itemIndex - 1); break;
        // Example: index 4 of 5 stays 4; on an empty list the target is -1 and nothing happens.
        case VK_DOWN: target = std::min(m_items->Count() - 1, m_itemIndex + 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = m_items->Count() - 1; break;
        case VK_F4: SetDroppedDown(true); Key = 0; return;
        default: return;
    }
    Key = 0;
    // Index -1 with Up gives 0, so the first item is picked.
    if (target != m_itemIndex && target >= 0) SelectByPerson(target);
}

void TCustomComboBox::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    // Edit styles leave typing to their edit.
    if (Key == 0 || m_style == csDropDown || m_style == csSimple) return;
    // Incremental search: the first item starting with the typed letter after the current one.
    if (static_cast<unsigned char>(Key) < 0x20) return;
    int n = m_items->Count();
    for (int k = 1; k <= n; ++k) {
        // Starts after the current item and wraps: index 2 of 5 checks 3, 4, 0, 1, then 2; with no
        // selection it starts at 0.
        int i = (m_itemIndex + k + n) % n;
        const String s = m_items->Strings(i);
        // Only the first letter counts, compared without case, one byte at a time.
        if (!s.empty() && std::toupper(static_cast<unsigned char>(s[0])) == std::toupper(static_cast<unsigned char>(Key))) {
            if (i != m_itemIndex) SelectByPerson(i);
            break;
        }
    }
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // The box takes focus before the list opens.
        if (CanFocus() && !Focused()) SetFocus();
        bool onButton = ButtonRect().Contains({X, Y});
        // List-only and owner-drawn faces open on any click; edit styles only on the button.
        if (m_style != csSimple && (onButton || m_style == csDropDownList || IsOwnerDraw()))
            SetDroppedDown(!GetDroppedDown());
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::DoExit() {
    // Leaving the box dismisses an open list without a pick.
    if (GetDroppedDown()) ListDismissed();
    TWinControl::DoExit();
}
