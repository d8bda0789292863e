/*
 * Implements the standard edit, memo and label controls. TCustomEdit keeps the text and an
 * anchor/caret selection as UTF-8 byte offsets and does its own editing from WM_KEYDOWN and
 * WM_CHAR. It pushes text, selection, look and margins one way into a view object, which exists
 * only between CreateWnd and DestroyWnd. TCustomMemo leaves editing to its view and keeps a line
 * list in TMemoStrings: list changes flow to the view through LinesChanged, and the view's edits
 * flow back through ViewTextChanged, with m_pushing keeping the two from echoing each other.
 * TLabel is a windowless control that draws its caption with DrawText, sizes itself to the text
 * and hands its accelerator to a focus control.
 */
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Utf8.h"

// ---- TCustomEdit ---------------------------------------------------------------------------------

int NextCharPos(const String& Text, int Pos) {
    // Steps past one UTF-8 character by skipping the continuation bytes that follow its lead byte.
    // In "aé" (three bytes), from 1 it returns 3. At or past the end, it returns the text's size.
    int n = static_cast<int>(Text.size());
    if (Pos >= n) return n;
    ++Pos;
    while (Pos < n && (static_cast<Byte>(Text[static_cast<size_t>(Pos)]) & 0xC0) == 0x80) ++Pos;
    return Pos;
}

// Clamps Pos into the text first, then steps back over continuation bytes to the lead byte. In
// "aé", from 3 it returns 1, and from 0 it returns 0.
int PrevCharPos(const String& Text, int Pos) {
    if (Pos <= 0) return 0;
    Pos = std::min(Pos, static_cast<int>(Text.size()));
    --Pos;
    while (Pos > 0 && (static_cast<Byte>(Text[static_cast<size_t>(Pos)]) & 0xC0) == 0x80) --Pos;
    return Pos;
}

namespace {

bool IsContinuationByte(Byte b) { return (b & 0xC0) == 0x80; }

}  // namespace

// Counts lead and single bytes only, so "aé" counts as 2.
int CharCount(const String& Text) {
    int count = 0;
    for (char c : Text) count += IsContinuationByte(static_cast<Byte>(c)) ? 0 : 1;
    return count;
}

// Builds one character from bytes that arrive one per WM_CHAR. Pending holds the incomplete
// sequence between calls, and the function returns true with Whole set only when a whole valid
// character is ready.
bool GatherCharByte(String& Pending, char Next, String& Whole) {
    const auto b = static_cast<Byte>(Next);
    // Any non-continuation byte abandons an unfinished sequence. A byte whose lead length is
    // neither 1 nor greater is dropped.
    if (!IsContinuationByte(b)) {
        Pending.clear();
        if (Utf8::LeadLength(b) == 1) {
            Whole = String(1, Next);
            return true;
        }
        if (Utf8::LeadLength(b) > 1) Pending = String(1, Next);
        return false;
    }
    // A continuation byte with nothing pending is dropped.
    if (Pending.empty()) return false;
    Pending += Next;
    // Waits until Pending holds as many bytes as its lead byte announces.
    if (Pending.size() < Utf8::LeadLength(static_cast<Byte>(Pending[0]))) return false;
    // An overlong form, a surrogate or a code point past U+10FFFF is no letter: it is dropped.
    const bool letter = Utf8::Read(Pending, 0).Length == Pending.size();
    if (letter) Whole = Pending;
    Pending.clear();
    return letter;
}

namespace {

// Width of the sunken frame a bsSingle edit draws inside its window.
constexpr int kSingleFrame = 2;

}  // namespace

// Default size 121 by 21. csFixedHeight applies to the edit and not to the memo below.
TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle() = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(GetLeft(), GetTop(), 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() {
    Destroying();
    // The view's widget lives inside our window's: it goes first.
    m_view.reset();
}

// ES_AUTOHSCROLL is always set. CreateWnd reads ES_CENTER and ES_RIGHT from these params, so a
// derived class can set the alignment by overriding this.
void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style |= ES_AUTOHSCROLL;
    if (m_readOnly) Params.Style |= ES_READONLY;
}

void TCustomEdit::CreateWnd() {
    TWinControl::CreateWnd();
    // Nothing is created when a view already exists or when the control has no widget bridge to
    // host one.
    if (m_view != nullptr || !HasBridge()) return;
    // The view reports the user's selection changes through ViewSelected, which stores them
    // without pushing them back.
    m_view = CreateEditView(this, [this](int a, int c) { ViewSelected(a, c); });
    TCreateParams params;
    CreateParams(params);
    // ES_RIGHT wins when only it is set. Any other combination that includes ES_CENTER centres the
    // text.
    DWORD align = params.Style & (ES_CENTER | ES_RIGHT);
    m_view->SetAlignment(align == ES_RIGHT ? taRightJustify : align == ES_CENTER ? taCenter : taLeftJustify);
    m_view->SetBounds(ViewRect());
    PushLook();
    m_view->SetPasswordChar(m_passwordChar);
    PushText();
    PushMargins();
}

void TCustomEdit::DestroyWnd() {
    m_view.reset();
    TWinControl::DestroyWnd();
}

// The view fills the inset client rect less 2 pixels per side for bsSingle. A 121 by 21 area gives
// (2,2,119,19). A rect smaller than the frame collapses to zero size rather than inverting.
TRect TCustomEdit::ViewRect() const {
    TRect r = GetInsetClientRect();
    if (m_borderStyle == bsSingle) InflateRect(r, -kSingleFrame, -kSingleFrame);
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void TCustomEdit::SetBorderStyle(TFormBorderStyle v) {
    // Any style other than bsNone is stored as bsSingle, so a repeated call with another framed
    // style changes nothing.
    if (v != bsNone) v = bsSingle;
    if (v == m_borderStyle) return;
    m_borderStyle = v;
    if (m_view) m_view->SetBounds(ViewRect());
    Invalidate();
}

void TCustomEdit::SetCharCase(TEditCharCase v) {
    if (v == m_charCase) return;
    m_charCase = v;
    // Switching to ecNormal leaves the current text as it is. Upper or lower case rewrites it
    // through SetText, which also resets the caret and the undo state.
    if (v != ecNormal) SetText(ApplyCharCase(StoredText()));
}

// Negative lengths become 0, which means no limit, because ReplaceSelection only cuts when
// m_maxLength is above 0.
void TCustomEdit::SetMaxLength(int v) { Perform(EM_LIMITTEXT, static_cast<WPARAM>(std::max(v, 0)), 0); }

void TCustomEdit::SetPasswordChar(char v) {
    if (v == m_passwordChar) return;
    m_passwordChar = v;
    if (m_view) m_view->SetPasswordChar(v);
}

void TCustomEdit::SetReadOnly(bool v) { Perform(EM_SETREADONLY, v ? 1 : 0, 0); }

// Selection offsets are bytes, and the caret may lie before the anchor. For example, anchor 5 and
// caret 2 give start 2 and length 3.
int TCustomEdit::GetSelStart() const { return std::min(m_anchor, m_caret); }

int TCustomEdit::GetSelLength() const { return std::abs(m_caret - m_anchor); }

// Both ends at v collapse the selection there. EM_SETSEL replaces an end past the text with the
// text's end.
void TCustomEdit::SetSelStart(int v) { Perform(EM_SETSEL, static_cast<WPARAM>(v), v); }

// Keeps the current start. A total beyond the text ends at the text's end, because of EM_SETSEL.
void TCustomEdit::SetSelLength(int v) {
    int start = GetSelStart();
    Perform(EM_SETSEL, static_cast<WPARAM>(start), start + v);
}

// Byte substring of the stored text, matching the byte offsets of the selection.
String TCustomEdit::GetSelText() const { return StoredText().substr(static_cast<size_t>(GetSelStart()), static_cast<size_t>(GetSelLength())); }

void TCustomEdit::SetSelText(const String& v) { ReplaceSelection(v); }

// A caret of -1 is read by EM_SETSEL as the end of the text.
void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }

// The result is relative to the inset client rect. Without an EM_SETRECT rect it is the view rect,
// (2,2,119,19) for a 121 by 21 bsSingle edit.
TRect TCustomEdit::GetEditRect() {
    TRect r;
    Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

// Clamps both ends to the stored text and mirrors the selection into the view.
void TCustomEdit::SetSelection(int AnchorPos, int CaretPos) {
    int n = static_cast<int>(StoredText().size());
    m_anchor = std::clamp(AnchorPos, 0, n);
    m_caret = std::clamp(CaretPos, 0, n);
    PushSelection();
}

// Stores the view's own selection without pushing it back to the view.
void TCustomEdit::ViewSelected(int AnchorPos, int CaretPos) {
    int n = static_cast<int>(StoredText().size());
    m_anchor = std::clamp(AnchorPos, 0, n);
    m_caret = std::clamp(CaretPos, 0, n);
}

// With Extend the anchor stays put and only the caret moves, as Shift+arrow does.
void TCustomEdit::MoveCaret(int Pos, bool Extend) { SetSelection(Extend ? m_anchor : Pos, Pos); }

// Converts byte by byte, so only single-byte characters are affected.
String TCustomEdit::ApplyCharCase(const String& Text) const {
    String s = Text;
    if (m_charCase == ecUpperCase)
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else if (m_charCase == ecLowerCase)
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The text before the change becomes the undo text. SetSelection clamps to the new text, so it has
// to come after StoreText.
void TCustomEdit::ChangeText(const String& Text, int CaretPos) {
    m_undoText = StoredText();
    m_canUndo = true;
    StoreText(Text);
    m_modified = true;
    PushText();
    SetSelection(CaretPos, CaretPos);
    Change();
}

// The text replaces the selection after the char-case rule is applied, and is cut to fit MaxLength
// in whole characters.
bool TCustomEdit::ReplaceSelection(const String& Text) {
    const String& old = StoredText();
    int start = GetSelStart(), len = GetSelLength();
    String insert = ApplyCharCase(Text);
    if (m_maxLength > 0) {
        // The room left, in characters; the text is cut after the last that fits.
        int room = m_maxLength - (CharCount(old) - CharCount(old.substr(static_cast<size_t>(start), static_cast<size_t>(len))));
        // The room counts characters rather than bytes. With MaxLength 5, "abcd" and "b" selected,
        // room is 5 minus 3, which is 2, so inserting "xyz" keeps "xy".
        int cut = 0;
        for (; cut < static_cast<int>(insert.size()) && room > 0; --room) cut = NextCharPos(insert, cut);
        insert.resize(static_cast<size_t>(cut));
    }
    // An empty selection with nothing to insert changes nothing, so no undo step is taken and
    // OnChange does not fire.
    if (len == 0 && insert.empty()) return false;
    String s = old.substr(0, static_cast<size_t>(start)) + insert + old.substr(static_cast<size_t>(start + len));
    // The caret lands just after the inserted bytes.
    ChangeText(s, start + static_cast<int>(insert.size()));
    return true;
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
    TCreateParams params;
    CreateParams(params);
    // AutoSelect applies only when focus arrives without a left mouse press and the style has no
    // ES_MULTILINE.
    if (m_autoSelect && !ControlState().Contains(csLButtonDown) && (params.Style & ES_MULTILINE) == 0) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::EditKeyDown(Word Key, TShiftState Shift) {
    bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
    const String& text = StoredText();
    switch (Key) {
        case VK_LEFT:
            // Left or Right without Shift over a selection collapses it to its start or end
            // instead of moving a character.
            if (!shift && GetSelLength() > 0) MoveCaret(GetSelStart(), false);
            else MoveCaret(PrevCharPos(text, m_caret), shift);
            break;
        case VK_RIGHT:
            if (!shift && GetSelLength() > 0) MoveCaret(GetSelStart() + GetSelLength(), false);
            else MoveCaret(NextCharPos(text, m_caret), shift);
            break;
        case VK_HOME: MoveCaret(0, shift); break;
        case VK_END: MoveCaret(static_cast<int>(text.size()), shift); break;
        // Shift+Del cuts and Del with a selection clears it. Otherwise the next character is
        // selected and deleted, which does nothing at the end of the text or when the edit is
        // read-only.
        case VK_DELETE:
            if (shift) Perform(WM_CUT, 0, 0);
            else if (GetSelLength() > 0) Perform(WM_CLEAR, 0, 0);
            else if (!m_readOnly && m_caret < static_cast<int>(text.size())) {
                SetSelection(m_caret, NextCharPos(text, m_caret));
                ReplaceSelection("");
            }
            break;
        case VK_INSERT:
            if (shift) Perform(WM_PASTE, 0, 0);
            else if (ctrl) Perform(WM_COPY, 0, 0);
            break;
        default:
            // Ctrl shortcuts apply only when Shift is not held.
            if (!ctrl || shift) break;
            if (Key == 'A') SelectAll();
            else if (Key == 'C') Perform(WM_COPY, 0, 0);
            else if (Key == 'X') Perform(WM_CUT, 0, 0);
            else if (Key == 'V') Perform(WM_PASTE, 0, 0);
            else if (Key == 'Z') Perform(WM_UNDO, 0, 0);
            break;
    }
}

void TCustomEdit::EditChar(char KeyByte) {
    if (m_readOnly) return;
    String whole;
    // Bytes of a multi-byte character are held in m_pendingChar until the character is complete.
    if (!GatherCharByte(m_pendingChar, KeyByte, whole)) return;
    // A multi-byte character cannot be a control code, so it is inserted at once.
    if (whole.size() > 1) {
        ReplaceSelection(whole);
        return;
    }
    const char Key = whole[0];
    // Backspace with no selection selects the character before the caret and deletes it. At
    // position 0 it does nothing.
    if (Key == '\b') {
        if (GetSelLength() == 0) {
            if (m_caret == 0) return;
            SetSelection(m_caret, PrevCharPos(StoredText(), m_caret));
        }
        ReplaceSelection("");
        return;
    }
    // Remaining control bytes, such as Tab and Return, never enter a single-line edit.
    if (static_cast<Byte>(Key) < 0x20) return;
    ReplaceSelection(String(1, Key));
}

void TCustomEdit::DoCopy() {
    // Copies nothing from an empty selection or from an edit that masks its text with a password
    // character.
    if (GetSelLength() > 0 && m_passwordChar == 0) Clipboard()->SetAsText(GetSelText());
}

// A password edit still loses the selection, though nothing reaches the clipboard.
void TCustomEdit::DoCut() {
    if (m_readOnly) return;
    DoCopy();
    DoClear();
}

// The text is cut at the first CR or LF before it replaces the selection.
void TCustomEdit::DoPaste() {
    if (m_readOnly) return;
    String s = Clipboard()->GetAsText();
    // A single-line edit takes the first line.
    if (auto eol = s.find_first_of("\r\n"); eol != String::npos) s.resize(eol);
    ReplaceSelection(s);
}

void TCustomEdit::DoClear() {
    if (m_readOnly || GetSelLength() == 0) return;
    ReplaceSelection("");
}

// Restoring goes through ChangeText, which saves the current text as the new undo text, so a
// second undo returns to the text before the first.
void TCustomEdit::DoUndo() {
    if (!m_canUndo || m_readOnly) return;
    String back = m_undoText;
    ChangeText(back, static_cast<int>(back.size()));
}

// The base dispatch stores the text, and the view is refreshed after that.
void TCustomEdit::DoSetText(TMessage& Message) {
    TWinControl::Dispatch(Message);  // stores the text
    // As the system's edit: the caret goes home, the undo and modified flags are cleared.
    m_modified = false;
    m_canUndo = false;
    m_anchor = m_caret = 0;
    PushText();
    PushSelection();
}

void TCustomEdit::PushText() {
    if (m_view) m_view->SetText(StoredText());
}

// m_anchor itself is kept, so the selection reappears when focus returns.
void TCustomEdit::PushSelection() {
    // As the system's edit: without the focus it shows no selection unless told to keep it.
    const bool hidden = m_hideSelection && !Focused();
    if (m_view) m_view->SetSelection(hidden ? m_caret : m_anchor, m_caret);
}

void TCustomEdit::PushLook() {
    if (m_view) m_view->SetLook(*GetFont(), GetColor());
}

// Without an EM_SETRECT rect, the view gets zero margins.
void TCustomEdit::PushMargins() {
    if (!m_view) return;
    TRect view = ViewRect();
    if (!m_hasEditRect) {
        m_view->SetMargins(TRect{});
        return;
    }
    // The formatting rectangle is in client coordinates inside BorderWidth.
    int inset = ViewRect().Left - GetInsetClientRect().Left;
    TRect r = m_editRect;
    OffsetRect(r, -inset, -inset);
    // The margins are the gaps between the rect and the view's edges, none negative. For a view of
    // 117 by 17 with inset 2, the rect (4,3,110,18) becomes (2,1,108,16) and gives margins
    // (2,1,9,1).
    m_view->SetMargins(Rect(std::max(r.Left, 0), std::max(r.Top, 0), std::max(view.Width() - r.Right, 0),
                            std::max(view.Height() - r.Bottom, 0)));
}

// Two one-pixel 3D frames are drawn in the border that ViewRect keeps clear of the view, and only
// for bsSingle.
void TCustomEdit::PaintFrame(TCanvas* Canvas) {
    if (m_borderStyle != bsSingle) return;
    TRect r = GetInsetClientRect();
    Frame3D(Canvas, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(Canvas, r, clWindowFrame, clBtnFace, 1);
}

// The view's current image is drawn onto the canvas at the view rect's offset.
void TCustomEdit::PaintNativeContent(TCanvas* Canvas) {
    if (!m_view) return;
    TRect r = ViewRect();
    m_view->RenderTo(Canvas, r.Left, r.Top);
}

void TCustomEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_KEYDOWN:
            // The base handler runs first. Its key events can set WParam to 0, and the edit then
            // leaves the key alone.
            TWinControl::Dispatch(Message);
            if (Message.WParam != 0) EditKeyDown(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam));
            return;
        case WM_CHAR:
            TWinControl::Dispatch(Message);
            if (Message.WParam != 0) EditChar(static_cast<char>(Message.WParam));
            return;
        // Arrows and characters are claimed, but Tab and Return are not, so dialog navigation
        // keeps them.
        case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Focus changes show or hide the selection according to HideSelection.
            TWinControl::Dispatch(Message);
            PushSelection();
            return;
        case WM_CUT: DoCut(); return;
        case WM_COPY: DoCopy(); return;
        case WM_PASTE: DoPaste(); return;
        case WM_CLEAR: DoClear(); return;
        case WM_UNDO: DoUndo(); return;
        case WM_SETTEXT: DoSetText(Message); return;
        case CM_TEXTCHANGED:
            TWinControl::Dispatch(Message);
            Change();
            return;
        case EM_GETSEL:
            // Start and end are packed into the low and high 16 bits.
            Message.Result = MAKELPARAM(GetSelStart(), GetSelStart() + GetSelLength());
            return;
        case EM_SETSEL: {
            int n = static_cast<int>(StoredText().size());
            int a = static_cast<int>(Message.WParam), c = static_cast<int>(Message.LParam);
            if (a < 0) { a = c = m_caret; }  // -1 start: deselect, caret stays
            // A negative end or one past the text ends at the text's end.
            if (c < 0 || c > n) c = n;
            SetSelection(a, c);
            return;
        }
        case EM_GETRECT:
            if (Message.LParam != 0) {
                TRect r = ViewRect();
                // Reported relative to the inset client rect, the same frame EM_SETRECT takes.
                OffsetRect(r, -GetInsetClientRect().Left, -GetInsetClientRect().Top);
                *reinterpret_cast<TRect*>(Message.LParam) = m_hasEditRect ? m_editRect : r;
            }
            return;
        case EM_SETRECT:
        // A null rect returns to the default margins. EM_SETRECTNP does the same without
        // invalidating.
        case EM_SETRECTNP:
            if (Message.LParam != 0) {
                m_editRect = *reinterpret_cast<const TRect*>(Message.LParam);
                m_hasEditRect = true;
            } else {
                m_hasEditRect = false;
            }
            PushMargins();
            if (Message.Msg == EM_SETRECT) Invalidate();
            return;
        case EM_GETMODIFY: Message.Result = m_modified ? 1 : 0; return;
        case EM_SETMODIFY: m_modified = Message.WParam != 0; return;
        // 0 means no limit. No length is enforced on the text already stored.
        case EM_LIMITTEXT: m_maxLength = static_cast<int>(Message.WParam); return;
        // Only the flag changes here. Edits check m_readOnly each time they run.
        case EM_SETREADONLY: m_readOnly = Message.WParam != 0; Message.Result = 1; return;
        case WM_ERASEBKGND:
            TWinControl::Dispatch(Message);
            // WParam carries the canvas. The frame is drawn over the background the base handler
            // erased.
            if (Message.WParam != 0) PaintFrame(reinterpret_cast<TCanvas*>(Message.WParam));
            return;
        case CM_FONTCHANGED:
        case CM_COLORCHANGED:
            TWinControl::Dispatch(Message);
            PushLook();
            return;
        // The border change moves the view, and the margins follow because they depend on the
        // view's size.
        case CM_BORDERCHANGED:
            TWinControl::Dispatch(Message);
            if (m_view) m_view->SetBounds(ViewRect());
            PushMargins();
            return;
        default:
            TWinControl::Dispatch(Message);
            return;
    }
}

// Margins are recomputed because they are measured from the view's new edges.
void TCustomEdit::BoundsChanged() {
    TWinControl::BoundsChanged();
    if (m_view) m_view->SetBounds(ViewRect());
    PushMargins();
}

// ---- TMemoStrings ------------------------------------------------------------------------------

namespace {

// CR, LF and CRLF each end a line. "a\r\nb\n" gives {"a", "b", ""}, so a trailing break leaves an
// empty last line.
std::vector<String> SplitLines(const String& Text) {
    std::vector<String> lines;
    // Empty text gives no lines at all rather than one empty line.
    if (Text.empty()) return lines;
    String line;
    for (size_t i = 0; i < Text.size(); ++i) {
        char c = Text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

// Lines are always joined with bare LF, whatever breaks the text was split on.
String JoinLines(const std::vector<String>& Lines) {
    String s;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i > 0) s += '\n';
        s += Lines[i];
    }
    return s;
}

}  // namespace

// Out-of-range indexes are passed to Error before the vector is touched.
String TMemoStrings::Get(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error(Index);
    return m_lines[static_cast<size_t>(Index)];
}

void TMemoStrings::Put(int Index, const String& S) {
    if (Index < 0 || Index >= GetCount()) Error(Index);
    m_lines[static_cast<size_t>(Index)] = S;
    Changed();
}

int TMemoStrings::Add(const String& S) {
    // The index of the first new line, so the memo can append from there instead of reloading.
    int first = GetCount();
    // A line of several lines becomes several lines, as in the window.
    for (const String& line : S.empty() ? std::vector<String>{String()} : SplitLines(S)) m_lines.push_back(line);
    // Inside an update the change is only recorded, and SetUpdateState refreshes once when the
    // update ends.
    if (UpdateCount() > 0) m_dirty = true;
    else m_memo->LinesChanged(first);
    // Returns the index of the last line added, which is later than first when S held line breaks.
    return GetCount() - 1;
}

void TMemoStrings::Insert(int Index, const String& S) {
    if (Index < 0 || Index > GetCount()) Error(Index);
    // Inserting at the end goes through Add, so it splits S and appends to the view. Inserting
    // anywhere else stores S as one entry and reloads the whole text.
    if (Index == GetCount()) {
        Add(S);
        return;
    }
    m_lines.insert(m_lines.begin() + Index, S);
    Changed();
}

void TMemoStrings::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) Error(Index);
    m_lines.erase(m_lines.begin() + Index);
    Changed();
}

// An already empty list sends no notification.
void TMemoStrings::Clear() {
    if (m_lines.empty()) return;
    m_lines.clear();
    Changed();
}

void TMemoStrings::SetText(const String& Text) {
    m_lines = SplitLines(Text);
    Changed();
}

// Acts only when the update ends with changes pending, and then does one full reload.
void TMemoStrings::SetUpdateState(bool Updating) {
    if (Updating || !m_dirty) return;
    m_dirty = false;
    m_memo->LinesChanged(-1);
}

// -1 tells LinesChanged to reload the whole text and not to scroll to the end.
void TMemoStrings::Changed() {
    if (UpdateCount() > 0) m_dirty = true;
    else m_memo->LinesChanged(-1);
}

// ---- TCustomMemo -------------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* AOwner) : TWinControl(AOwner), m_lines(new TMemoStrings(this)) {
    // Default size 185 by 89, and unlike the edit there is no csFixedHeight.
    ControlStyle() = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(GetLeft(), GetTop(), 185, 89);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

// The view goes before the line list it was built from. The memo owns m_lines.
TCustomMemo::~TCustomMemo() {
    Destroying();
    m_view.reset();
    delete m_lines;
}

// The text is built from the line list, not from the view.
String TCustomMemo::GetText() const { return JoinLines(m_lines->m_lines); }

void TCustomMemo::CreateWnd() {
    TWinControl::CreateWnd();
    if (m_view != nullptr || !HasBridge()) return;
    // The view calls back on each of its text changes, so the line list follows the user's
    // editing.
    m_view = CreateMemoView(this, [this] { ViewTextChanged(); });
    m_view->SetBounds(ViewRect());
    PushAll();
}

void TCustomMemo::DestroyWnd() {
    m_view.reset();
    TWinControl::DestroyWnd();
}

void TCustomMemo::PushAll() {
    if (!m_view) return;
    m_view->SetLook(*GetFont(), GetColor());
    m_view->SetScrollBars(m_scrollBars);
    m_view->SetWordWrap(m_wordWrap);
    m_view->SetReadOnly(m_readOnly);
    m_view->SetAlignment(m_alignment);
    // m_pushing makes the view's change callback ignore this load, so the memo is not marked
    // modified.
    m_pushing = true;
    m_view->SetText(GetText());
    m_pushing = false;
}

// The same frame inset as the edit: 2 pixels per side for bsSingle, never inverted.
TRect TCustomMemo::ViewRect() const {
    TRect r = GetInsetClientRect();
    if (m_borderStyle == bsSingle) InflateRect(r, -2, -2);
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void TCustomMemo::BoundsChanged() {
    TWinControl::BoundsChanged();
    if (m_view) m_view->SetBounds(ViewRect());
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
    if (v == m_scrollBars) return;
    m_scrollBars = v;
    if (m_view) m_view->SetScrollBars(v);
}

void TCustomMemo::SetWordWrap(bool v) {
    if (v == m_wordWrap) return;
    m_wordWrap = v;
    if (m_view) m_view->SetWordWrap(v);
}

void TCustomMemo::SetReadOnly(bool v) {
    m_readOnly = v;
    if (m_view) m_view->SetReadOnly(v);
}

void TCustomMemo::SetAlignment(TAlignment v) {
    m_alignment = v;
    if (m_view) m_view->SetAlignment(v);
}

void TCustomMemo::SetBorderStyle(TFormBorderStyle v) {
    if (v != bsNone) v = bsSingle;
    if (v == m_borderStyle) return;
    m_borderStyle = v;
    if (m_view) m_view->SetBounds(ViewRect());
    Invalidate();
}

// Without a view the selection reads as empty at 0, and the setters do nothing.
int TCustomMemo::GetSelStart() const { return m_view ? m_view->SelStart() : 0; }
int TCustomMemo::GetSelLength() const { return m_view ? m_view->SelLength() : 0; }
void TCustomMemo::SetSelStart(int v) { if (m_view) m_view->SetSelection(v, 0); }
void TCustomMemo::SetSelLength(int v) { if (m_view) m_view->SetSelection(GetSelStart(), v); }
void TCustomMemo::SelectAll() { if (m_view) m_view->SelectAll(); }

// FirstAppended is -1 for a full reload and otherwise the index of the first line Add put at the
// end.
void TCustomMemo::LinesChanged(int FirstAppended) {
    if (m_view) {
        m_pushing = true;
        const auto& lines = m_lines->m_lines;
        // Only a positive index appends. Adding to an empty list gives 0, which reloads the whole
        // text and then still shows the end.
        if (FirstAppended > 0) {
            for (size_t i = static_cast<size_t>(FirstAppended); i < lines.size(); ++i) m_view->AppendLine(lines[i]);
        } else {
            m_view->SetText(GetText());
        }
        // An added line is shown: the caret goes to the end, as the system's memo does.
        if (FirstAppended >= 0) m_view->ShowEnd();
        m_pushing = false;
    }
    // OnChange fires even when there is no view yet.
    Change();
}

// Changes made by the memo itself are skipped. A user edit replaces the whole line list from the
// view's text.
void TCustomMemo::ViewTextChanged() {
    if (m_pushing || !m_view) return;
    m_lines->m_lines = SplitLines(m_view->Text());
    m_modified = true;
    Change();
}

void TCustomMemo::Change() {
    if (OnChange) OnChange(this);
}

bool TCustomMemo::GetControlScrollInfo(int Bar, SCROLLINFO& Info) {
    return m_view != nullptr && m_view->GetScrollInfo(Bar, Info);
}

// The view reports positions in its own coordinates, and they are shifted by the view rect's
// origin.
bool TCustomMemo::GetControlScrollBarState(int Bar, TScrollBarState& State) {
    if (m_view == nullptr || !m_view->GetScrollBarState(Bar, State)) return false;
    // The view lies inside the frame: report in our client coordinates.
    TRect r = ViewRect();
    OffsetRect(State.BarRect, r.Left, r.Top);
    int along = Bar == SB_VERT ? r.Top : r.Left;
    State.ThumbStart += along;
    State.ThumbEnd += along;
    return true;
}

void TCustomMemo::DoScroll(int Bar, TMessage& Message) {
    if (!m_view) return;
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    if (!m_view->GetScrollInfo(Bar, si)) return;
    // A page of at least 1, so paging always moves.
    int page = std::max(static_cast<int>(si.nPage), 1);
    int pos = si.nPos;
    switch (LOWORD(static_cast<DWORD>(Message.WParam & 0xFFFF))) {
        case SB_LINEUP: pos -= 1; break;
        case SB_LINEDOWN: pos += 1; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_TOP: pos = si.nMin; break;
        // Bottom jumps to nMax, the highest value in the scroll range.
        case SB_BOTTOM: pos = si.nMax; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // The whole 32-bit position (HIWORD would keep only its low 16 bits).
            pos = ScrollWParamPos(Message.WParam);
            break;
        // Any other code, such as the end of a scroll, leaves the position alone.
        default: return;
    }
    m_view->ScrollTo(Bar, pos);
}

void TCustomMemo::PaintFrame(TCanvas* Canvas) {
    if (m_borderStyle != bsSingle) return;
    TRect r = GetInsetClientRect();
    Frame3D(Canvas, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(Canvas, r, clWindowFrame, clBtnFace, 1);
}

void TCustomMemo::PaintNativeContent(TCanvas* Canvas) {
    if (!m_view) return;
    TRect r = ViewRect();
    m_view->RenderTo(Canvas, r.Left, r.Top);
}

void TCustomMemo::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_KEYDOWN: {
            TWinControl::Dispatch(Message);
            Word key = static_cast<Word>(Message.WParam);
            TShiftState shift = KeyDataToShiftState(Message.LParam);
            // A key the base handler zeroed is ignored.
            if (key == 0) return;
            // Shortcuts need Ctrl without Shift. Back, Return and Tab are not passed to EditKey
            // and reach the view only as WM_CHAR below.
            bool ctrl = shift.Contains(ssCtrl) && !shift.Contains(ssShift);
            if (ctrl && key == 'C') Perform(WM_COPY, 0, 0);
            else if (ctrl && key == 'X') Perform(WM_CUT, 0, 0);
            else if (ctrl && key == 'V') Perform(WM_PASTE, 0, 0);
            else if (ctrl && key == 'Z') Perform(WM_UNDO, 0, 0);
            else if (ctrl && key == 'A') SelectAll();
            else if (key == VK_DELETE && shift.Contains(ssShift)) Perform(WM_CUT, 0, 0);
            else if (key == VK_INSERT && shift.Contains(ssShift)) Perform(WM_PASTE, 0, 0);
            else if (m_view && key != VK_BACK && key != VK_RETURN && key != VK_TAB) m_view->EditKey(key, shift);
            return;
        }
        case WM_CHAR: {
            TWinControl::Dispatch(Message);
            if (Message.WParam == 0 || !m_view) return;
            // Tab and Return are swallowed unless WantTabs or WantReturns allows them.
            if (Message.WParam == '\t' && !m_wantTabs) return;
            if (Message.WParam == '\r' && !m_wantReturns) return;
            String whole;
            if (!GatherCharByte(m_pendingChar, static_cast<char>(Message.WParam), whole)) return;
            // The limit counts characters of the whole text. Once reached, only backspace gets
            // through.
            if (m_maxLength > 0 && CharCount(GetText()) >= m_maxLength && whole != "\b") return;
            // Every byte of the finished character is fed to the view, in order.
            for (char c : whole) m_view->EditChar(c);
            return;
        }
        case WM_GETDLGCODE:
            Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (m_wantTabs ? DLGC_WANTTAB : 0);
            return;
        // Return is claimed only when WantReturns is set. Otherwise it reaches the form, for
        // example for a default button.
        case CM_WANTSPECIALKEY:
            Message.Result = Message.WParam == VK_RETURN && m_wantReturns ? 1 : 0;
            return;
        case WM_CUT: if (m_view && !m_readOnly) m_view->Cut(); return;
        case WM_COPY: if (m_view) m_view->Copy(); return;
        case WM_PASTE: if (m_view && !m_readOnly) m_view->Paste(); return;
        case WM_CLEAR: if (m_view && !m_readOnly) m_view->ClearSelection(); return;
        case WM_UNDO: if (m_view && !m_readOnly) m_view->Undo(); return;
        case WM_SETTEXT:
            if (Message.LParam != 0) {
                // The line list is rebuilt before the base handler stores the text, and then the
                // view is loaded under the push guard.
                m_lines->m_lines = SplitLines(*reinterpret_cast<const String*>(Message.LParam));
                TWinControl::Dispatch(Message);
                m_modified = false;
                if (m_view) {
                    m_pushing = true;
                    m_view->SetText(GetText());
                    m_pushing = false;
                }
            }
            // Reports success even when no text pointer was given.
            Message.Result = 1;
            return;
        case CM_TEXTCHANGED:
            TWinControl::Dispatch(Message);
            Change();
            return;
        case WM_VSCROLL: DoScroll(SB_VERT, Message); return;
        case WM_HSCROLL: DoScroll(SB_HORZ, Message); return;
        case WM_ERASEBKGND:
            TWinControl::Dispatch(Message);
            if (Message.WParam != 0) PaintFrame(reinterpret_cast<TCanvas*>(Message.WParam));
            return;
        case CM_FONTCHANGED:
        case CM_COLORCHANGED:
            TWinControl::Dispatch(Message);
            if (m_view) m_view->SetLook(*GetFont(), GetColor());
            return;
        case CM_BORDERCHANGED:
            TWinControl::Dispatch(Message);
            if (m_view) m_view->SetBounds(ViewRect());
            return;
        default:
            TWinControl::Dispatch(Message);
            return;
    }
}

// ---- TLabel ---------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Opaque by default: a label paints its own background unless Transparent is set.
    ControlStyle() << csOpaque << csReplicatable << csClickEvents << csDoubleClicks << csCaptureMouse;
    SetBounds(GetLeft(), GetTop(), 65, 17);
}

TLabel::~TLabel() = default;

void TLabel::SetAutoSize(bool v) {
    if (v == m_autoSize) return;
    m_autoSize = v;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool v) {
    if (v == m_wordWrap) return;
    m_wordWrap = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool v) {
    if (v == m_transparent) return;
    m_transparent = v;
    // Transparency is kept both in the field and in csOpaque, which tracks it.
    if (v) ControlStyle() >> csOpaque; else ControlStyle() << csOpaque;
    Invalidate();
}

void TLabel::SetAlignment(TAlignment v) {
    if (v == m_alignment) return;
    m_alignment = v;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout v) {
    if (v == m_layout) return;
    m_layout = v;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool v) {
    if (v == m_showAccelChar) return;
    m_showAccelChar = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetFocusControl(TWinControl* v) {
    m_focusControl = v;
    // A free notification lets Notification clear the pointer when the focus control is freed.
    if (v != nullptr) v->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == m_focusControl) m_focusControl = nullptr;
}

// Sizing is skipped while loading, so it runs once here with every property in place.
void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

// Flags for painting: tabs expanded, and a word break, alignment and no-prefix flag as the
// properties ask.
UINT TLabel::DrawTextFlags() const {
    UINT flags = DT_EXPANDTABS;
    if (m_wordWrap) flags |= DT_WORDBREAK;
    if (m_alignment == taCenter) flags |= DT_CENTER;
    else if (m_alignment == taRightJustify) flags |= DT_RIGHT;
    if (!m_showAccelChar) flags |= DT_NOPREFIX;
    return flags;
}

void TLabel::DoDrawText(TCanvas* ACanvas, TRect& Rect, UINT Flags) {
    String text = GetCaption();
    // An empty caption (or a lone accelerator mark) still measures one line high.
    if ((Flags & DT_CALCRECT) != 0 && (text.empty() || (m_showAccelChar && text == "&"))) text += ' ';
    // Prefix handling follows ShowAccelChar whatever flags the caller passed.
    if (!m_showAccelChar) Flags |= DT_NOPREFIX;
    ACanvas->SetFont(GetFont());
    // A disabled label is embossed: highlight text offset by (1,1), then shadow text at the rect
    // itself. A DT_CALCRECT measure draws once, without the offset.
    if (!GetEnabled() && (Flags & DT_CALCRECT) == 0) {
        OffsetRect(Rect, 1, 1);
        ACanvas->GetFont()->SetColor(clBtnHighlight);
        ACanvas->DrawText(text, Rect, Flags);
        OffsetRect(Rect, -1, -1);
        ACanvas->GetFont()->SetColor(clBtnShadow);
        ACanvas->DrawText(text, Rect, Flags);
    } else {
        ACanvas->DrawText(text, Rect, Flags);
    }
}

void TLabel::AdjustBounds() {
    // Does nothing unless AutoSize is set, and does nothing while reading or loading.
    if (!m_autoSize || GetComponentState().Contains(csReading) || GetComponentState().Contains(csLoading)) return;
    // A detached canvas measures the text without painting on the control.
    TCanvas measure;
    TRect r = GetClientRect();
    UINT flags = DT_EXPANDTABS | DT_CALCRECT | (m_wordWrap ? DT_WORDBREAK : 0);
    DoDrawText(&measure, r, flags);
    // A word-wrapped label keeps its width and grows down.
    int width = m_wordWrap ? GetWidth() : r.Right;
    // Right-justified labels keep their right edge. Left 10, width 65 and text width 40 give x 35.
    int x = GetLeft();
    if (m_alignment == taRightJustify) x += GetWidth() - width;
    // The height comes from the measured bottom, so an empty caption is still one line high.
    SetBounds(x, GetTop(), width, r.Bottom);
}

void TLabel::Paint() {
    TCanvas* c = Canvas();
    TRect client = GetClientRect();
    // A transparent label leaves whatever lies beneath it. The text is always drawn with a clear
    // brush.
    if (!m_transparent) {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(GetColor());
        c->FillRect(client);
    }
    c->GetBrush()->SetStyle(bsClear);
    TRect r = client;
    UINT flags = DrawTextFlags();
    if (m_layout != tlTop) {
        TRect calc = r;
        DoDrawText(c, calc, flags | DT_CALCRECT);
        // The text is measured first and then moved down. With height 17 and text 13 high,
        // centring moves it 2 and bottom alignment moves it 4.
        int dy = m_layout == tlBottom ? GetHeight() - calc.Bottom : (GetHeight() - calc.Bottom) / 2;
        OffsetRect(r, 0, dy);
    }
    DoDrawText(c, r, flags);
}

void TLabel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        AdjustBounds();
        break;
    // The typed key is uppercased and compared with the caption's hotkey. The focus control must
    // be able to take focus.
    case CM_DIALOGCHAR: {
        char key = static_cast<char>(std::toupper(static_cast<unsigned char>(Message.CharCode())));
        if (m_focusControl != nullptr && GetEnabled() && m_showAccelChar && key != 0 &&
            GetHotkey(GetCaption()) == key && m_focusControl->CanFocus()) {
            // A handled accelerator sets Result to 1 and returns without the base dispatch.
            m_focusControl->SetFocus();
            Message.Result = 1;
            return;
        }
        break;
    }
    default:
        break;
    }
    // Text and font changes resize the label first and are then passed on to the base handler.
    TGraphicControl::Dispatch(Message);
}
