/*
 * Drives a control's external skinned scroll bars from the control's own scroll state, and turns
 * moves of those bars back into scroll messages to the control. The host holds at most one
 * vertical and one horizontal bar. Attaching a bar hooks its change event and free notification,
 * places it inside the control's border with the layout for the host's kind, and copies range,
 * position and thumb size from the window's scroll info. The owning control passes each message to
 * AfterMessage after its own handling; that moves the bars on size and move, hides or reshows them
 * with the control, and reads them again after messages that can scroll or change contents. Two
 * flags break the loop between the two sides: m_updating silences bar change events while the host
 * writes to the bars, and m_fromBar stops read-back for non-list controls while a bar-driven
 * scroll message runs.
 */
#include "skin/controls/SUIScrollHost.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/vcl/Messages.h"
#include "skin/core/SUIMgr.h"
#include "platform/vcl/FlagScope.h"

namespace {

// Messages of the edit and list controls that change their contents (and so their bars).
constexpr UINT ClearMessage = 0x0303;        // WM_CLEAR
constexpr UINT UndoMessage = 0x0304;         // WM_UNDO
constexpr UINT DeleteItemMessage = 0x002D;   // WM_DELETEITEM
constexpr UINT AddStringMessage = 0x0180;    // LB_ADDSTRING
constexpr UINT InsertStringMessage = 0x0181; // LB_INSERTSTRING
constexpr UINT DeleteStringMessage = 0x0182; // LB_DELETESTRING
constexpr UINT SetCountMessage = 0x01A7;     // LB_SETCOUNT

// Narrows a 64-bit value to int by saturating, so a value above INT_MAX becomes INT_MAX instead of
// wrapping.
int ClampToInt(std::int64_t V) { return static_cast<int>(std::clamp<std::int64_t>(V, INT_MIN, INT_MAX)); }

// Min and Max in an order the track's clamping setters keep.
void SetRange(TsuiScrollBar* Bar, int Min, int Max) {
    // Example: a bar at 0..100 given 200..300 sets Max first, because setting Min to 200 while Max
    // is 100 would clamp it; given -50..50 it sets Min first.
    if (Min > Bar->GetMax()) {
        Bar->SetMax(Max);
        Bar->SetMin(Min);
    } else {
        Bar->SetMin(Min);
        Bar->SetMax(Max);
    }
}

}  // namespace

TsuiScrollBarsPlacement SUIPlaceScrollBars(TsuiScrollHostKind Kind, const TRect& Control, bool HasH, TSize HBar,
                                           bool HasV, TSize VBar) {
    TsuiScrollBarsPlacement p;
    const int cL = Control.Left, cT = Control.Top, cW = Control.Width(), cH = Control.Height();
    if (Kind == TsuiScrollHostKind::ListBox) {
        // The bar sits two pixels in from the right edge and one pixel in from the top and the
        // bottom; a bar wider than the control goes to the left edge instead. Example: left 10,
        // width 100 and a bar 16 wide give x = 10 + 100 - 16 - 2 = 92.
        if (HasV) p.VBar = Bounds(VBar.cx <= cW ? cL + cW - VBar.cx - 2 : cL, cT + 1, VBar.cx, cH - 2);
        return p;
    }
    if (Kind == TsuiScrollHostKind::DBListBox || Kind == TsuiScrollHostKind::DBLookupListBox) {
        // Data-aware lists use the same position without the fallback for a narrow control.
        if (HasV) p.VBar = Bounds(cL + cW - VBar.cx - 2, cT + 1, VBar.cx, cH - 2);
        return p;
    }
    // The data grid's layout is used with each shown flag equal to its present flag.
    if (Kind == TsuiScrollHostKind::DBGrid) return SUIPlaceDBGridScrollBars(Control, HasH, HBar, HasH, HasV, VBar, HasV);
    if (Kind == TsuiScrollHostKind::DBMemo) {
        // Each bar leaves room for the other, so the corner stays empty. Example: width 200 with a
        // vertical bar 16 wide gives a horizontal bar 200 - 2 - 16 = 182 wide.
        if (HasH) p.HBar = Bounds(cL + 1, cT + cH - HBar.cy - 2, cW - 2 - (HasV ? VBar.cx : 0), HBar.cy);
        if (HasV) p.VBar = Bounds(cL + cW - VBar.cx - 2, cT + 1, VBar.cx, cH - 2 - (HasH ? HBar.cy : 0));
        p.HVisible = HasH;
        p.VVisible = HasV;
        return p;
    }
    // The bars lie inside the border: two pixels for the memo, one for the grids.
    const int inset = Kind == TsuiScrollHostKind::Grid ? 1 : 2;
    if (HasH) {
        // The horizontal bar shows only if its height fits inside the control.
        p.HBar = Bounds(cL + 1, cT + cH - HBar.cy - inset, cW - 1 - (HasV ? VBar.cx : 0), HBar.cy);
        p.HVisible = HBar.cy <= cH;
    }
    if (HasV) {
        // The vertical bar shows only if its width fits inside the control.
        p.VBar = Bounds(cL + cW - VBar.cx - inset, cT + 1, VBar.cx, cH - inset - (HasH ? HBar.cy : 0));
        p.VVisible = VBar.cx <= cW;
    }
    return p;
}

TsuiScrollBarsPlacement SUIPlaceDBGridScrollBars(const TRect& Control, bool HasH, TSize HBar, bool HShown, bool HasV,
                                                 TSize VBar, bool VShown) {
    TsuiScrollBarsPlacement p;
    const int cL = Control.Left, cT = Control.Top, cW = Control.Width(), cH = Control.Height();
    if (HasH) {
        // A bar taller than the grid is pinned to the grid's top rather than placed above it; for
        // example, height 10 with a bar 17 high puts the top at cT.
        const int top = HBar.cy <= cH ? cT + cH - HBar.cy - 1 : cT;
        // Only a vertical bar that is shown shortens the horizontal one, and the same rule applies
        // the other way below.
        p.HBar = Bounds(cL + 1, top, cW - 2 - (HasV && VShown ? VBar.cx : 0), HBar.cy);
        p.HVisible = HShown;
    }
    if (HasV) {
        const int left = VBar.cx <= cW ? cL + cW - VBar.cx - 1 : cL;
        p.VBar = Bounds(left, cT + 1, VBar.cx, cH - 2 - (HasH && HShown ? HBar.cy : 0));
        p.VVisible = VShown;
    }
    return p;
}

// Fills a SCROLLBARINFO from the control's reported scroll-bar state. It returns false for a null
// control, for any object id other than the two bars, or when the control reports no state.
bool SUIScrollBarInfoFromState(TWinControl* Control, LONG ObjectId, SCROLLBARINFO& Info) {
    if (Control == nullptr) return false;
    int bar;
    if (ObjectId == OBJID_VSCROLL)
        bar = SB_VERT;
    else if (ObjectId == OBJID_HSCROLL)
        bar = SB_HORZ;
    else
        return false;
    TWinControl::TScrollBarState state;
    if (!Control->GetControlScrollBarState(bar, state)) return false;
    // BarRect is in client coordinates, while SCROLLBARINFO holds screen coordinates, so the
    // top-left corner is converted and the size is kept.
    TPoint topLeft = Control->ClientToScreen({state.BarRect.Left, state.BarRect.Top});
    Info.rcScrollBar = Bounds(topLeft.x, topLeft.y, state.BarRect.Width(), state.BarRect.Height());
    // The arrow button is taken to be square: the bar's width for a vertical bar and its height
    // for a horizontal one.
    Info.dxyLineButton = bar == SB_VERT ? state.BarRect.Width() : state.BarRect.Height();
    Info.xyThumbTop = state.ThumbStart;
    Info.xyThumbBottom = state.ThumbEnd;
    // Only element 0, the whole bar, receives flags; every other element is left cleared.
    std::fill(std::begin(Info.rgstate), std::end(Info.rgstate), 0);
    if (!state.Visible) Info.rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (!state.Enabled) Info.rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    return true;
}

TsuiScrollHost::TsuiScrollHost(TWinControl* Control, TsuiScrollHostKind Kind) : m_control(Control), m_kind(Kind) {}

TsuiScrollHost::~TsuiScrollHost() {
    // The bars outlive the control: they must not keep calling into it.
    for (TsuiScrollBar* bar : {m_vBar, m_hBar}) {
        if (bar == nullptr) continue;
        bar->SetOnChange(nullptr);
        // Drops the free notifications between the bar and the control.
        Unlink(bar);
    }
}

void TsuiScrollHost::SetVScrollBar(TsuiScrollBar* Bar) { Attach(m_vBar, Bar, suiVertical); }

void TsuiScrollHost::SetHScrollBar(TsuiScrollBar* Bar) {
    // When IsListBox is true, a horizontal bar is never attached.
    if (IsListBox()) return;
    Attach(m_hBar, Bar, suiHorizontal);
}

// A released bar goes back to a neutral state: no change handler, no thumb, Max 100 and enabled.
void TsuiScrollHost::Release(TsuiScrollBar* Bar) {
    if (Bar == nullptr) return;
    Bar->SetOnChange(nullptr);
    Bar->SetLineButton(0);
    Bar->SetMax(100);
    Bar->SetEnabled(true);
    Unlink(Bar);
}

void TsuiScrollHost::Unlink(TsuiScrollBar* Bar) {
    Bar->RemoveFreeNotification(m_control);
    m_control->RemoveFreeNotification(Bar);
}

void TsuiScrollHost::Attach(TsuiScrollBar*& Slot, TsuiScrollBar* Bar, TsuiProgressBarOrientation Orientation) {
    // Attaching the bar already held does nothing; a different bar first releases the old one.
    if (Bar == Slot) return;
    Release(Slot);
    Slot = Bar;
    if (Bar == nullptr) {
        // When a bar is removed, the native bars follow the new set unless KeepsInnerBars holds.
        if (!KeepsInnerBars()) UpdateInnerScrollBars();
        return;
    }
    // Asks for a notice when the bar is freed, which Notification uses to clear the slot.
    Bar->FreeNotification(m_control);
    Bar->SetOrientation(Orientation);
    if (Orientation == suiVertical)
        Bar->SetOnChange([this](TObject*) { OnVScrollBarChange(); });
    else
        Bar->SetOnChange([this](TObject*) { OnHScrollBarChange(); });
    // The bar lies over the control's area, so it is raised above it.
    Bar->BringToFront();
    if (!KeepsInnerBars()) UpdateInnerScrollBars();
    // The bar is placed last, after the native bars have been switched.
    UpdateScrollBarsPos();
}

void TsuiScrollHost::UpdateInnerScrollBars() {
    if (OnInnerScrollBars) OnInnerScrollBars(m_vBar != nullptr, m_hBar != nullptr);
}

void TsuiScrollHost::UpdateScrollBarsPos() {
    if (m_vBar == nullptr && m_hBar == nullptr) return;
    if (m_kind == TsuiScrollHostKind::DBGrid) {
        PlaceDBGridBars();
        return;
    }
    // A missing bar counts as 0 by 0.
    auto size = [](TsuiScrollBar* B) { return B ? TSize{B->GetWidth(), B->GetHeight()} : TSize{}; };
    TsuiScrollBarsPlacement p = SUIPlaceScrollBars(m_kind, m_control->GetBoundsRect(), m_hBar != nullptr, size(m_hBar),
                                                   m_vBar != nullptr, size(m_vBar));
    // A bar of a hidden control stays hidden.
    const bool shown = m_control->GetVisible();
    if (m_hBar != nullptr) {
        m_hBar->SetBoundsRect(p.HBar);
        // The bar shows only if the layout allows it and the control itself is visible.
        m_hBar->SetVisible(p.HVisible && shown);
    }
    if (m_vBar != nullptr) {
        m_vBar->SetBoundsRect(p.VBar);
        if (!IsListBox()) m_vBar->SetVisible(p.VVisible && shown);
    }
    // Once the bars are placed, their range and position are copied from the control.
    UpdateScrollBars();
}

// The data grid's bars: first brought up to date (which shows or hides them), then placed by
// what shows; nothing while the grid is being loaded.
void TsuiScrollHost::PlaceDBGridBars() {
    if (m_control->GetComponentState().Contains(csLoading)) return;
    // The bars are updated first, because the visibility this sets decides how much room each bar
    // leaves for the other.
    UpdateScrollBars();
    auto size = [](TsuiScrollBar* B) { return B ? TSize{B->GetWidth(), B->GetHeight()} : TSize{}; };
    TsuiScrollBarsPlacement p = SUIPlaceDBGridScrollBars(
        m_control->GetBoundsRect(), m_hBar != nullptr, size(m_hBar), m_hBar != nullptr && m_hBar->GetVisible(),
        m_vBar != nullptr, size(m_vBar), m_vBar != nullptr && m_vBar->GetVisible());
    if (m_hBar != nullptr) m_hBar->SetBoundsRect(p.HBar);
    if (m_vBar != nullptr) m_vBar->SetBoundsRect(p.VBar);
}

void TsuiScrollHost::UpdateScrollBars() {
    // While a bar-driven scroll runs, a non-list control's bars are not read back, so the moving
    // bar is not overwritten by the state its own message produced.
    if (m_fromBar && !IsListBox()) return;
    if (m_vBar == nullptr && m_hBar == nullptr) return;
    if (m_kind == TsuiScrollHostKind::DBGrid && m_control->GetComponentState().Contains(csLoading)) return;
    // m_updating stays set for this scope, so the bar changes made below are not sent back as
    // scroll messages by BarChanged.
    TFlagScope updating(m_updating);
    if (m_hBar != nullptr) UpdateBar(m_hBar, OBJID_HSCROLL, SB_HORZ);
    if (m_vBar != nullptr) UpdateBar(m_vBar, OBJID_VSCROLL, SB_VERT);
}

void TsuiScrollHost::UpdateBar(TsuiScrollBar* Bar, LONG ObjectId, int SysBar) {
    HWND window = m_control->GetHandle();
    SCROLLBARINFO info;
    info.cbSize = sizeof(SCROLLBARINFO);
    // A failed query counts as unknown, and the state flags then read as 0.
    const bool known = SUIGetScrollBarInfo(window, ObjectId, &info);
    const DWORD state = known ? info.rgstate[0] : 0;
    const bool usable = known && (state & STATE_SYSTEM_INVISIBLE) == 0 && (state & STATE_SYSTEM_UNAVAILABLE) == 0;
    // The lookup list's bar follows its own bar whatever the list's enabled state.
    const bool enabled = m_control->GetEnabled() || m_kind == TsuiScrollHostKind::DBLookupListBox;
    // List-type hosts show and hide the whole bar; other controls keep the bar shown and toggle
    // only its slider.
    if (UpdatesAsListBox()) {
        if (usable && enabled) {
            // The thumb length is the span of the system thumb; for example, top 20 and bottom 52
            // give 32.
            Bar->SetLineButton(std::abs(info.xyThumbBottom - info.xyThumbTop));
            Bar->SetEnabled(true);
            // A hidden control's bar stays hidden until the control shows again (the lookup
            // list, which follows no visibility change, shows its bar whenever it is usable).
            Bar->SetVisible(m_control->GetVisible() || m_kind == TsuiScrollHostKind::DBLookupListBox);
        } else if (usable) {
            Bar->SetEnabled(false);
        } else {
            Bar->SetLineButton(0);
            Bar->SetEnabled(false);
            Bar->SetVisible(false);
        }
    } else if (!known) {
        Bar->SetVisible(false);
    } else if (usable && enabled) {
        Bar->SetLineButton(std::abs(info.xyThumbBottom - info.xyThumbTop));
        // The horizontal small step is three pages, kept within 1..32767; for example, page 10
        // gives 30 and page 0 gives 1.
        if (SysBar == SB_HORZ) Bar->SetSmallChange(static_cast<TScrollBarInc>(std::clamp(3 * Bar->GetPageSize(), 1, 32767)));
        Bar->SetEnabled(true);
        Bar->SetSliderVisible(true);
    } else {
        Bar->SetLineButton(0);
        Bar->SetEnabled(false);
        Bar->SetSliderVisible(false);
    }
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    // If the scroll info cannot be read, the bar keeps its range and position.
    if (!GetScrollInfo(window, SysBar, &si)) return;
    // Max is the last position at which a full page still fits. Example: nMin 0, nMax 99 and nPage
    // 10 give 0..90. The sum is done in 64 bits because nPage is unsigned, and it is then clamped
    // back to int.
    SetRange(Bar, si.nMin, ClampToInt(static_cast<std::int64_t>(si.nMax) - si.nPage + 1));
    // The position is set after the range, so the new range is in place when the bar takes it.
    Bar->SetPosition(si.nPos);
}

void TsuiScrollHost::OnVScrollBarChange() { BarChanged(WM_VSCROLL, m_vBar); }

void TsuiScrollHost::OnHScrollBarChange() { BarChanged(WM_HSCROLL, m_hBar); }

void TsuiScrollHost::BarChanged(UINT Msg, TsuiScrollBar* Bar) {
    // Change events caused by UpdateBar's own writes are ignored.
    if (m_updating || Bar == nullptr) return;
    // The whole position goes both above the request code and in LParam (a standard bar's
    // LParam is otherwise empty), so either reading gets all 32 bits.
    const int position = Bar->GetPosition();
    const WPARAM request = MakeScrollWParam(SB_THUMBPOSITION, position);
    const LPARAM whole = static_cast<LPARAM>(position);
    // Data-aware lists are scrolled and repainted, but nothing is read back from them here.
    if (m_kind == TsuiScrollHostKind::DBListBox || m_kind == TsuiScrollHostKind::DBLookupListBox) {
        m_control->Perform(Msg, request, whole);
        m_control->Invalidate();
        return;
    }
    // Plain list boxes are read back straight away, since m_fromBar does not hold read-back for
    // them.
    if (IsListBox()) {
        m_control->Perform(Msg, request, whole);
        UpdateScrollBars();
        return;
    }
    // For other controls, m_fromBar stays set while the message runs, so the scroll state the
    // control reports during it does not rewrite the bar.
    TFlagScope fromBar(m_fromBar);
    m_control->Perform(Msg, request, whole);
    m_control->Invalidate();
}

void TsuiScrollHost::SetBarsUIStyle(TsuiUIStyle Look) {
    for (TsuiScrollBar* bar : {m_vBar, m_hBar})
        if (bar != nullptr) bar->SetUIStyle(Look);
}

void TsuiScrollHost::SetBarsFileTheme(TsuiFileTheme* Theme) {
    for (TsuiScrollBar* bar : {m_vBar, m_hBar})
        if (bar != nullptr) bar->SetFileTheme(Theme);
}

void TsuiScrollHost::Notification(TComponent* AComponent, TOperation Operation) {
    // Only the removal of one of the attached bars matters; clearing its slot means the freed bar
    // is never touched again.
    if (Operation != opRemove || AComponent == nullptr) return;
    if (AComponent == m_vBar) {
        m_vBar = nullptr;
    } else if (AComponent == m_hBar) {
        m_hBar = nullptr;
    } else {
        return;
    }
    if (!KeepsInnerBars()) UpdateInnerScrollBars();
}

void TsuiScrollHost::HideBars() {
    for (TsuiScrollBar* bar : {m_vBar, m_hBar})
        if (bar != nullptr) bar->SetVisible(false);
}

bool TsuiScrollHost::Resynchronises(UINT Msg) const {
    // Messages after which the bars are read again. A mouse move counts only while the left button
    // is held. Scroll messages count unless a bar sent them to a non-list control. Edit content
    // changes count for non-lists, and list content changes count for lists.
    switch (Msg) {
        case CM_ENABLEDCHANGED:
        case WM_KEYDOWN:
        case WM_MOUSEWHEEL:
        case WM_LBUTTONDOWN: return true;
        case WM_MOUSEMOVE: return m_mouseDown;
        case WM_VSCROLL:
        case WM_HSCROLL: return IsListBox() || !m_fromBar;
        case WM_CUT:
        case WM_PASTE:
        case ClearMessage:
        case UndoMessage:
        case WM_SETTEXT: return !IsListBox();
        case AddStringMessage:
        case InsertStringMessage:
        case DeleteStringMessage:
        case SetCountMessage:
        case DeleteItemMessage:
        case WM_CREATE: return IsListBox();
        default: return false;
    }
}

void TsuiScrollHost::AfterMessage(const TMessage& Message) {
    switch (Message.Msg) {
        // A button press falls through so that it is also read back; a release only clears the
        // flag.
        case WM_LBUTTONDOWN: m_mouseDown = true; break;
        case WM_LBUTTONUP: m_mouseDown = false; return;
        case WM_SIZE:
        case WM_MOVE: UpdateScrollBarsPos(); return;
        case CM_VISIBLECHANGED:
            // The lookup list ignores visibility changes, so its bar's visibility comes from
            // UpdateBar alone.
            if (m_kind == TsuiScrollHostKind::DBLookupListBox) return;
            if (m_control->GetVisible())
                UpdateScrollBarsPos();
            else
                HideBars();
            return;
        default: break;
    }
    // Every other message is read back only when Resynchronises accepts it.
    if (Resynchronises(Message.Msg)) UpdateScrollBars();
}
