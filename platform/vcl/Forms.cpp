/*
 * Implements the forms, the application object and the screen. TCustomForm maps form behaviour
 * onto a toolkit bridge: frame metrics by border style, whether the program paints the frame,
 * placing and showing the window on CM_VISIBLECHANGED, the Close, CloseQuery and OnClose sequence,
 * modal loops, and the active control kept through CM_EXIT, CM_ENTER and focus messages.
 * TApplication pumps events through HandleMessage or ProcessMessages, which also dispatch posted
 * messages and free forms queued by Release once no widget event is running. TScreen keeps the
 * forms with a z-order list whose front is the most recently shown or activated form; from it come
 * the active form and the form under a point.
 */
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unistd.h>

#include "platform/vcl/DropDown.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtControls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/WindowMove.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

// The class library's two singletons exist from start-up to the end of the process.
struct GlobalsInit {
    // Every form registers with Screen in its constructor, so both objects are made here, at
    // static start-up, before any form can exist.
    GlobalsInit() {
        Application = new TApplication(nullptr);
        Screen = new TScreen(nullptr);
    }
} g_globalsInit;

}  // namespace

// Left, Top, Right and Bottom are the frame's thickness on each side, the top one including the
// caption: a sizeable window has 4 on the sides and bottom and 23 at the top.
TRect FormFrameMetrics(TFormBorderStyle Style) {
    switch (Style) {
        case bsNone: return {0, 0, 0, 0};
        case bsSingle:
        case bsDialog: return {3, 22, 3, 3};
        case bsSizeable: return {4, 23, 4, 4};
        case bsToolWindow: return {3, 18, 3, 3};
        case bsSizeToolWin: return {4, 19, 4, 4};
    }
    return {};
}

// ---- TCustomForm -------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    // Assigned directly so that no visibility-change messages go out before the form is set up.
    m_visible = false;  // a form starts hidden, without the messages of a change
    SetColor(clBtnFace);
    SetParentFont(false);
    // The style is assigned, replacing the whole inherited set rather than adding to it.
    ControlStyle() = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 320, 240);
    // Registration lets GetActiveForm, FormAtPoint and Application's Minimize and Restore see the
    // form; the destructor removes it again.
    if (Screen != nullptr) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    // Order matters: window-procedure hooks see WM_DESTROY, then OnDestroy runs, then Screen
    // forgets the form and Application drops it as main form and from the release queue, so it is
    // never deleted twice.
    Destroying();
    // Hooks on the window procedure still see the window go.
    if (HandleAllocated() && Application != nullptr) Application->Guard(this, [this] { Perform(WM_DESTROY, 0, 0); });
    DoDestroy();
    if (Screen != nullptr) Screen->RemoveForm(this);
    if (Application != nullptr) Application->FormDestroying(this);
    m_activeControl = nullptr;
}

void TCustomForm::DoDestroy() {
    if (!OnDestroy) return;
    // The handler is moved out and cleared first, so OnDestroy runs at most once.
    TNotifyEvent handler = std::move(OnDestroy);
    OnDestroy = nullptr;
    if (Application != nullptr) Application->Guard(this, [&] { handler(this); });
}

void TCustomForm::AfterConstruction() {
    // Loading ends before OnCreate so the handler sees a finished form.
    EndLoading();
    if (OnCreate) OnCreate(this);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        // References to removed components are cleared so that none is left pointing at a freed
        // object.
        if (AComponent == m_activeControl) m_activeControl = nullptr;
        if (AComponent == reinterpret_cast<TComponent*>(m_menu)) m_menu = nullptr;
        if (AComponent == m_mdiClient) m_mdiClient = nullptr;
    }
}

void TCustomForm::ControlDestroying(TWinControl* Control) {
    // If the destroyed control is the active one or holds it, the form forgets its active control.
    if (Control != nullptr && m_activeControl != nullptr && Control->ContainsControl(m_activeControl))
        m_activeControl = nullptr;
}

TRect TCustomForm::GetClientRect() const {
    TRect f = FrameMetrics();
    // Client size is the outer size less the frame, never below zero: a sizeable 320x240 form has
    // a 312x213 client.
    return Rect(0, 0, std::max(0, GetWidth() - f.Left - f.Right), std::max(0, GetHeight() - f.Top - f.Bottom));
}

bool TCustomForm::ProgramPaintsFrame() const {
    // No window system frames an MDI child, nor a window whose caption went.
    return FrameMetrics() != TRect{} && (!IsTopLevel() || m_captionRemoved);
}

void TCustomForm::ApplyPaintedFrame() {
    // When who paints the frame stays the same, only the painted metrics are refreshed.
    if (!HasBridge() || Bridge()->PaintsFrame() == ProgramPaintsFrame()) {
        if (HasBridge() && ProgramPaintsFrame()) Bridge()->SetPaintedFrame(FrameMetrics());
        return;
    }
    // The window keeps its bounds and region across the change of who frames it; what the
    // toolkit reports while its widgets change places is not a move by the person.
    const TRect bounds = GetBoundsRect();
    // An empty region receives the current window region; if there was one it is put back after
    // the change, otherwise the unused region is freed.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool hadRegion = GetWindowRgn(GetHandle(), region) != ERROR_REGION;
    Bridge()->SetPaintedFrame(ProgramPaintsFrame() ? FrameMetrics() : TRect{});
    // Bounds are restored if the toolkit moved or resized the window during the change.
    if (GetBoundsRect() != bounds) SetBoundsRect(bounds);
    UpdateWidgetBounds();
    if (hadRegion) SetWindowRegion(region);
    else DeleteObject(region);
}

void TCustomForm::ApplyWindowStyle() {
    ApplyPaintedFrame();
    // An MDI child is a widget inside its parent: it has no window style of its own.
    if (!HasBridge() || !IsTopLevel()) return;
    // A popup style replaces the normal one entirely: no border or caption flags are applied.
    if (m_popupWindow) {
        Bridge()->SetPopupStyle();
        return;
    }
    // Without its caption the frame is the program's to paint: the window system draws none.
    Bridge()->SetWindowStyle(m_borderStyle == bsNone || m_captionRemoved, m_borderStyle == bsDialog,
                             m_borderStyle == bsToolWindow || m_borderStyle == bsSizeToolWin,
                             m_formStyle == fsStayOnTop);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
    if (v == m_borderStyle) return;
    // The client area keeps its size; the outer size follows the new frame.
    int cw = GetClientWidth(), ch = GetClientHeight();
    m_borderStyle = v;
    TRect f = FrameMetrics();
    SetBounds(GetLeft(), GetTop(), cw + f.Left + f.Right, ch + f.Top + f.Bottom);
    ApplyWindowStyle();
    UpdateWidgetBounds();
}

void TCustomForm::SetPopupWindow(bool v) {
    if (v == m_popupWindow) return;
    m_popupWindow = v;
    ApplyWindowStyle();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
    if (v == m_formStyle) return;
    TFormStyle old = m_formStyle;
    m_formStyle = v;
    // EnterMDIStyle gets the old style so it knows which MDI state is being left.
    EnterMDIStyle(old);
    ApplyWindowStyle();
}

void TCustomForm::SetWindowState(TWindowState v) {
    if (v == m_windowState) return;
    TWindowState old = m_windowState;
    m_windowState = v;
    // The maximised layout is ApplyMaximized's work; the bridge shows anything but minimised as a
    // normal window, and only when the form is visible.
    ApplyMaximized(old);
    if (!HasBridge() || !GetVisible()) return;
    if (v == wsMinimized) Bridge()->ShowMinimized(); else Bridge()->ShowNormal();
}

void TCustomForm::SetAutoSize(bool v) {
    m_autoSize = v;
    if (v) AdjustAutoSize();
}

void TCustomForm::AdjustAutoSize() {
    // The client grows or shrinks to the farthest right and bottom edges of the visible children:
    // a child at 10,10 sized 100x50 gives a 110x60 client. With no visible child the size stays.
    if (!m_autoSize) return;
    int right = 0, bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->GetVisible()) continue;
        right = std::max(right, c->GetLeft() + c->GetWidth());
        bottom = std::max(bottom, c->GetTop() + c->GetHeight());
    }
    if (right > 0 && bottom > 0) {
        SetClientWidth(right);
        SetClientHeight(bottom);
    }
}

void TCustomForm::SetAlphaBlend(bool v) {
    m_alphaBlend = v;
    // The value 0..255 maps to an opacity of 0.0..1.0: 128 gives about 0.502. Turned off, the
    // window is fully opaque.
    if (HasBridge()) Bridge()->SetOpacity(v ? m_alphaBlendValue / 255.0 : 1.0);
}

void TCustomForm::SetAlphaBlendValue(int v) {
    // Values are clamped: 300 becomes 255 and -5 becomes 0.
    m_alphaBlendValue = std::clamp(v, 0, 255);
    if (m_alphaBlend && HasBridge()) Bridge()->SetOpacity(m_alphaBlendValue / 255.0);
}

void TCustomForm::CreateWnd() {
    // Only the first call creates the window; later calls return at once, so callers such as
    // SetWindowRegion and RunModalLoop can call it freely.
    if (HasBridge()) return;
    TWinControl::CreateWnd();
    ApplyWindowStyle();
    // Opacity set before the window existed had no bridge to reach, so it is applied now.
    if (m_alphaBlend) Bridge()->SetOpacity(m_alphaBlendValue / 255.0);
}

void TCustomForm::UpdateWidgetTitle() {
    if (HasBridge()) Bridge()->SetTitle(GetText());
    // The title goes both to the toolkit widget and to the window handle.
    if (HandleAllocated()) Win32_SetWindowTitle(GetHandle(), GetText());
}

void TCustomForm::PlaceOnScreen() {
    // A form is placed only once, on its first show; later shows keep wherever it is.
    if (m_placed) return;
    m_placed = true;
    // Centring on the main form falls back to the screen when there is no main form or this is it.
    // A 320x240 form on a 1920x1080 screen at 0,0 goes to 800,420.
    if (m_position == poScreenCenter || m_position == poDesktopCenter ||
        (m_position == poMainFormCenter && (Application->GetMainForm() == nullptr || Application->GetMainForm() == this))) {
        TRect s = QtPlatform::PrimaryScreenRect();
        SetBounds(s.Left + (s.Width() - GetWidth()) / 2, s.Top + (s.Height() - GetHeight()) / 2, GetWidth(), GetHeight());
    } else if (m_position == poMainFormCenter || m_position == poOwnerFormCenter) {
        // Owner-centred needs an owner that is a form, else it uses the main form; a form never
        // centres on itself.
        TCustomForm* ref = m_position == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(GetOwner()) : nullptr;
        if (ref == nullptr) ref = Application->GetMainForm();
        if (ref != nullptr && ref != this)
            SetBounds(ref->GetLeft() + (ref->GetWidth() - GetWidth()) / 2,
                      ref->GetTop() + (ref->GetHeight() - GetHeight()) / 2, GetWidth(), GetHeight());
    }
}

void TCustomForm::Show() {
    // Showing goes through SetVisible, whose CM_VISIBLECHANGED does the placing, window creation
    // and OnShow.
    SetVisible(true);
    BringToFront();
    // A popup leaves the activation where it is: the window it drops from stays active.
    if (HasBridge() && !m_popupWindow) Bridge()->Activate();
}

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CM_VISIBLECHANGED:
            // A nonzero WParam means the form is becoming visible.
            if (Message.WParam != 0) {
                PlaceOnScreen();
                AdjustAutoSize();
                // The window is made hidden: it goes on the screen after OnShow, unless OnShow
                // puts it there itself (a slide-in).
                m_visible = false;
                // m_visible is false while the window is created, so it is created hidden, and
                // true again before OnShow so the handler sees a visible form.
                CreateWnd();
                m_visible = true;
                DoShow();
                UpdateWidgetVisibility();
                if (m_windowState == wsMinimized) Bridge()->ShowMinimized();
                // Popups are not moved to the front of the z-order, so they never become the
                // active form.
                if (Screen != nullptr && !m_popupWindow) Screen->FormShown(this);
                // After WM_SHOWWINDOW, an MDI child tells its parent it is now the active child.
                Perform(WM_SHOWWINDOW, 1, 0);
                if (m_formStyle == fsMDIChild && GetParent() != nullptr)
                    GetParent()->Perform(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetHandle()), 0);
            } else {
                // Drop-down lists and popup menus that belong to the form close before it hides.
                CloseDropDownOf(this);
                ClosePopupMenuOf(this);
                DoHide();
                UpdateWidgetVisibility();
                Perform(WM_SHOWWINDOW, 0, 0);
            }
            return;
        case CM_DIALOGKEY:
            // Keys the form handles stop here; others go on to the base class.
            if (HandleDialogKey(Message)) return;
            break;
        case WM_CLOSE:
            Close();
            return;
        case CM_TEXTCHANGED:
            UpdateWidgetTitle();
            break;
        case CM_RELEASE:
            // Deletion is queued, never done inside the message that asked for it.
            if (Application) Application->QueueRelease(this);
            return;
        case WM_SYSCOMMAND:
            // The low four bits of the command are masked off before comparing, as system commands
            // carry extra bits there.
            switch (Message.WParam & 0xFFF0) {
                case SC_MINIMIZE: SetWindowState(wsMinimized); return;
                case SC_MAXIMIZE: SetWindowState(wsMaximized); return;
                case SC_RESTORE: SetWindowState(wsNormal); return;
                case SC_CLOSE: Close(); return;
                default: break;
            }
            break;
        case WM_NCLBUTTONDOWN:
            // A press "on the caption": the window moves with the pointer.
            if (Message.WParam == HTCAPTION) {
                // A press on the caption starts a window move that follows the pointer.
                GetWindowMoveService()->StartMove(this);
                return;
            }
            break;
        default:
            break;
    }
    TWinControl::Dispatch(Message);
}

bool TCustomForm::HandleDialogKey(TMessage& Message) {
    TShiftState shift = KeyDataToShiftState(Message.LParam);
    // Alt combinations are never treated as dialog keys here.
    if (shift.Contains(ssAlt)) return false;
    Word key = static_cast<Word>(Message.WParam);
    // Tab moves forward and Shift+Tab back; Ctrl+Tab is left to others.
    if (key == VK_TAB && !shift.Contains(ssCtrl)) {
        m_showFocusCues = true;
        SelectNext(m_activeControl, !shift.Contains(ssShift), true);
        Message.Result = 1;
        return true;
    }
    // Arrow keys move among the siblings of the active control; they are always consumed, even
    // with no control to move from.
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
        if (m_activeControl != nullptr && m_activeControl->GetParent() != nullptr) {
            m_showFocusCues = true;
            m_activeControl->GetParent()->SelectNext(m_activeControl, key == VK_RIGHT || key == VK_DOWN, false);
            Message.Result = 1;
        }
        return true;
    }
    return false;
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    // A modal form only sets mrCancel and wakes the loop; CloseQuery and OnClose run later in
    // RunModalLoop.
    if (m_modal) {
        m_modalResult = mrCancel;
        QtPlatform::Wake();
        return;
    }
    // m_closing stops a Close from inside OnCloseQuery or OnClose from starting a second one; it
    // is reset if OnClose throws.
    if (m_closing || !CloseQuery()) return;
    m_closing = true;
    // caHide is the default the OnClose handler may change.
    TCloseAction action = caHide;
    try {
        DoClose(action);
    } catch (...) {
        m_closing = false;
        throw;
    }
    m_closing = false;
    if (action == caNone) return;
    // Closing the main form ends the application whatever action OnClose chose, unless it chose
    // caNone.
    if (Application->GetMainForm() == this) {
        Hide();
        Application->Terminate();
    } else if (action == caHide) {
        Hide();
    } else if (action == caMinimize) {
        SetWindowState(wsMinimized);
    } else {
        // Any other action (caFree) hides the form and queues its deletion.
        Release();
    }
}

void TCustomForm::Release() {
    Hide();
    // The form is deleted later by FlushReleases, once no widget event is running.
    Application->QueueRelease(this);
}

bool TCustomForm::Active() const {
    return Screen != nullptr && Screen->GetActiveForm() == this;
}

TModalResult TCustomForm::ShowModal() {
    // A form that is already visible or modal cannot start another modal run.
    if (GetVisible() || m_modal) throw EInvalidOperation("Cannot make a visible window modal");
    // The button that opened the dialog never hears its release behind the dialog: it lets go
    // of the mouse now, or every later click would still go to it.
    SetCaptureControl(nullptr);
    m_modalResult = mrNone;
    m_modal = true;
    TModalResult result = mrNone;
    try {
        result = GetInteractionService()->ShowModal(this, [this] { return RunModalLoop(); });
    } catch (...) {
        m_modal = false;
        if (HasBridge()) Bridge()->SetModal(false);
        Hide();
        throw;
    }
    m_modal = false;
    return result;
}

TModalResult TCustomForm::RunModalLoop() {
    CreateWnd();
    Bridge()->SetModal(true);
    Show();
    // A scripted answer may already have set the result before the loop starts.
    for (;;) {
        // The loop waits for a result, and a terminated application counts as Cancel.
        while (m_modalResult == mrNone) {
            if (Application->Terminated()) {
                m_modalResult = mrCancel;
                break;
            }
            Application->HandleMessage();
        }
        // Closing a modal form still asks CloseQuery and OnClose.
        TCloseAction action = caNone;
        // If CloseQuery refuses or OnClose sets caNone, the result is cleared and the form stays
        // open for another answer.
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action != caNone) break;
        m_modalResult = mrNone;
    }
    TModalResult result = m_modalResult;
    Bridge()->SetModal(false);
    // After Hide the active form is the front-most visible one in Screen's z-order, normally the
    // window the dialog covered; a popup is not activated.
    Hide();
    // As when a dialog closes on the desktop: the window it covered has the keyboard again,
    // also where no window manager hands it back.
    if (TCustomForm* beneath = Screen != nullptr ? Screen->GetActiveForm() : nullptr;
        beneath != nullptr && beneath != this && beneath->HasBridge() && !beneath->m_popupWindow)
        beneath->Bridge()->Activate();
    return result;
}

void TCustomForm::SetModalResult(TModalResult v) {
    m_modalResult = v;
    // Waking the event wait lets the modal loop see the new result.
    if (m_modal) QtPlatform::Wake();
}

void TCustomForm::SetActiveControl(TWinControl* v) {
    if (v == m_activeControl) return;
    // The control must lie inside this form and cannot be the form itself.
    if (v != nullptr && (!ContainsControl(v) || v == this))
        throw EInvalidOperation("Invalid active control");
    // On a visible form the focus goes through SetFocus; on a hidden one the control is only
    // recorded.
    if (v != nullptr && GetVisible()) {
        v->SetFocus();
        return;
    }
    SetFocusedControl(v);
}

void TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (Control == m_activeControl) return;
    // m_activeControl is set first so that each step below can tell whether a handler moved the
    // focus elsewhere; if so, that nested call has done the rest and this one stops. From Edit1 in
    // Panel1 to Edit2 in Panel2: exit Edit1, Panel1, enter Panel2, Edit2.
    TWinControl* old = m_activeControl;
    m_activeControl = Control;
    // Exit the chain the focus leaves, then enter the chain it arrives in, below the common parent.
    for (TWinControl* c = old; c != nullptr && c != this; c = c->GetParent()) {
        // Leaving stops at the first ancestor that also holds the new control.
        if (Control != nullptr && c->ContainsControl(Control)) break;
        c->Perform(CM_EXIT, 0, 0);
        if (m_activeControl != Control) return;  // a handler moved the focus on
    }
    // The chain is gathered from the new control outward and entered from the outermost inward.
    std::vector<TWinControl*> chain;
    for (TWinControl* c = Control; c != nullptr && c != this; c = c->GetParent()) {
        if (old != nullptr && c->ContainsControl(old)) break;
        chain.push_back(c);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Perform(CM_ENTER, 0, 0);
        if (m_activeControl != Control) return;
    }
    // As the window system does: each side learns the window on the other side (or none).
    HWND oldWindow = old != nullptr && old->HandleAllocated() ? old->GetHandle() : nullptr;
    HWND newWindow = Control != nullptr && Control->HandleAllocated() ? Control->GetHandle() : nullptr;
    // The old control learns the new window, and the new one the old, before the repaint and
    // CM_FOCUSCHANGED.
    if (old != nullptr) {
        old->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(newWindow), 0);
        if (m_activeControl != Control) return;
    }
    if (Control != nullptr) {
        Control->Perform(WM_SETFOCUS, reinterpret_cast<WPARAM>(oldWindow), 0);
        if (m_activeControl != Control) return;
    }
    InvalidateFocusChain(old);
    InvalidateFocusChain(Control);
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
}

void TCustomForm::InvalidateFocusChain(TWinControl* Control) {
    // A control shows whether it, or a part inside it (a combo box's edit), holds the focus.
    for (TWinControl* c = Control; c != nullptr && c != this; c = c->GetParent()) c->Invalidate();
}

void TCustomForm::SetWindowRegion(HRGN Region) {
    // The window must exist before it can take a region.
    CreateWnd();
    // The region is the window's; unless the program paints the frame, the toolkit's mask lies
    // on the client.
    TRect frame = Bridge()->PaintsFrame() ? TRect{} : FrameMetrics();
    // Regions are in window coordinates; when the toolkit draws the frame they are shifted into
    // client coordinates, by -4,-23 for a sizeable form.
    if (Region != nullptr && (frame.Left != 0 || frame.Top != 0)) OffsetRgn(Region, -frame.Left, -frame.Top);
    Bridge()->SetMaskRegion(Region);
    // The region is consumed: it is deleted after the bridge takes it.
    DeleteObject(Region);
}

bool TCustomForm::WidgetCloseRequested() {
    // Returns true only when Close left the form hidden, so the toolkit may close the widget; a
    // refused close or a modal form returns false.
    Close();
    return !GetVisible();
}

void TCustomForm::WidgetActivated(bool IsActive) {
    Perform(WM_ACTIVATE, IsActive ? WA_ACTIVE : WA_INACTIVE, 0);
    if (IsActive) {
        // Activation moves the form to the front of the z-order, which makes it Screen's active
        // form.
        if (Screen != nullptr) Screen->FormShown(this);
        if (OnActivate) OnActivate(this);
    } else if (OnDeactivate) {
        OnDeactivate(this);
    }
}

void TCustomForm::PaintWindow(TCanvas* Canvas) {
    TWinControl::PaintWindow(Canvas);
    if (OnPaint) OnPaint(this);
}

void TCustomForm::WidgetMoved(int ClientLeft, int ClientTop) {
    TRect f = FrameMetrics();
    // The widget reports its client origin; subtracting the frame gives the form's outer position.
    int l = ClientLeft - f.Left, t = ClientTop - f.Top;
    if (l != GetLeft() || t != GetTop()) {
        // The flag makes BoundsChanged only realign, instead of pushing the bounds back to the
        // widget that just reported them.
        m_movingFromWidget = true;
        SetBounds(l, t, GetWidth(), GetHeight());
        m_movingFromWidget = false;
    }
}

void TCustomForm::BoundsChanged() {
    if (!m_movingFromWidget) TWinControl::BoundsChanged();
    else Realign();
    SendSizeMessage();
}

// ---- TApplication ------------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), m_icon(std::make_unique<TBitmap>()) {}

TApplication::~TApplication() = default;

void TApplication::SetIcon(TBitmap* Icon) { m_icon->Assign(Icon); }

void TApplication::Initialize() {}

String TApplication::ExeName() const {
    char buf[PATH_MAX];
    // The link is read from procfs; readlink writes no terminating null, so only n bytes are used,
    // and a failure gives an empty name.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return String();
    return String(buf, static_cast<size_t>(n));
}

void TApplication::RegisterCreatedForm(TCustomForm* Form) {
    // The first form registered becomes the main form.
    if (m_mainForm == nullptr) m_mainForm = Form;
    Form->AfterConstruction();
}

void TApplication::FormDestroying(TCustomForm* Form) {
    if (m_mainForm == Form) m_mainForm = nullptr;
    // A form destroyed while queued for release leaves the queue, so it is not deleted again.
    std::erase(m_releases, Form);
}

void TApplication::Run() {
    m_running = true;
    if (m_mainForm != nullptr) m_mainForm->Show();
    while (!m_terminated) {
        HandleMessage();
        // The run ends once the main form is gone.
        if (m_mainForm == nullptr) m_terminated = true;
    }
    m_running = false;
}

void TApplication::Terminate() {
    m_terminated = true;
    QtPlatform::Wake();
}

void TApplication::Minimize() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->GetVisible()) Screen->Forms(i)->SetWindowState(wsMinimized);
}

void TApplication::Restore() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->GetVisible()) Screen->Forms(i)->SetWindowState(wsNormal);
}

void TApplication::ProcessMessages() {
    // ProcessMessages and HandleMessage differ only in the flag passed to ProcessEvents.
    QtPlatform::ProcessEvents(false);
    Win32_DispatchPostedMessages();
    FlushReleases();
}

void TApplication::HandleMessage() {
    QtPlatform::ProcessEvents(true);
    Win32_DispatchPostedMessages();
    FlushReleases();
}

void TApplication::QueueCall(std::function<void()> Call) {
    // A queued call runs inside Guard, so its exceptions reach HandleException.
    QtPlatform::QueueCall([this, Call = std::move(Call)] { Guard(this, Call); });
}

void TApplication::QueueRelease(TCustomForm* Form) {
    // A form is queued at most once, and each queuing posts a flush.
    if (std::find(m_releases.begin(), m_releases.end(), Form) == m_releases.end()) m_releases.push_back(Form);
    QtPlatform::QueueCall([this] { FlushReleases(); });
}

void TApplication::FlushReleases() {
    // A form is freed only when none of our widgets is inside an event and it is not modal.
    if (!QtPlatform::InWidgetEvent()) {
        // The loop works on a copy because deleting a form calls FormDestroying, which changes
        // m_releases; modal forms stay queued for a later flush.
        auto pending = m_releases;
        for (TCustomForm* f : pending) {
            if (f->IsModal()) continue;
            std::erase(m_releases, f);
            delete f;
        }
    }
    QtPlatform::FlushDeferredDeletes();
}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr ep = std::current_exception();
    // Called outside a catch there is no current exception and nothing happens.
    if (!ep) return;
    try {
        std::rethrow_exception(ep);
    } catch (const EAbort&) {
        // Silent by design: Abort() unwinds without a message.
    } catch (const std::exception& e) {
        if (OnException) {
            try {
                // An exception thrown by OnException itself is swallowed.
                OnException(Sender, e);
            } catch (...) {
            }
        } else {
            ShowException(e);
        }
    } catch (...) {
        Exception unknown("Unknown exception");
        if (OnException) OnException(Sender, unknown); else ShowException(unknown);
    }
}

void TApplication::ShowException(const std::exception& E) {
    String msg = E.what();
    // A period is added when missing: "File not found" becomes "File not found.".
    if (!msg.empty() && msg.back() != '.') msg += '.';
    try {
        // A failure to show the message box is swallowed.
        GetInteractionService()->MessageBox(msg, m_title, mtError, {mbOK});
    } catch (...) {
    }
}

// ---- TScreen -----------------------------------------------------------------------------------

namespace {
TRect ClientOnScreen(const TCustomForm* f) {
    // The client area in screen coordinates, which is what screen points are tested against.
    TPoint o = f->ClientOrigin();
    return Bounds(o.x, o.y, f->GetClientWidth(), f->GetClientHeight());
}
}  // namespace

int TScreen::GetWidth() const { return QtPlatform::PrimaryScreenRect().Width(); }
int TScreen::GetHeight() const { return QtPlatform::PrimaryScreenRect().Height(); }
TRect TScreen::GetWorkAreaRect() const { return QtPlatform::PrimaryWorkArea(); }

namespace {

// Squared gap between two rectangles along both axes (0 when they touch or overlap).
long long GapSquared(const TRect& A, const TRect& B) {
    // The gap on each axis is zero when the ranges overlap: A spanning 0..100 and B starting at
    // 130 give dx 30.
    const long long dx = std::max({0, B.Left - A.Right, A.Left - B.Right});
    const long long dy = std::max({0, B.Top - A.Bottom, A.Top - B.Bottom});
    return dx * dx + dy * dy;
}

long long OverlapArea(const TRect& A, const TRect& B) {
    TRect common;
    if (!IntersectRect(common, A, B)) return 0;
    return static_cast<long long>(common.Width()) * common.Height();
}

}  // namespace

int NearestMonitor(const std::vector<TRect>& MonitorBounds, const TRect& Window) {
    int best = -1;
    long long bestOverlap = 0, bestGap = 0;
    for (int i = 0; i < static_cast<int>(MonitorBounds.size()); ++i) {
        const TRect& m = MonitorBounds[static_cast<size_t>(i)];
        const long long overlap = OverlapArea(m, Window), gap = GapSquared(m, Window);
        // The largest overlap wins; only while none overlaps does the smallest gap decide, and the
        // first monitor wins ties. Monitors 0..1920 and 1920..3840 with a window at 1800..2100
        // overlap by 120 and 180, so monitor 1. An empty list gives -1.
        const bool better = best < 0 || overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap);
        if (!better) continue;
        best = i;
        bestOverlap = overlap;
        bestGap = gap;
    }
    return best;
}

TRect TScreen::WorkAreaNearest(const TRect& Window) const {
    const std::vector<QtPlatform::TMonitorAreas> monitors = QtPlatform::Monitors();
    std::vector<TRect> bounds;
    for (const auto& m : monitors) bounds.push_back(m.Bounds);
    const int i = NearestMonitor(bounds, Window);
    // With no monitor known, the primary work area is used.
    return i < 0 ? GetWorkAreaRect() : monitors[static_cast<size_t>(i)].WorkArea;
}

TCustomForm* TScreen::GetActiveForm() const {
    // The active form is the front-most visible one in the z-order.
    for (TCustomForm* f : m_zOrder)
        if (f->GetVisible()) return f;
    return nullptr;
}

void TScreen::SetCursor(TCursor v) {
    m_cursor = v;
    QtPlatform::SetOverrideCursor(v);
}

void TScreen::AddForm(TCustomForm* Form) {
    m_forms.push_back(Form);
    m_zOrder.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    std::erase(m_forms, Form);
    std::erase(m_zOrder, Form);
}

void TScreen::FormShown(TCustomForm* Form) {
    // Showing or activating moves the form to the front of the z-order.
    std::erase(m_zOrder, Form);
    m_zOrder.insert(m_zOrder.begin(), Form);
}

// An open drop-down list is tested first, then modal forms, then all visible forms from front to
// back.
TCustomForm* TScreen::FormAtPoint(TPoint P) const {
    // An open list lies above every window, modal ones included.
    if (TDropDownWindow* drop = OpenDropDown(); drop != nullptr && ClientOnScreen(drop).Contains(P)) return drop;
    // Modal forms shut out the others, as the window manager would.
    for (TCustomForm* f : m_zOrder)
        if (f->GetVisible() && f->IsModal()) return ClientOnScreen(f).Contains(P) ? f : nullptr;
    // Reached only when no visible form is modal; a visible modal form that misses the point gives
    // nullptr above, even over another form.
    for (TCustomForm* f : m_zOrder)
        if (f->GetVisible() && ClientOnScreen(f).Contains(P)) return f;
    return nullptr;
}

TCursor TScreen::GetCursor() const { return m_cursor; }
