/*
 * Implements the control tree that forms are built from. TControl holds bounds and properties; its
 * setters report each change as a message sent through Perform, which runs WindowProc, then
 * WndProc, then Dispatch, then DefaultHandler. TWinControl adds a list of children ordered bottom
 * to top, a tab order list, alignment, and a toolkit widget plus an HWND that are created lazily
 * and registered in g_handles. TGraphicControl and TCustomControl paint by pointing their own
 * canvas at the canvas they are handed. Toolkit input enters through WidgetMouse, WidgetKeyDown
 * and WidgetKeyUp, which turn it into Win32-style messages. The file-level capture control, hover
 * control and handle map are shared by every control.
 */
#include "platform/vcl/Controls.h"

#include <algorithm>
#include <map>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/AppEvnts.h"
#include "platform/vcl/DropDown.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtControls.h"

namespace {

// The control that gets mouse messages wherever the mouse is. Only SetCaptureControl changes it; a
// destroyed control clears it without any message.
TControl* g_captureControl = nullptr;
// Maps each window handle made in CreateWnd to its control, so FindControl and GetScrollInfo can
// go from a handle back to the control. DestroyWnd erases the entry before destroying the window.
std::map<HWND, TWinControl*> g_handles;
// The control last sent CM_MOUSEENTER. UpdateMouseControl sends leave and enter as it changes; the
// destructor and RemoveControl clear it silently, so no leave is sent to a control that is going
// away.
TControl* g_hoverControl = nullptr;

// Covers the button, move and wheel messages between the two Win32 bounds.
bool IsMouseMessage(UINT Msg) { return Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST; }

// Points a control's own canvas at the surface another canvas draws on, offset to the control's
// position and clipped to its bounds within what the other canvas may touch.
void BindCanvas(TCanvas* Own, TCanvas* Onto, TPoint Offset, int Width, int Height) {
    // Own shares the other canvas's surface until PaintOnto's guard sets the target back to null.
    Own->SetTarget(Onto->GetTarget());
    TRect deviceClip = Onto->DeviceClip();
    // Origins add up. An Onto origin of (10,20) with an offset of (5,3) gives Own the origin
    // (15,23).
    TPoint origin{Onto->GetOrigin().x + Offset.x, Onto->GetOrigin().y + Offset.y};
    Own->SetOrigin(origin);
    // Clips to the control's own size first, in Own's coordinates.
    Own->IntersectClipRect(Rect(0, 0, Width, Height));
    // Shifting the device clip by the negative origin puts it in Own's coordinates. With origin
    // (15,23), a device clip of (0,0,100,100) becomes (-15,-23,85,77) before it is intersected.
    OffsetRect(deviceClip, -origin.x, -origin.y);
    Own->IntersectClipRect(deviceClip);
}

}  // namespace

// Binds Own onto Onto, runs Paint, and always detaches Own afterwards, because the guard's
// destructor also runs if Paint throws.
void PaintOnto(TCanvas* Own, TCanvas* Onto, TPoint Offset, int Width, int Height, const std::function<void()>& Paint) {
    BindCanvas(Own, Onto, Offset, Width, Height);
    // A scope guard: SetTarget(nullptr) runs when the block is left by any path.
    struct Unbind {
        TCanvas* c;
        ~Unbind() { c->SetTarget(nullptr); }
    } unbind{Own};
    Paint();
}

// Draws two one-pixel frames, shadow outside and dark shadow inside. FrameRect draws with the
// brush colour, so the colour is set before each frame.
void DrawSunkenBorder(TCanvas* Canvas, const TRect& Rect) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(clBtnShadow);
    Canvas->FrameRect(Rect);
    TRect inner = Rect;
    // Moves one pixel inward on every side for the second ring.
    InflateRect(inner, -1, -1);
    Canvas->GetBrush()->SetColor(cl3DDkShadow);
    Canvas->FrameRect(inner);
}

// Forces a solid brush so that FillRect paints Color even if a hollow style was left on the
// canvas.
void FillBackground(TCanvas* Canvas, const TRect& Rect, TColor Color) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Color);
    Canvas->FillRect(Rect);
}

// Created during static initialisation, so it already exists for any control that handles a mouse
// message.
TMouse* Mouse = new TMouse();

// Packs a shift state into the MK_ flags of a mouse message's WParam. For example, Ctrl held with
// the left button gives MK_LBUTTON | MK_CONTROL. KeysToShiftState reverses it.
WPARAM ShiftStateToKeys(TShiftState Shift) {
    WPARAM k = 0;
    if (Shift.Contains(ssLeft)) k |= MK_LBUTTON;
    if (Shift.Contains(ssRight)) k |= MK_RBUTTON;
    if (Shift.Contains(ssMiddle)) k |= MK_MBUTTON;
    if (Shift.Contains(ssShift)) k |= MK_SHIFT;
    if (Shift.Contains(ssCtrl)) k |= MK_CONTROL;
    // Alt has no MK_ flag; the toolkit side keeps it in bit 15 so that it survives the trip.
    if (Shift.Contains(ssAlt)) k |= 0x8000;
    return k;
}

// The exact inverse of ShiftStateToKeys, including bit 0x8000 for Alt. Example: MK_RBUTTON |
// 0x8000 gives {ssRight, ssAlt}.
TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState s;
    if (Keys & MK_LBUTTON) s << ssLeft;
    if (Keys & MK_RBUTTON) s << ssRight;
    if (Keys & MK_MBUTTON) s << ssMiddle;
    if (Keys & MK_SHIFT) s << ssShift;
    if (Keys & MK_CONTROL) s << ssCtrl;
    if (Keys & 0x8000) s << ssAlt;
    return s;
}

// Key messages carry the modifiers in LParam (bit 29 is Alt as in Win32; we add Shift and Ctrl).
TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState s;
    // Example: key data with bits 29 and 26 set gives {ssAlt, ssCtrl}.
    if (KeyData & (1 << 29)) s << ssAlt;
    if (KeyData & (1 << 27)) s << ssShift;
    if (KeyData & (1 << 26)) s << ssCtrl;
    return s;
}

LPARAM ShiftStateToKeyData(TShiftState Shift) {
    // Starts at 1, a repeat count of one in the low word as in Win32 key data. A round trip
    // through KeyDataToShiftState keeps Alt, Shift and Ctrl and drops mouse buttons.
    LPARAM l = 1;
    if (Shift.Contains(ssAlt)) l |= (1 << 29);
    if (Shift.Contains(ssShift)) l |= (1 << 27);
    if (Shift.Contains(ssCtrl)) l |= (1 << 26);
    return l;
}

// ---- TControl ----------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), m_color(clWindow) {
    // Perform calls WindowProc, so replacing it lets code see or change every message before
    // WndProc does.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    m_font = new TFont();
    // Any change to the font, including one made through Assign, runs FontChanged.
    m_font->OnChange = [this](TObject* s) { FontChanged(s); };
    // By default a control captures the mouse on a left press, produces click events, and tells
    // double clicks apart.
    m_controlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

TControl::~TControl() {
    Destroying();
    // Clears the global pointers so they can never point at a freed control.
    if (g_captureControl == this) g_captureControl = nullptr;
    if (g_hoverControl == this) g_hoverControl = nullptr;
    // Undoes the free notification that SetPopupMenu set up.
    if (m_popupMenu != nullptr) m_popupMenu->RemoveFreeNotification(this);
    if (m_action != nullptr) m_action->UnRegisterClient(this);
    // For a windowed or graphic control, the derived destructor has already left the parent, and
    // RemoveControl sets m_parent to null, so this only acts for other controls.
    if (m_parent != nullptr) m_parent->RemoveControl(this);
    delete m_font;
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Drops a menu or action as it is freed, so later clicks and popups do not reach it.
    if (Operation == opRemove && AComponent == m_popupMenu) m_popupMenu = nullptr;
    if (Operation == opRemove && AComponent == m_action) m_action = nullptr;
}

void TControl::Loaded() {
    // Once loading is done the parent is known. The control takes the parent's colour and font if
    // it inherits them, then asks the parent to lay out again, since Realign did nothing while
    // loading.
    TComponent::Loaded();
    if (m_parent != nullptr) {
        if (m_parentColor) ParentColorChanged();
        if (m_parentFont) ParentFontChanged();
    }
    RequestAlign();
}

// Moving to a new parent removes the control from the old one before InsertControl sets m_parent.
// Setting the same parent does nothing. Only direct self-parenting is caught here; deeper cycles
// are caught in InsertControl.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == m_parent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (m_parent != nullptr) m_parent->RemoveControl(this);
    if (AParent != nullptr) AParent->InsertControl(this);
}

void TControl::BringToFront() {
    if (m_parent == nullptr) {
        // A top-level control has no sibling list; only its widget is raised.
        if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HasBridge()) w->Bridge()->Raise();
        return;
    }
    // m_controls runs bottom to top. After the erase, InsertIntoZOrder puts the control at the top
    // of its group, graphic or windowed.
    auto& v = m_parent->m_controls;
    std::erase(v, this);
    m_parent->InsertIntoZOrder(this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HasBridge()) w->Bridge()->Raise();
    Invalidate();
}

void TControl::SendToBack() {
    if (m_parent == nullptr) return;
    auto& v = m_parent->m_controls;
    std::erase(v, this);
    // The bottom of this control's group: graphic controls sit below every windowed one.
    auto pos = v.begin();
    // A windowed control goes just before the first remaining windowed one, above all graphic
    // controls. A graphic control goes to index 0.
    if (m_windowed)
        pos = std::find_if(v.begin(), v.end(), [](TControl* c) { return c->m_windowed; });
    // The control is put back at its place in the bottom-to-top list.
    v.insert(pos, this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HasBridge()) w->Bridge()->Lower();
    m_parent->Invalidate();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Negative sizes become 0, then the maximum applies, then the minimum, so the minimum wins if
    // they conflict. Example: MinWidth 20 and MaxWidth 100 turn a request of -5 into 20 and a
    // request of 150 into 100.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (m_constraints.MaxWidth > 0) AWidth = std::min(AWidth, m_constraints.MaxWidth);
    if (m_constraints.MaxHeight > 0) AHeight = std::min(AHeight, m_constraints.MaxHeight);
    AWidth = std::max(AWidth, m_constraints.MinWidth);
    AHeight = std::max(AHeight, m_constraints.MinHeight);
    // Bounds that are unchanged after clamping send no messages, no realign and no Resize.
    if (ALeft == m_left && ATop == m_top && AWidth == m_width && AHeight == m_height) return;
    // Computed before the fields are overwritten, because each needs the old values.
    bool resized = AWidth != m_width || AHeight != m_height;
    bool moved = ALeft != m_left || ATop != m_top;
    if (!m_windowed) Invalidate();  // the old place
    m_left = ALeft;
    m_top = ATop;
    m_width = AWidth;
    m_height = AHeight;
    // TWinControl overrides this to move its widget and lay out its own children.
    BoundsChanged();
    // A window hears of its new place and size as the system tells it.
    if (m_windowed && moved) Perform(WM_MOVE, 0, MAKELPARAM(ALeft, ATop));
    // A form sends its own, with the kind of sizing and its client size (FormWindow.cpp).
    if (m_windowed && resized && dynamic_cast<TCustomForm*>(this) == nullptr)
        Perform(WM_SIZE, 0, MAKELPARAM(AWidth, AHeight));
    if (!m_windowed) Invalidate();  // the new place
    // The parent lays out again. If that sizes this control again, the nested Realign stops at
    // m_aligning.
    RequestAlign();
    // Resize and OnResize run only for a real size change, never during loading.
    if (resized && !GetComponentState().Contains(csLoading)) Resize();
}

void TControl::BoundsChanged() {}

TRect TControl::GetClientRect() const { return Rect(0, 0, m_width, m_height); }

// Keeps the non-client difference. With a width of 200 and a client width of 180, setting the
// client width to 100 calls SetWidth(120).
void TControl::SetClientWidth(int v) { SetWidth(m_width - GetClientWidth() + v); }
void TControl::SetClientHeight(int v) { SetHeight(m_height - GetClientHeight() + v); }

namespace {

// The frame of a child window that has one (an MDI child); zero for every other control.
TRect ChildFrame(const TControl* Control) {
    // Only a form that has a parent has a frame here; a top-level form's frame is taken in
    // ClientOrigin.
    auto* form = dynamic_cast<const TCustomForm*>(Control);
    return form != nullptr && Control->GetParent() != nullptr ? form->FrameMetrics() : TRect{};
}

}  // namespace

// Screen position of the client area's top-left, found by adding positions up the parent chain.
// Example: a top-level form at (100,50) with frame Left 4 and Top 30 has origin (104,80); a child
// at (10,10) inside it has origin (114,90).
TPoint TControl::ClientOrigin() const {
    if (m_parent == nullptr) {
        // A top-level window: the client starts inside its frame.
        if (auto* w = dynamic_cast<const TWinControl*>(this)) {
            if (auto* f = dynamic_cast<const TCustomForm*>(w)) {
                TRect frame = f->FrameMetrics();
                return {m_left + frame.Left, m_top + frame.Top};
            }
        }
        return {m_left, m_top};
    }
    // Recursion ends at the top-level control.
    TPoint p = m_parent->ClientOrigin();
    const TRect frame = ChildFrame(this);
    return {p.x + m_left + frame.Left, p.y + m_top + frame.Top};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    // Screen coordinates are client coordinates plus ClientOrigin; ScreenToClient below subtracts
    // the same origin.
    TPoint o = ClientOrigin();
    return {p.x + o.x, p.y + o.y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.x - o.x, p.y - o.y};
}

void TControl::SetAlign(TAlign v) {
    if (v == m_align) return;
    m_align = v;
    RequestAlign();
}

void TControl::RequestAlign() {
    // Layout belongs to the parent, so only it is asked. A control without a parent ignores
    // alignment.
    if (m_parent != nullptr) m_parent->Realign();
}

void TControl::SetVisible(bool v) {
    if (v == m_visible) return;
    // Invalidate returns while the control is hidden. When hiding, the first call repaints the old
    // area; when showing, the second call paints the new one.
    if (!m_windowed) Invalidate();
    m_visible = v;
    // TWinControl answers this by showing or hiding its widget.
    Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
    if (!m_windowed) Invalidate();
    // A window hidden under the mouse (a mode's first window shown in its place) leaves its
    // hovered control lit unless that control is told the mouse has gone.
    if (!v && g_hoverControl != nullptr) {
        auto* windowed = dynamic_cast<TWinControl*>(this);
        // ContainsControl also finds grandchildren, so hiding a panel clears hover from a button
        // nested anywhere inside it.
        if (g_hoverControl == this || (windowed != nullptr && windowed->ContainsControl(g_hoverControl)))
            UpdateMouseControl(nullptr);
    }
    RequestAlign();
}

bool TControl::Showing() const {
    // Showing is true only if every control up the chain is visible and the root is a form; a
    // control under a hidden panel or a loose root is not showing.
    for (const TControl* c = this; c != nullptr; c = c->m_parent) {
        if (!c->m_visible) return false;
        if (c->m_parent == nullptr) return dynamic_cast<const TCustomForm*>(c) != nullptr;
    }
    return false;
}

void TControl::SetEnabled(bool v) {
    if (v == m_enabled) return;
    m_enabled = v;
    // Sent even when nothing but the flag changed, so the control repaints in its new state.
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor v) {
    // An explicit colour stops inheriting, even when it equals the current colour.
    m_parentColor = false;
    if (v == m_color) return;
    m_color = v;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool v) {
    if (v == m_parentColor) return;
    m_parentColor = v;
    // Turning inheritance on takes the parent's colour at once. Turning it off keeps the current
    // colour.
    if (v && m_parent != nullptr) ParentColorChanged();
}

void TControl::ParentColorChanged() { Perform(CM_PARENTCOLORCHANGED, 0, 0); }
void TControl::ParentFontChanged() { Perform(CM_PARENTFONTCHANGED, 0, 0); }

// Copies the settings; the Assign fires OnChange, so FontChanged clears ParentFont.
void TControl::SetFont(TFont* v) { m_font->Assign(v); }

void TControl::FontChanged(TObject*) {
    // m_fontFromParent is true only during the Assign in CM_PARENTFONTCHANGED, so an inherited
    // font keeps ParentFont on while any other change turns it off.
    if (!m_fontFromParent) m_parentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool v) {
    if (v == m_parentFont) return;
    m_parentFont = v;
    if (v && m_parent != nullptr) ParentFontChanged();
}

void TControl::SetText(const String& v) {
    // Equal text sends nothing. Otherwise WM_SETTEXT carries a pointer to v, which DefaultHandler
    // copies, and CM_TEXTCHANGED then repaints.
    if (v == GetText()) return;
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&v));
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetShowHint(bool v) {
    // As with colour, an explicit value stops inheriting from the parent even when it equals the
    // current value.
    m_parentShowHint = false;
    if (v == m_showHint) return;
    m_showHint = v;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool v) {
    if (v == m_parentShowHint) return;
    m_parentShowHint = v;
    if (v && m_parent != nullptr) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor v) {
    if (v == m_cursor) return;
    m_cursor = v;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetAction(TBasicAction* v) {
    if (v == m_action) return;
    // The old action stops updating this control before the new one is linked.
    if (m_action != nullptr) {
        m_action->UnRegisterClient(this);
        m_action->RemoveFreeNotification(this);
    }
    m_action = v;
    if (m_action == nullptr) return;
    m_action->RegisterClient(this);
    // While loading, CheckDefaults is true, so the action fills in only properties the stream left
    // at their defaults.
    ActionChange(m_action, GetComponentState().Contains(csLoading));
}

// Copies the action's caption, enabled state, hint and visibility. With CheckDefaults, each is
// copied only where the control still has its default: empty caption or hint, enabled or visible
// true. For example, a loading button with caption "OK" keeps it. Non-custom actions are ignored.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (action == nullptr) return;
    if (!CheckDefaults || GetCaption().empty()) SetCaption(action->GetCaption());
    if (!CheckDefaults || GetEnabled()) SetEnabled(action->GetEnabled());
    if (!CheckDefaults || GetHint().empty()) SetHint(action->GetHint());
    if (!CheckDefaults || GetVisible()) SetVisible(action->GetVisible());
}

void TControl::SetPopupMenu(TPopupMenu* v) {
    if (m_popupMenu != nullptr) m_popupMenu->RemoveFreeNotification(this);
    m_popupMenu = v;
    // The free notification makes Notification clear m_popupMenu when the menu is freed.
    if (v != nullptr) v->FreeNotification(this);
}

void TControl::Invalidate() {
    // A graphic control has no widget, so it marks its bounds in the parent's widget. A hidden or
    // loose control marks nothing.
    if (m_parent == nullptr || !m_visible) return;
    if (m_parent->HasBridge()) m_parent->Bridge()->UpdateRect(GetBoundsRect());
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::Update() {
    // Painting happens in the nearest windowed ancestor, which paints its pending area.
    if (m_parent != nullptr) m_parent->Update();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    // Synchronous: the message is fully handled before Perform returns. Result stays 0 unless a
    // handler sets it.
    TMessage m{Msg, WParam, LParam, 0};
    if (WindowProc) WindowProc(m); else WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    // Without double clicks a second press is an ordinary press.
    if (!m_controlStyle.Contains(csDoubleClicks)) {
        switch (Message.Msg) {
            case WM_LBUTTONDBLCLK: Message.Msg = WM_LBUTTONDOWN; break;
            case WM_RBUTTONDBLCLK: Message.Msg = WM_RBUTTONDOWN; break;
            case WM_MBUTTONDBLCLK: Message.Msg = WM_MBUTTONDOWN; break;
            default: break;
        }
    }
    // csLButtonDown follows the left button on this control for code that reads the control state.
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) m_controlState << csLButtonDown;
    if (Message.Msg == WM_LBUTTONUP) m_controlState >> csLButtonDown;
    // The wheel is left out because, in Win32, its coordinates are screen and not client
    // positions.
    if (IsMouseMessage(Message.Msg) && Message.Msg != WM_MOUSEWHEEL) {
        TPoint p = ClientToScreen({Message.XPos(), Message.YPos()});
        Mouse->SetTrackedPos(p);
    }
    // Dispatch is virtual, so derived classes handle their messages before the base switch.
    Dispatch(Message);
}

// On a left press the control may take the capture and mark itself clicked; a double click also
// fires DblClick before MouseDown with ssDouble. On a left release it gives up the capture and
// clicks if it was pressed. MouseUp always runs; a right release may then open the popup menu.
void TControl::DoMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double) {
    TShiftState shift = KeysToShiftState(Message.Keys());
    int x = Message.XPos();
    int y = Message.YPos();
    if (Down) {
        if (Button == mbLeft) {
            if (m_controlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
            if (m_controlStyle.Contains(csClickEvents)) m_controlState << csClicked;
            if (Double && m_controlStyle.Contains(csClickEvents)) DblClick();
        }
        if (Double) shift << ssDouble;
        MouseDown(Button, shift, x, y);
        return;
    }
    if (Button == mbLeft) {
        if (m_controlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
        // csClicked is set only by a left press with csClickEvents, so a release that arrives
        // without a press never clicks. A press inside, a drag out and a release at (-5,3) clears
        // the flag without calling Click.
        if (m_controlState.Contains(csClicked)) {
            m_controlState >> csClicked;
            if (GetClientRect().Contains({x, y})) Click();
        }
    }
    MouseUp(Button, shift, x, y);
    // The popup opens after MouseUp, at the screen point of the release, and records this control
    // as PopupComponent.
    if (Button == mbRight && m_popupMenu != nullptr && GetClientRect().Contains({x, y})) {
        TPoint p = ClientToScreen({x, y});
        m_popupMenu->SetPopupComponent(this);
        m_popupMenu->Popup(p.x, p.y);
    }
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_LBUTTONDOWN: DoMouseButton(Message, mbLeft, true, false); break;
        case WM_LBUTTONDBLCLK: DoMouseButton(Message, mbLeft, true, true); break;
        case WM_LBUTTONUP: DoMouseButton(Message, mbLeft, false, false); break;
        case WM_RBUTTONDOWN: DoMouseButton(Message, mbRight, true, false); break;
        case WM_RBUTTONDBLCLK: DoMouseButton(Message, mbRight, true, true); break;
        case WM_RBUTTONUP: DoMouseButton(Message, mbRight, false, false); break;
        case WM_MBUTTONDOWN: DoMouseButton(Message, mbMiddle, true, false); break;
        case WM_MBUTTONDBLCLK: DoMouseButton(Message, mbMiddle, true, true); break;
        case WM_MBUTTONUP: DoMouseButton(Message, mbMiddle, false, false); break;
        case WM_MOUSEMOVE: MouseMove(KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos()); break;
        case CM_ENABLEDCHANGED:
        case CM_COLORCHANGED:
        case CM_FONTCHANGED:
        case CM_TEXTCHANGED:
            Invalidate();
            break;
        case CM_PARENTCOLORCHANGED:
            // The colour is set on the field, not through SetColor, which would clear
            // m_parentColor. CM_COLORCHANGED is sent again so the control repaints and a windowed
            // one passes the colour on.
            if (m_parentColor && m_parent != nullptr) {
                TColor c = m_parent->m_color;
                if (c != m_color) {
                    m_color = c;
                    Perform(CM_COLORCHANGED, 0, 0);
                }
            }
            break;
        case CM_PARENTFONTCHANGED:
            if (m_parentFont && m_parent != nullptr) {
                // Set around the Assign so FontChanged keeps m_parentFont on.
                m_fontFromParent = true;
                m_font->Assign(m_parent->m_font);
                m_fontFromParent = false;
            }
            break;
        case CM_PARENTSHOWHINTCHANGED:
            // Takes the parent's value with no further message, so it does not reach grandchildren
            // from here.
            if (m_parentShowHint && m_parent != nullptr) m_showHint = m_parent->m_showHint;
            break;
        default:
            DefaultHandler(Message);
            break;
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    // WM_SETTEXT carries a String* (our texts are UTF-8 strings, not C buffers).
    if (Message.Msg == WM_SETTEXT && Message.LParam != 0) {
        m_text = *reinterpret_cast<const String*>(Message.LParam);
        Message.Result = 1;
    }
}

bool TControl::GetMouseCapture() const { return g_captureControl == this; }

void TControl::SetMouseCapture(bool v) {
    // Turning the capture off releases it only when this control holds it; it never takes the
    // capture from another control.
    if (v) SetCaptureControl(this);
    else if (g_captureControl == this) SetCaptureControl(nullptr);
}

void TControl::Click() {
    // An OnClick handler takes precedence; the action runs only when there is no handler.
    if (OnClick) OnClick(this);
    else if (m_action != nullptr) m_action->Execute();
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

// ---- capture, hover, hit testing ----------------------------------------------------------------

TControl* GetCaptureControl() { return g_captureControl; }

void SetCaptureControl(TControl* Control) {
    // The global is updated before the old holder hears WM_CAPTURECHANGED, so inside that handler
    // GetMouseCapture is already false.
    if (Control == g_captureControl) return;
    TControl* old = g_captureControl;
    g_captureControl = Control;
    if (old != nullptr) old->Perform(WM_CAPTURECHANGED, 0, 0);
}

void UpdateMouseControl(TControl* Under) {
    if (Under == g_hoverControl) return;
    TControl* old = g_hoverControl;
    g_hoverControl = Under;
    // LParam carries the control the message is about, as with CM_MOUSEENTER below.
    if (old != nullptr) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
    // The leave handler may have moved the mouse state on; only enter what is still current.
    if (Under != nullptr && g_hoverControl == Under)
        Under->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Under));
}

TControl* TMouse::GetHoverControl() const { return g_hoverControl; }

namespace {

// The deepest visible control of Parent's tree at a point in Parent's client coordinates.
TControl* HitTest(TWinControl* Parent, TPoint P) {
    // Walks the list from the top, so the topmost visible control under P wins. With no child hit,
    // Parent itself is the answer.
    for (int i = Parent->ControlCount() - 1; i >= 0; --i) {
        TControl* c = Parent->Controls(i);
        if (!c->GetVisible() || !c->GetBoundsRect().Contains(P)) continue;
        const TRect frame = ChildFrame(c);
        // Converts to the child's client coordinates, past an MDI child's frame. P (50,40) over a
        // child at (10,10) with frame Left 4 and Top 30 becomes (36,0).
        TPoint inner{P.x - c->GetLeft() - frame.Left, P.y - c->GetTop() - frame.Top};
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (!w->GetEnabled()) return w;  // a disabled window keeps the mouse from its children
            if (!w->GetClientRect().Contains(inner)) return w;  // on its frame
            // Descends only into enabled windowed controls, hitting their client area.
            return HitTest(w, inner);
        }
        return c;
    }
    return Parent;
}

}  // namespace

TControl* FindControlAtScreen(TPoint ScreenPos) {
    // Screen is null before the screen object exists; the mouse is then over no control.
    if (Screen == nullptr) return nullptr;
    TCustomForm* form = Screen->FormAtPoint(ScreenPos);
    if (form == nullptr) return nullptr;
    return HitTest(form, form->ScreenToClient(ScreenPos));
}

// ---- TWinControl -------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { m_windowed = true; }

// Tells the form before the children go, then deletes them from the top down. Each child's
// destructor removes it from m_controls, so back() changes every time and the loop ends.
TWinControl::~TWinControl() {
    Destroying();
    if (TCustomForm* f = GetParentForm(this); f != nullptr && f != this) f->ControlDestroying(this);
    while (!m_controls.empty()) delete m_controls.back();
    // Leave the parent while still a windowed control: once only the TControl part is left, the
    // parent could no longer tell that we are on its tab order list.
    if (GetParent() != nullptr) GetParent()->RemoveControl(this);
    // The widget and handle go last, after every child has released its own.
    DestroyWnd();
}

// Example: [g1, g2, w1] with g3 inserted gives [g1, g2, g3, w1]; w2 inserted then gives [g1, g2,
// g3, w1, w2].
void TWinControl::InsertIntoZOrder(TControl* AControl) {
    // Graphic controls first, then windowed ones; a new control goes on top of its group.
    if (AControl->m_windowed) {
        m_controls.push_back(AControl);
        return;
    }
    auto pos = std::find_if(m_controls.begin(), m_controls.end(), [](TControl* c) { return c->m_windowed; });
    m_controls.insert(pos, AControl);
}

void TWinControl::InsertControl(TControl* AControl) {
    // Null, or a control already here, does nothing. A windowed control that contains this one is
    // refused, because parenting it here would make a loop.
    if (AControl == nullptr || AControl->m_parent == this) return;
    if (auto* w = dynamic_cast<TWinControl*>(AControl); w && w->ContainsControl(this))
        throw EInvalidOperation("A control cannot be its own parent");
    AControl->m_parent = this;
    InsertIntoZOrder(AControl);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        // A windowed control joins the end of the tab order.
        m_tabList.push_back(w);
        if (HasBridge() && w->HasBridge()) {
            // A control that already has its widget moves it into ours, where it shows as its
            // own visibility says (leaving the old parent left it detached and hidden).
            w->m_bridge->SetParentWidget(m_bridge.get());
            w->UpdateWidgetBounds();
            w->m_bridge->Raise();
            w->UpdateWidgetVisibility();
        } else if (HasBridge()) {
            // The parent has a widget and the child has none: the child's is made now and placed
            // inside ours. If the parent has none either, the parent's own CreateWnd creates the
            // child's later.
            w->CreateWnd();
        }
    }
    // A new child takes the inherited colour, font and hint setting from its new parent at once.
    if (AControl->m_parentColor) AControl->ParentColorChanged();
    if (AControl->m_parentFont) AControl->ParentFontChanged();
    if (AControl->m_parentShowHint) AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    // WParam is the child; LParam is 1 for an insert and 0 for the removal in RemoveControl.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
    AControl->Invalidate();
    Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
    if (AControl == nullptr || AControl->m_parent != this) return;
    // Repaints the child's old area while m_parent is still set; Invalidate does nothing without a
    // parent.
    AControl->Invalidate();
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        if (TCustomForm* f = GetParentForm(this)) f->ControlDestroying(w);
        // The child's widget leaves ours; InsertControl reattaches it under a new parent.
        if (w->HasBridge()) w->Bridge()->SetParentWidget(nullptr);
    }
    // By identity, whatever is left of the control's type: the list must never keep a freed one.
    std::erase_if(m_tabList, [AControl](TWinControl* w) { return static_cast<TControl*>(w) == AControl; });
    std::erase(m_controls, AControl);
    // Cleared without CM_MOUSELEAVE, because the control may be half destroyed.
    if (g_hoverControl == AControl) g_hoverControl = nullptr;
    AControl->m_parent = nullptr;
    Realign();
}

// Walks up from Control, so a control contains itself and every descendant.
bool TWinControl::ContainsControl(TControl* Control) const {
    for (TControl* c = Control; c != nullptr; c = c->m_parent)
        if (c == this) return true;
    return false;
}

// Like HitTest, but only one level deep, with filters, and it returns null instead of the parent
// when nothing is hit.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    for (int i = ControlCount() - 1; i >= 0; --i) {
        TControl* c = m_controls[static_cast<size_t>(i)];
        if (c->m_windowed && !AllowWinControls) continue;
        if (!c->m_visible || (!c->m_enabled && !AllowDisabled)) continue;
        if (c->GetBoundsRect().Contains(Pos)) return c;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    // Iterates over a copy so handlers may add or remove children; a child removed meanwhile is
    // skipped.
    auto children = m_controls;
    for (TControl* c : children) {
        if (std::find(m_controls.begin(), m_controls.end(), c) == m_controls.end()) continue;
        c->WindowProc ? c->WindowProc(Message) : c->WndProc(Message);
        // The first child that returns a non-zero Result takes the message and the rest never see
        // it.
        if (Message.Result != 0) return;
    }
}

void TWinControl::EnableAlign() {
    // A counter lets disables nest; the layout runs once the last one is lifted, and a counter
    // already at 0 stays there.
    if (m_alignDisabled > 0 && --m_alignDisabled == 0) Realign();
}

void TWinControl::Realign() {
    // m_aligning stops the re-entry that comes from children's SetBounds calling RequestAlign.
    // Loading and destroying defer or skip the layout.
    if (m_alignDisabled > 0 || m_aligning || GetComponentState().Contains(csLoading) ||
        GetComponentState().Contains(csDestroying))
        return;
    TRect r = GetClientRect();
    AlignControls(nullptr, r);
}

// Takes the visible children with this alignment, sorts them by the edge they cling to, then
// stacks them against that side of Rect and shrinks it. Example: client (0,0,300,200) with alTop
// controls of height 20 at top 50 and height 30 at top 10 places the second at 0 and the first at
// 30; Rect.Top ends at 50.
void TWinControl::DoAlign(TAlign AAlign, TRect& Rect) {
    std::vector<TControl*> list;
    for (TControl* c : m_controls)
        if (c->m_align == AAlign && c->m_visible) list.push_back(c);
    // Controls of one alignment keep their order on the side they cling to.
    auto key = [AAlign](TControl* c) {
        switch (AAlign) {
            case alTop: return c->m_top;
            // Negated so a larger bottom edge sorts first: the control nearest the bottom stays
            // nearest it. alRight works the same way.
            case alBottom: return -(c->m_top + c->m_height);
            case alLeft: return c->m_left;
            case alRight: return -(c->m_left + c->m_width);
            default: return 0;
        }
    };
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) { return key(a) < key(b); });
    for (TControl* c : list) {
        int w = Rect.Width(), h = Rect.Height();
        switch (AAlign) {
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, w, c->m_height);
                Rect.Top += c->m_height;
                break;
            case alBottom:
                c->SetBounds(Rect.Left, Rect.Bottom - c->m_height, w, c->m_height);
                Rect.Bottom -= c->m_height;
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, c->m_width, h);
                Rect.Left += c->m_width;
                break;
            case alRight:
                c->SetBounds(Rect.Right - c->m_width, Rect.Top, c->m_width, h);
                Rect.Right -= c->m_width;
                break;
            case alClient:
                // alClient takes what is left and does not shrink Rect, so several alClient
                // controls overlap. std::max keeps the size at 0 or more when the sides have
                // already overlapped.
                c->SetBounds(Rect.Left, Rect.Top, std::max(w, 0), std::max(h, 0));
                break;
            default:
                break;
        }
    }
}

// The sides go in a fixed order, so top and bottom controls span the full width and left and right
// ones fit between them. m_aligning is reset even when a SetBounds throws. The first argument is
// ignored.
void TWinControl::AlignControls(TControl*, TRect& Rect) {
    m_aligning = true;
    try {
        for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) DoAlign(a, Rect);
    } catch (...) {
        m_aligning = false;
        throw;
    }
    m_aligning = false;
}

HWND TWinControl::GetHandle() {
    // The window is created on first request; Bridge below does the same.
    if (m_hwnd == nullptr) CreateWnd();
    return m_hwnd;
}

TQtWidgetBridge* TWinControl::Bridge() {
    if (m_bridge == nullptr) CreateWnd();
    return m_bridge.get();
}

// Does nothing if the widget exists. Otherwise it makes sure the parent's widget exists, creates
// this one and its handle, copies the current state into it, sends WM_CREATE, then creates and
// stacks the windowed children, and shows it last.
void TWinControl::CreateWnd() {
    if (m_bridge != nullptr) return;
    // A child's widget lives inside its parent's, so the parent's comes first.
    if (!IsTopLevel() && m_parent != nullptr && !m_parent->HasBridge()) {
        m_parent->CreateWnd();
        if (m_bridge != nullptr) return;  // the parent created ours with its children
    }
    m_bridge = std::make_unique<TQtWidgetBridge>(this, IsTopLevel());
    if (m_hwnd == nullptr) {
        m_hwnd = Win32_CreateWindow(
            [this](UINT msg, WPARAM w, LPARAM l) { return HandleWindowMessage(msg, w, l); },
            IsTopLevel(), IsTopLevel() ? GetText() : String());
        // Registers the handle so FindControl finds this control.
        g_handles[m_hwnd] = this;
    }
    // The parent's widget exists here, from the check above or because the parent called us.
    if (!IsTopLevel() && m_parent != nullptr) m_bridge->SetParentWidget(m_parent->m_bridge.get());
    m_bridge->SetEnabled(GetEnabled());
    m_bridge->SetCursorShape(GetCursor());
    UpdateWidgetBounds();
    UpdateWidgetTitle();
    // As window creation does: the control hears of its new window before its children get theirs.
    Perform(WM_CREATE, 0, 0);
    for (TControl* c : m_controls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->CreateWnd();
    // Stacking follows our z-order.
    for (TControl* c : m_controls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->m_bridge) w->m_bridge->Raise();
    // Shown only after geometry and children are set.
    UpdateWidgetVisibility();
}

void TWinControl::DestroyWnd() {
    if (m_hwnd != nullptr) {
        g_handles.erase(m_hwnd);
        Win32_DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }
    m_bridge.reset();
}

LRESULT TWinControl::HandleWindowMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
    LRESULT r = 0;
    // Every message from the window runs through Perform inside Application->Guard when there is
    // an application.
    if (Application != nullptr) Application->Guard(this, [&] { r = Perform(Msg, WParam, LParam); });
    else r = Perform(Msg, WParam, LParam);
    return r;
}

void TWinControl::UpdateWidgetVisibility() {
    if (m_bridge == nullptr) return;
    m_bridge->SetVisible(GetVisible());
}

void TWinControl::UpdateWidgetBounds() {
    if (m_bridge == nullptr) return;
    // A top-level widget sits at the screen position of the client area; a child's sits at its
    // position plus any MDI frame. Both take the client size.
    if (IsTopLevel()) {
        TPoint o = ClientOrigin();
        m_bridge->SetGeometry(Bounds(o.x, o.y, GetClientWidth(), GetClientHeight()));
    } else {
        const TRect frame = ChildFrame(this);
        m_bridge->SetGeometry(Bounds(m_left + frame.Left, m_top + frame.Top, GetClientWidth(), GetClientHeight()));
    }
}

void TWinControl::UpdateWidgetTitle() {}

void TWinControl::CreateParams(TCreateParams& Params) { Params = TCreateParams{}; }

void TWinControl::SetBorderWidth(int v) {
    // A negative width is treated as 0.
    v = std::max(v, 0);
    if (v == m_borderWidth) return;
    m_borderWidth = v;
    Perform(CM_BORDERCHANGED, 0, 0);
}

TRect TWinControl::GetInsetClientRect() const {
    TRect r = GetClientRect();
    InflateRect(r, -m_borderWidth, -m_borderWidth);
    // The inset rect never inverts. A width of 10 with a border of 8 gives Left 8 and Right 2,
    // which becomes an empty rect at 8.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void TWinControl::BoundsChanged() {
    UpdateWidgetBounds();
    Realign();
}

void TWinControl::SetEnabled(bool v) {
    TControl::SetEnabled(v);
    if (m_bridge) m_bridge->SetEnabled(v);
    // When a disabled control contains the focused one, the form is told that control is going,
    // just as for a destroyed one.
    if (!v) {
        if (TCustomForm* f = GetParentForm(this); f && f != this && ContainsControl(f->GetActiveControl()))
            f->ControlDestroying(f->GetActiveControl());
    }
}

void TWinControl::Invalidate() {
    // A windowed control marks its own widget rather than an area of the parent.
    if (m_bridge) m_bridge->Update();
}

void TWinControl::Update() {
    // Paints what is pending in this control's widget.
    if (m_bridge) m_bridge->PaintInvalid();
}

void TWinControl::SetTabStop(bool v) {
    if (v == m_tabStop) return;
    m_tabStop = v;
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

int TWinControl::GetTabOrder() const {
    // Returns -1 without a parent, or if the control is not in the parent's tab list.
    if (GetParent() == nullptr) return -1;
    auto& v = GetParent()->m_tabList;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void TWinControl::SetTabOrder(int v) {
    if (GetParent() == nullptr) return;
    auto& list = GetParent()->m_tabList;
    std::erase(list, this);
    // Clamped to the list after removal. With three others, 10 becomes 3 (last) and -1 becomes 0
    // (first).
    v = std::clamp(v, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + v, this);
}

// Like Showing, but every control up the chain must also be enabled, and the root must be a form.
bool TWinControl::CanFocus() const {
    const TControl* c = this;
    for (; c != nullptr; c = c->GetParent()) {
        if (!c->GetVisible() || !c->GetEnabled()) return false;
        if (c->GetParent() == nullptr) break;
    }
    return c != nullptr && dynamic_cast<const TCustomForm*>(c) != nullptr;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    // Without a form, focusing does nothing; a form that cannot focus the control throws instead.
    if (form == nullptr) return;
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    form->SetFocusedControl(this);
    // The form records the focus first, then the widget takes it.
    if (m_bridge) m_bridge->SetFocus();
}

bool TWinControl::Focused() const {
    TCustomForm* form = GetParentForm(const_cast<TWinControl*>(this));
    return form != nullptr && form->GetActiveControl() == this;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* w : m_tabList) {
        List.push_back(w);
        // Depth first: each control comes before its own children, which come before its next
        // sibling.
        w->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    // An unknown CurControl starts at the end for forward and at 0 for backward, so the search
    // begins at the first or last control. Example: n=4, forward: start 3, first try index 0.
    int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        // A full cycle back to CurControl ends the search with null.
        if (c == CurControl) break;
        // A control holding the focus inside another (a combo box's edit) moves past its holder,
        // which would only hand the focus back to it.
        if (CurControl != nullptr && c->ContainsControl(CurControl)) continue;
        if (c->CanFocus() && (!CheckTabStop || c->m_tabStop) && (!CheckParent || c->GetParent() == this))
            return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // CheckParent is the opposite of CheckTabStop: without the tab stop check, only direct
    // children count.
    TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (next != nullptr) next->SetFocus();
}

void TWinControl::WndProc(TMessage& Message) {
    // A graphic child under the mouse or holding the capture takes the message; otherwise this
    // control handles it.
    if (IsMouseMessage(Message.Msg) && RouteMouseToChild(Message)) return;
    TControl::WndProc(Message);
}

bool TWinControl::RouteMouseToChild(TMessage& Message) {
    TControl* target = nullptr;
    if (g_captureControl != nullptr) {
        // A capture held anywhere except by a graphic child of ours leaves the message with this
        // control.
        if (g_captureControl->GetParent() == this && !g_captureControl->m_windowed) target = g_captureControl;
    } else {
        target = ControlAtPos({Message.XPos(), Message.YPos()}, false);
    }
    if (target == nullptr) return false;
    TMessage m = Message;
    // Converts to the child's coordinates. (40,25) over a child at (30,20) becomes (10,5).
    m.LParam = MAKELPARAM(Message.XPos() - target->GetLeft(), Message.YPos() - target->GetTop());
    target->WindowProc ? target->WindowProc(m) : target->WndProc(m);
    Message.Result = m.Result;
    return true;
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            // KeyDown gets the key by reference and may change or clear it; the result is written
            // back to WParam.
            Word k = static_cast<Word>(Message.WParam);
            KeyDown(k, KeyDataToShiftState(Message.LParam));
            // Only a key the handler cleared is eaten; a key without a virtual key (punctuation
            // the toolkit has no code for) still brings its character.
            Message.Result = k == 0 && Message.WParam != 0 ? 1 : 0;
            Message.WParam = k;
            break;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            Word k = static_cast<Word>(Message.WParam);
            KeyUp(k, KeyDataToShiftState(Message.LParam));
            // Any zero key counts as eaten, including one that arrived as 0.
            Message.Result = k == 0 ? 1 : 0;
            break;
        }
        case WM_CHAR:
        case WM_SYSCHAR: {
            char c = static_cast<char>(Message.WParam);
            // KeyPress may change or clear the character; a cleared one reports Result 1.
            KeyPress(c);
            Message.Result = c == 0 ? 1 : 0;
            Message.WParam = static_cast<Byte>(c);
            break;
        }
        case CM_DIALOGKEY:
        case CM_DIALOGCHAR:
        case CM_FOCUSCHANGED:
            Broadcast(Message);
            break;
        case CM_ENTER: DoEnter(); break;
        case CM_EXIT: DoExit(); break;
        case WM_DRAWITEM:
        case WM_COMMAND: {
            // As the VCL does: the control a notification is about handles it itself.
            HWND item = Message.Msg == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->hwndItem
                                                   : reinterpret_cast<HWND>(Message.LParam);
            // A handle this file did not register finds no control, and the message is dropped.
            TWinControl* target = item != nullptr ? FindControl(item) : nullptr;
            // Reflected as CN_BASE plus the message to the control the notification names.
            if (target != nullptr) Message.Result = target->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
            break;
        }
        // By default a control wants no special keys, so WidgetKeyDown sends navigation keys to
        // the form.
        case WM_GETDLGCODE: Message.Result = 0; break;
        case WM_PAINT:
            // As the VCL's paint handler: a window's painting includes its graphic children,
            // also when someone else asks for it on their canvas (a see-through control does).
            if (Message.WParam != 0) PaintControls(reinterpret_cast<TCanvas*>(Message.WParam));
            break;
        case WM_ERASEBKGND: {
            auto* canvas = reinterpret_cast<TCanvas*>(Message.WParam);
            if (canvas != nullptr) {
                canvas->GetBrush()->SetStyle(bsSolid);
                canvas->GetBrush()->SetColor(GetColor());
                canvas->FillRect(GetClientRect());
            }
            // Reports the background as erased even when no canvas came with the message.
            Message.Result = 1;
            break;
        }
        case CM_VISIBLECHANGED:
            UpdateWidgetVisibility();
            TControl::Dispatch(Message);
            break;
        case CM_CURSORCHANGED:
            if (m_bridge) m_bridge->SetCursorShape(GetCursor());
            break;
        case CM_BORDERCHANGED:
            Realign();
            Invalidate();
            break;
        case CM_COLORCHANGED:
            TControl::Dispatch(Message);
            // Copies the list because children may change it; each child that inherits colour
            // takes the new one.
            for (TControl* c : std::vector<TControl*>(m_controls)) c->ParentColorChanged();
            break;
        case CM_FONTCHANGED:
            TControl::Dispatch(Message);
            for (TControl* c : std::vector<TControl*>(m_controls)) c->ParentFontChanged();
            break;
        case CM_SHOWHINTCHANGED:
            // The base Dispatch does not see this message; only children are told.
            for (TControl* c : std::vector<TControl*>(m_controls)) c->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
            break;
        case CM_PARENTCOLORCHANGED:
        case CM_PARENTFONTCHANGED:
        case CM_PARENTSHOWHINTCHANGED: {
            TControl::Dispatch(Message);
            break;
        }
        default:
            TControl::Dispatch(Message);
            break;
    }
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::PaintWindow(TCanvas* Canvas) {
    // Erase then paint on the same canvas, so painting draws over the background.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Canvas), 0);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(Canvas), 0);
}

// Paints visible graphic children bottom to top, so later ones cover earlier ones, skipping any
// outside the clip.
void TWinControl::PaintControls(TCanvas* Canvas) {
    for (TControl* c : std::vector<TControl*>(m_controls)) {
        if (c->m_windowed || !c->m_visible) continue;
        TRect r = c->GetBoundsRect();
        TRect clip = Canvas->GetClipRect();
        TRect hit;
        if (!IntersectRect(hit, r, clip)) continue;
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Canvas), 0);
    }
}

// Paints this control and its visible windowed descendants onto one canvas at (X,Y), each child at
// its position, with an MDI child's frame drawn first. SaveDC and RestoreDC undo the origin and
// clip changes.
void TWinControl::PaintTo(TCanvas* Canvas, int X, int Y) {
    int level = Canvas->SaveDC();
    Canvas->MoveOrigin(X, Y);
    Canvas->IntersectClipRect(GetClientRect());
    PaintWindow(Canvas);
    PaintNativeContent(Canvas);
    for (TControl* c : std::vector<TControl*>(m_controls)) {
        auto* w = dynamic_cast<TWinControl*>(c);
        if (w == nullptr || !w->GetVisible()) continue;
        const TRect frame = ChildFrame(w);
        // A non-empty frame comes only from a form with a parent, so the cast holds.
        if (frame != TRect{}) static_cast<TCustomForm*>(w)->PaintFrameTo(Canvas, w->GetLeft(), w->GetTop());
        w->PaintTo(Canvas, w->GetLeft() + frame.Left, w->GetTop() + frame.Top);
    }
    Canvas->RestoreDC(level);
}

void TWinControl::WidgetPaint(TBitmap* BackBuffer) {
    TCanvas* canvas = BackBuffer->GetCanvas();
    // The widget's back buffer receives the same erase and paint that PaintTo uses.
    PaintWindow(canvas);
}

namespace {

bool IsButtonPress(UINT Msg) {
    switch (Msg) {
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

}  // namespace

void TWinControl::WidgetMouse(UINT Msg, WPARAM Keys, TPoint ClientPos) {
    TPoint screen = ClientToScreen(ClientPos);
    // A press that DropDownTakesPress claims at this screen point goes no further.
    if (IsButtonPress(Msg) && DropDownTakesPress(screen)) return;
    Mouse->SetTrackedPos(screen);
    TControl* cap = g_captureControl;
    // A capture held by this control or one of its graphic children goes through Perform, where
    // RouteMouseToChild delivers it.
    if (cap != nullptr && cap != this && !(cap->GetParent() == this && !cap->m_windowed)) {
        // Another control holds the capture: it gets the message in its own coordinates.
        TPoint p = cap->ScreenToClient(screen);
        cap->Perform(Msg, Keys, MAKELPARAM(p.x, p.y));
    } else {
        Perform(Msg, Keys, MAKELPARAM(ClientPos.x, ClientPos.y));
    }
    // Where the mouse is now: a click that ran a modal window has seen it move on meanwhile.
    if (Msg == WM_MOUSEMOVE || Msg == WM_LBUTTONUP || Msg == WM_RBUTTONUP || Msg == WM_MBUTTONUP)
        UpdateMouseControl(FindControlAtScreen(Mouse->GetCursorPos()));
}

namespace {

bool IsDialogNavigationKey(Word Key) {
    switch (Key) {
        case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
            return true;
        default:
            return false;
    }
}

}  // namespace

namespace {

// The application's message hooks (TApplicationEvents) see a key message first.
bool PreviewKeyMessage(TWinControl* Control, UINT Msg, WPARAM WParam, LPARAM LParam) {
    MSG msg;
    // GetHandle creates the window if it has none.
    msg.hwnd = Control->GetHandle();
    msg.message = Msg;
    msg.wParam = WParam;
    msg.lParam = LParam;
    return PreviewApplicationMessage(msg);
}

}  // namespace

// A key passes, in order, through an open drop-down, the application's previews, the form's key
// preview, menu shortcuts and dialog keys, then the control's key down, then each character
// through dialog characters, the previews and the control.
void TWinControl::WidgetKeyDown(Word Key, TShiftState Shift, const String& Text) {
    TCustomForm* form = GetParentForm(this);
    // An open list has the keyboard, before the form's key preview and its dialog keys; the
    // list window itself answers them, whichever of its parts the toolkit gave the key to.
    if (TDropDownWindow* drop = OpenDropDown(); drop != nullptr && drop != this) {
        drop->WidgetKeyDown(Key, Shift, Text);
        return;
    }
    LPARAM keyData = ShiftStateToKeyData(Shift);
    if (PreviewKeyMessage(this, Shift.Contains(ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, Key, keyData)) return;
    // Escape that the control takes for itself (a changed masked edit abandons the change) goes
    // to it alone: neither the form's key preview nor its Cancel button hears it.
    const bool ownEscape =
        form != nullptr && form != this && Key == VK_ESCAPE && Perform(CM_WANTSPECIALKEY, Key, keyData) != 0;
    // The preview calls the form's KeyDown directly; it may change the key or clear it to stop it
    // here.
    if (form != nullptr && form != this && form->GetKeyPreview() && !ownEscape) {
        Word k = Key;
        static_cast<TWinControl*>(form)->KeyDown(k, Shift);
        // A key with no key code (an accented letter) is a character only: the preview cannot
        // have cleared it.
        if (k == 0 && Key != 0) return;
        Key = k;
    }
    // The form's menu takes its shortcuts before the control sees the key.
    if (form != nullptr && form->GetMenu() != nullptr && form->GetMenu()->IsShortCut(Key, Shift)) return;
    LRESULT dlgCode = Perform(WM_GETDLGCODE, 0, 0);
    // A navigation key goes to the form as CM_DIALOGKEY (Tab moves focus, Enter and Escape reach
    // default buttons) unless the control says it wants it.
    if (form != nullptr && IsDialogNavigationKey(Key)) {
        bool wanted = (dlgCode & DLGC_WANTALLKEYS) != 0 || Perform(CM_WANTSPECIALKEY, Key, keyData) != 0 ||
                      (Key == VK_TAB && (dlgCode & DLGC_WANTTAB) != 0) ||
                      ((Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) &&
                       (dlgCode & DLGC_WANTARROWS) != 0);
        if (!wanted && form->Perform(CM_DIALOGKEY, Key, keyData) != 0) return;
    }
    UINT down = Shift.Contains(ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    // A non-zero Result means the key was eaten, so no characters follow.
    if (Perform(down, Key, keyData) != 0) return;
    String chars = Text;
    // Alt with a letter or digit and no text gets a character for mnemonics: Alt+F gives "f" and
    // Alt+5 gives "5".
    if (chars.empty() && Shift.Contains(ssAlt) && ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')))
        chars = String(1, static_cast<char>(Key >= 'A' ? Key - 'A' + 'a' : Key));
    for (char ch : chars) {
        // Control characters are dropped except Enter, Backspace, Escape and Tab.
        if (static_cast<Byte>(ch) < 0x20 && ch != '\r' && ch != '\b' && ch != 0x1B && ch != '\t') continue;
        bool wantsChars = (dlgCode & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0;
        // With Alt held, or when the control does not take characters, the form sees CM_DIALOGCHAR
        // first, and a non-zero answer stops the rest.
        if (form != nullptr && (Shift.Contains(ssAlt) || !wantsChars) &&
            form->Perform(CM_DIALOGCHAR, static_cast<Byte>(ch), keyData) != 0)
            return;
        const UINT charMsg = Shift.Contains(ssAlt) ? WM_SYSCHAR : WM_CHAR;
        // A character a preview handled is skipped; the remaining ones still go.
        if (PreviewKeyMessage(this, charMsg, static_cast<Byte>(ch), keyData)) continue;
        Perform(charMsg, static_cast<Byte>(ch), keyData);
    }
}

void TWinControl::WidgetKeyUp(Word Key, TShiftState Shift) {
    if (TDropDownWindow* drop = OpenDropDown(); drop != nullptr && drop != this) {
        drop->WidgetKeyUp(Key, Shift);
        return;
    }
    const UINT up = Shift.Contains(ssAlt) ? WM_SYSKEYUP : WM_KEYUP;
    if (PreviewKeyMessage(this, up, Key, ShiftStateToKeyData(Shift))) return;
    Perform(Shift.Contains(ssAlt) ? WM_SYSKEYUP : WM_KEYUP, Key, ShiftStateToKeyData(Shift));
}

void TWinControl::WidgetFocusIn() {
    TCustomForm* form = GetParentForm(this);
    // The form records the control whose widget gained focus, unless it already had it.
    if (form != nullptr && form != this && form->GetActiveControl() != this) form->SetFocusedControl(this);
}

void TWinControl::WidgetResized(int Width, int Height) {
    // The window manager resized a top-level window: take its size as ours.
    auto* form = dynamic_cast<TCustomForm*>(this);
    // Width and Height are the client size; a top-level form adds its frame. A client of 400x300
    // with frame 4,30,4,4 gives 408x334.
    TRect frame = IsTopLevel() && form != nullptr ? form->FrameMetrics() : TRect{};
    int w = Width + frame.Left + frame.Right;
    int h = Height + frame.Top + frame.Bottom;
    // Only a real change calls SetBounds, and the position stays as it is.
    if (w != GetWidth() || h != GetHeight()) SetBounds(GetLeft(), GetTop(), w, h);
}

// ---- TGraphicControl / TCustomControl -----------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), m_canvas(new TCanvas()) {}

TGraphicControl::~TGraphicControl() {
    Destroying();
    // Leave the parent first, so nothing paints us while our canvas goes away.
    if (GetParent() != nullptr) GetParent()->RemoveControl(this);
    delete m_canvas;
}

void TGraphicControl::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_PAINT && Message.WParam != 0) {
        // WParam is the canvas being painted; our canvas is bound to it at our position, clipped
        // to our size, for Paint.
        PaintOnto(m_canvas, reinterpret_cast<TCanvas*>(Message.WParam), {GetLeft(), GetTop()}, GetWidth(),
                  GetHeight(), [this] { Paint(); });
        return;
    }
    TControl::Dispatch(Message);
}

void TGraphicControl::Paint() {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), m_canvas(new TCanvas()) {}

TCustomControl::~TCustomControl() {
    Destroying();
    // Leaves the parent, then drops the widget, before the canvas is deleted.
    if (GetParent() != nullptr) GetParent()->RemoveControl(this);
    DestroyWnd();
    delete m_canvas;
}

void TCustomControl::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_PAINT && Message.WParam != 0) {
        auto* onto = reinterpret_cast<TCanvas*>(Message.WParam);
        // Offset (0,0) because the canvas is already this control's own; the graphic children then
        // paint on the same canvas.
        PaintOnto(m_canvas, onto, {0, 0}, GetClientWidth(), GetClientHeight(), [this] { Paint(); });
        PaintControls(onto);
        return;
    }
    TWinControl::Dispatch(Message);
}

void TCustomControl::Paint() {}

TWinControl* FindControl(HWND Handle) {
    // An unknown handle gives null.
    auto it = g_handles.find(Handle);
    return it == g_handles.end() ? nullptr : it->second;
}

TCustomForm* GetParentForm(TControl* Control) {
    TControl* c = Control;
    while (c != nullptr && c->GetParent() != nullptr) c = c->GetParent();
    return dynamic_cast<TCustomForm*>(c);
}

// Fills only the fields that fMask selects, from the control's own scroll state. It fails for an
// unknown handle, a null Info, or a control that reports no state for that bar.
BOOL GetScrollInfo(HWND Window, int Bar, SCROLLINFO* Info) {
    TWinControl* control = FindControl(Window);
    if (!control || !Info) return FALSE;
    SCROLLINFO state;
    if (!control->GetControlScrollInfo(Bar, state)) return FALSE;
    const UINT mask = Info->fMask;
    if (mask & SIF_RANGE) {
        Info->nMin = state.nMin;
        Info->nMax = state.nMax;
    }
    if (mask & SIF_PAGE) Info->nPage = state.nPage;
    if (mask & SIF_POS) Info->nPos = state.nPos;
    if (mask & SIF_TRACKPOS) Info->nTrackPos = state.nTrackPos;
    return TRUE;
}
