/*
 * Implements the skinned buttons. The base class paints one of four state pictures, a focus mark
 * and the caption into an off-screen bitmap, and subclasses choose other pictures or add a glyph
 * or an arrow. Mouse, key and focus messages in Dispatch update m_mouseOver, m_pressed and
 * m_active and invalidate the button. Paint then picks the picture by disabled, pressed and
 * hovered, in that order, and calls the overridable PaintPic, PaintFocus and PaintText in that
 * sequence. SetUIStyle stores the look and calls the virtual UIStyleChanged; subclasses that
 * override UIStyleChanged call it again in their own constructors. Default and cancel buttons
 * answer Enter and Escape through CM_DIALOGKEY, and CM_FOCUSCHANGED notices decide which button
 * treats Enter as its own.
 */
#include "skin/core/SUIButton.h"

#include <algorithm>
#include <cctype>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"
#include "skin/core/SUIMgr.h"
#include "skin/core/Suipublic.h"

namespace {

bool IsDesigning(const TComponent* C) { return C->GetComponentState().Contains(csDesigning); }

// True only when none of Shift, Ctrl or Alt goes with the key, so Ctrl+Enter does not click the
// button.
bool NoShiftKeys(LPARAM KeyData) {
    TShiftState s = KeyDataToShiftState(KeyData);
    return !s.Contains(ssShift) && !s.Contains(ssCtrl) && !s.Contains(ssAlt);
}

bool IsAccelerator(WPARAM Char, const String& Caption) {
    // The character is upper-cased as a byte and compared with the caption's hot key; a zero
    // character never matches.
    char key = static_cast<char>(std::toupper(static_cast<unsigned char>(Char)));
    return key != 0 && GetHotkey(Caption) == key;
}

// Draws Text centred in R, word-wrapped, as the measured block.
void DrawCentredText(TCanvas* C, const String& Text, const TRect& R) {
    TRect calc = R;
    // This first pass only measures: DT_CALCRECT resizes calc to the wrapped block without drawing
    // anything.
    C->DrawText(Text, calc, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    // Example: R is 80x27 and the block is 40x13, giving dx 20 and dy 7.
    int dx = (R.Width() - calc.Width()) / 2;
    int dy = (R.Height() - calc.Height()) / 2;
    TRect t = Rect(R.Left + dx, R.Top + dy, R.Left + dx + calc.Width(), R.Top + dy + calc.Height());
    // DT_CENTER centres each wrapped line within the block's width.
    C->DrawText(Text, t, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS);
}

// Draws a glyph through an image list masked with its top-left colour, greyed when asked.
void DrawMaskedGlyph(TCanvas* C, TBitmap* Glyph, int SrcLeft, int W, int H, int X, int Y, bool Enabled) {
    if (W <= 0 || H <= 0) return;
    // The piece is copied into its own bitmap, so the image list gets exactly one image of W by H.
    TBitmap piece(W, H, pf24bit);
    piece.GetCanvas()->CopyRect(Rect(0, 0, W, H), Glyph->GetCanvas(), Rect(SrcLeft, 0, SrcLeft + W, H));
    TImageList list(nullptr);
    list.SetWidth(W);
    list.SetHeight(H);
    // The piece's top-left pixel colour becomes the transparent colour.
    list.AddMasked(&piece, static_cast<TColor>(Glyph->GetPixelColor(0, 0)));
    // The image list draws the image greyed when Enabled is false.
    list.Draw(C, X, Y, 0, Enabled);
}

}  // namespace

// Centres the glyph and the caption as one block, with gap S along the layout's axis. Example for
// blGlyphLeft with W 80, H 27, Tw 30, Th 13, Gw 16, Gh 16 and S 4: the block is 50 wide, the glyph
// sits at (15, 5) and the caption at (35, 7).
TsuiGlyphOrigins SUIGlyphOrigins(TButtonLayout Layout, int W, int H, int Tw, int Th, int Gw, int Gh, int S) {
    TsuiGlyphOrigins o;
    switch (Layout) {
        case blGlyphLeft:
            o.Glyph = {(W - (Tw + Gw + S)) / 2, (H - Gh) / 2};
            o.Caption = {o.Glyph.x + Gw + S, (H - Th) / 2};
            break;
        case blGlyphRight:
            // (W + Tw + S - Gw) / 2 puts the glyph at the right end of the centred block, with the
            // caption Tw + S to its left.
            o.Glyph = {(W + Tw + S - Gw) / 2, (H - Gh) / 2};
            o.Caption = {o.Glyph.x - Tw - S, (H - Th) / 2};
            break;
        case blGlyphTop:
            o.Glyph = {(W - Gw) / 2, (H - (Th + Gh + S)) / 2};
            o.Caption = {(W - Tw) / 2, o.Glyph.y + Gh + S};
            break;
        case blGlyphBottom:
            o.Glyph = {(W - Gw) / 2, (H + Th + S - Gh) / 2};
            o.Caption = {(W - Tw) / 2, o.Glyph.y - Th - S};
            break;
    }
    // A layout outside the four cases returns o as it was constructed.
    return o;
}

// ---- TsuiCustomButton ---------------------------------------------------------------------------

TsuiCustomButton::TsuiCustomButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // With no double clicks, a quick second press arrives as an ordinary press and click.
    ControlStyle().Exclude(csAcceptsControls).Exclude(csDoubleClicks);
    SetTabStop(true);
    // Runs inside the base constructor, so only the base version of UIStyleChanged is called here.
    SetUIStyle(GetSUIFormStyle(AOwner));
}

TsuiCustomButton::~TsuiCustomButton() { Destroying(); }

void TsuiCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // When ThemeRemoved reports that the file theme has gone, the button falls back to the
    // built-in DeepBlue look.
    if (m_style.ThemeRemoved(AComponent, Operation)) SetUIStyle(DeepBlue);
}

void TsuiCustomButton::SetAutoSize(bool v) {
    m_autoSize = v;
    AutoSizeChanged();
    Invalidate();
}

void TsuiCustomButton::SetCaption(const String& v) {
    m_caption = v;
    // m_caption is set before SetText, so the CM_TEXTCHANGED handler finds the two equal and does
    // not call SetCaption again.
    SetText(v);
    CaptionChanged();
    Invalidate();
}

void TsuiCustomButton::SetDefault(bool v) {
    m_default = v;
    TCustomForm* form = GetParentForm(this);
    // Sending the focus notice again with the form's active control makes the buttons recompute
    // m_active with the new default flag.
    if (HandleAllocated() && form != nullptr)
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->GetActiveControl()));
}

void TsuiCustomButton::SetTransparent(bool v) {
    m_transparent = v;
    TransparentChanged();
    Invalidate();
}

// Making the background transparent also sets the picture's transparency; SetPicTransparent can
// change the picture's setting on its own afterwards.
void TsuiCustomButton::TransparentChanged() { m_picTransparent = m_transparent; }

void TsuiCustomButton::SetPicTransparent(bool v) {
    m_picTransparent = v;
    Invalidate();
}

void TsuiCustomButton::SetFocusedRectMargin(int v) {
    m_focusedRectMargin = v;
    Invalidate();
}

void TsuiCustomButton::SetUIStyle(TsuiUIStyle v) {
    m_style.StoreUIStyle(v);
    UIStyleChanged();
    Invalidate();
}

void TsuiCustomButton::SetFileTheme(TsuiFileTheme* v) {
    m_style.StoreFileTheme(v);
    // Applies the stored style again so the new file theme takes effect.
    SetUIStyle(m_style.GetUIStyle());
}

void TsuiCustomButton::SetEnabled(bool v) {
    TCustomControl::SetEnabled(v);
    EnableChanged();
    Invalidate();
}

void TsuiCustomButton::CreateWnd() {
    bool existed = HasBridge();
    TCustomControl::CreateWnd();
    // Only when HasBridge first turns true does the button take its default flag as m_active;
    // recreating the window keeps the current value.
    if (!existed && HasBridge()) m_active = m_default;
}

void TsuiCustomButton::FontChanged() {
    Canvas()->SetFont(GetFont());
    Invalidate();
}

void TsuiCustomButton::AutoSizeChanged() {
    if (!m_autoSize) return;
    TBitmap pic;
    SUIThemes::LoadInsideThemeBitmap(GetUIStyle(), SUI_THEME_BUTTON_IMAGE, &pic);
    // Without a theme picture, the size falls back to 21 high and 74 wide. The width is divided by
    // 3 because the picture holds the three frames used below, so 74 gives 24.
    int h = pic.GetHeight() == 0 ? 21 : pic.GetHeight();
    int w = pic.GetWidth() == 0 ? 74 : pic.GetWidth();
    SetBounds(GetLeft(), GetTop(), w / 3, h);
}

void TsuiCustomButton::PaintButton(int Key, int Count, int Frame, TBitmap* Bitmap) {
    // Takes frame Frame of a Count-frame theme picture into Bitmap; the calls below use frames 1
    // to 3.
    m_style.Values().Bitmap(Key, Bitmap, Count, Frame);
}

void TsuiCustomButton::PaintButtonNormal(TBitmap* Bitmap) { PaintButton(SUI_THEME_BUTTON_IMAGE, 3, 1, Bitmap); }
void TsuiCustomButton::PaintButtonMouseOn(TBitmap* Bitmap) { PaintButton(SUI_THEME_BUTTON_IMAGE, 3, 2, Bitmap); }
void TsuiCustomButton::PaintButtonMouseDown(TBitmap* Bitmap) { PaintButton(SUI_THEME_BUTTON_IMAGE, 3, 3, Bitmap); }
// The disabled state reuses the normal frame, and PaintPic greys it because the button is
// disabled.
void TsuiCustomButton::PaintButtonDisabled(TBitmap* Bitmap) { PaintButton(SUI_THEME_BUTTON_IMAGE, 3, 1, Bitmap); }

// On a tab sheet, a data navigator or a tool bar, the parent supplies the transparent background;
// anywhere else the button supplies it.
TWinControl* TsuiCustomButton::TransparencySource() {
    TWinControl* p = GetParent();
    if (p != nullptr && (p->ClassNameIs("TTabSheet") || p->ClassNameIs("TsuiDBNavigator") || p->ClassNameIs("TsuiToolBar")))
        return p;
    return this;
}

void TsuiCustomButton::Paint() {
    TBitmap pic;
    try {
        if (!GetEnabled()) PaintButtonDisabled(&pic);
        else if (m_pressed) PaintButtonMouseDown(&pic);
        else if (m_mouseOver) PaintButtonMouseOn(&pic);
        else PaintButtonNormal(&pic);
    } catch (const std::exception&) {
        // A picture that can't be loaded draws nothing; the rest of the button still paints.
        pic.SetSize(0, 0);
    }
    pic.SetTransparent(m_picTransparent);

    // Drawing happens in a buffer the button's size (never negative), which is copied to the
    // screen in one step at the end.
    TBitmap buf(std::max(GetWidth(), 0), std::max(GetHeight(), 0), pf32bit);
    TCanvas* c = buf.GetCanvas();
    if (m_transparent) {
        DoTrans(c, TransparencySource());
    } else {
        c->GetBrush()->SetColor(GetColor());
        c->FillRect(GetClientRect());
    }
    PaintPic(c, &pic);
    // Runs before PaintText because TsuiButton's PaintFocus can ask for a bold caption instead of
    // a rectangle; only a tab-stop button shows focus.
    if (Focused() && GetTabStop()) PaintFocus(c);
    c->SetFont(GetFont());
    Canvas()->SetFont(GetFont());
    // A caption that is blank or only whitespace skips PaintText.
    if (!Trim(m_caption).empty()) PaintText(c, m_caption);
    Canvas()->Draw(0, 0, &buf);
}

void TsuiCustomButton::PaintPic(TCanvas* ACanvas, TBitmap* Bitmap) {
    int w = Bitmap->GetWidth(), h = Bitmap->GetHeight();
    // An empty picture, including one that failed to load, draws nothing.
    if (w == 0 || h == 0) return;
    TImageList list(nullptr);
    list.SetWidth(w);
    list.SetHeight(h);
    // A transparent picture is masked with its top-left colour; an opaque one is added as it is.
    if (m_picTransparent) list.AddMasked(Bitmap, static_cast<TColor>(Bitmap->GetPixelColor(0, 0)));
    else list.Add(Bitmap, nullptr);
    // The picture is drawn greyed when the button is disabled.
    list.Draw(ACanvas, 0, 0, 0, GetEnabled());
}

void TsuiCustomButton::PaintText(TCanvas* ACanvas, const String& Text) {
    ACanvas->GetBrush()->SetStyle(bsClear);
    TRect r = GetClientRect();
    ACanvas->SetFont(GetFont());
    // The bold caption is a request for one paint only; it is cleared at the end, so the next
    // paint is plain unless PaintFocus asks again.
    if (m_boldCaption) ACanvas->GetFont()->SetStyle(ACanvas->GetFont()->GetStyle() + TFontStyles{fsBold});
    if (!GetEnabled()) {
        // A disabled caption is drawn as a white copy one pixel down and right, then in grey at
        // its normal place, which gives an etched look.
        ACanvas->GetFont()->SetColor(clWhite);
        TRect shadow = r;
        OffsetRect(shadow, 1, 1);
        DrawCentredText(ACanvas, Text, shadow);
        ACanvas->GetFont()->SetColor(clGray);
    } else if (m_pressed) {
        // A pressed caption moves one pixel down and right to look pushed in.
        OffsetRect(r, 1, 1);
    }
    DrawCentredText(ACanvas, Text, r);
    m_boldCaption = false;
}

void TsuiCustomButton::PaintFocus(TCanvas* ACanvas) {
    int m = m_focusedRectMargin;
    // Example: margin 3 on an 80x27 button gives the rectangle (3, 3) to (77, 24).
    ACanvas->DrawFocusRect(Rect(m, m, GetClientWidth() - m, GetClientHeight() - m));
}

// Destroying the timer ends the repeat.
void TsuiCustomButton::StopRepeat() { m_repeatTimer.reset(); }

void TsuiCustomButton::RepeatTick() {
    if (OnMouseContinuouslyDown) OnMouseContinuouslyDown(this);
}

// The timer is created once per press and calls RepeatTick every m_repeatInterval_ms (a negative
// interval counts as 0) until Click or the mouse leaving stops it.
void TsuiCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        m_pressed = true;
        if (m_repeatTimer == nullptr) {
            m_repeatTimer = std::make_unique<TTimer>(nullptr);
            m_repeatTimer->SetEnabled(false);
            m_repeatTimer->SetInterval(static_cast<Cardinal>(std::max(m_repeatInterval_ms, 0)));
            m_repeatTimer->OnTimer = [this](TObject*) { RepeatTick(); };
            m_repeatTimer->SetEnabled(true);
        }
        if (GetTabStop() && CanFocus()) {
            try {
                SetFocus();
            } catch (const std::exception&) {
                // Taking the focus is a courtesy; the press goes on without it.
            }
        }
        Invalidate();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TsuiCustomButton::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // Leaving the bounds while the button is held cancels the hover and the press, so the button
    // no longer looks pressed.
    if (X < 0 || Y < 0 || X > GetWidth() || Y > GetHeight()) {
        m_mouseOver = false;
        m_pressed = false;
        Invalidate();
    }
}

void TsuiCustomButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TCustomControl::ActionChange(Sender, CheckDefaults);
    // The action may have changed the text, so the caption is copied from it.
    SetCaption(GetText());
}

void TsuiCustomButton::Click() {
    // A press that ends in a click also stops the repeat.
    if (m_pressed) {
        StopRepeat();
        m_pressed = false;
        Invalidate();
    }
    if (GetParent() != nullptr) {
        // Each click gives the form the button's modal result.
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(m_modalResult);
    }
    TCustomControl::Click();
}

void TsuiCustomButton::DialogKey(TMessage& Message) {
    Word key = static_cast<Word>(Message.WParam);
    // Enter belongs to the button while it is active, and Escape belongs to it while it is a
    // cancel button.
    bool mine = (key == VK_RETURN && m_active) || (key == VK_ESCAPE && m_cancel);
    if (mine && NoShiftKeys(Message.LParam) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    // Keys the button does not take get the base's normal handling.
    TCustomControl::Dispatch(Message);
}

void TsuiCustomButton::DialogChar(TMessage& Message) {
    // The base runs first, and its result is then replaced: 1 when the caption's hot key matched
    // an enabled button, otherwise 0 so the search goes on.
    TCustomControl::Dispatch(Message);
    if (IsAccelerator(Message.WParam, m_caption) && GetEnabled()) {
        Click();
        Message.Result = 1;
    } else {
        Message.Result = 0;
    }
}

void TsuiCustomButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CM_MOUSEENTER:
            TCustomControl::Dispatch(Message);
            // In the designer, hovering has no effect.
            if (IsDesigning(this)) return;
            m_mouseOver = true;
            Invalidate();
            if (OnMouseEnter) OnMouseEnter(this);
            return;
        case CM_MOUSELEAVE:
            TCustomControl::Dispatch(Message);
            m_mouseOver = false;
            m_pressed = false;
            StopRepeat();
            Invalidate();
            if (OnMouseExit) OnMouseExit(this);
            return;
        case CM_DIALOGKEY: DialogKey(Message); return;
        case CM_DIALOGCHAR: DialogChar(Message); return;
        case CM_FOCUSCHANGED: {
            auto* focused = reinterpret_cast<TControl*>(Message.LParam);
            // If the newly focused control is a TsuiButton, only that button is active; otherwise
            // each button's default flag decides. Example: moving the focus to an edit makes the
            // default button answer Enter.
            m_active = dynamic_cast<TsuiButton*>(focused) != nullptr ? focused == this : m_default;
            Invalidate();
            return;  // a notice for every button: never answered, so the broadcast goes on
        }
        case CM_FONTCHANGED:
            TCustomControl::Dispatch(Message);
            FontChanged();
            return;
        case CM_TEXTCHANGED:
            TCustomControl::Dispatch(Message);
            // Text set from outside, for example by the form designer or an action, is copied into
            // the caption.
            if (GetText() != m_caption) SetCaption(GetText());
            return;
        case WM_KEYDOWN: {
            TCustomControl::Dispatch(Message);
            Word key = static_cast<Word>(Message.WParam);
            // Space or Enter on the focused button shows it pressed; the click comes on key up,
            // and only if the button is still pressed then.
            if ((key == VK_SPACE || key == VK_RETURN) && Focused() && GetEnabled()) {
                m_pressed = true;
                Invalidate();
            }
            return;
        }
        case WM_KEYUP: {
            TCustomControl::Dispatch(Message);
            Word key = static_cast<Word>(Message.WParam);
            if ((key == VK_SPACE || key == VK_RETURN) && Focused() && m_pressed && GetEnabled()) {
                m_pressed = false;
                Invalidate();
                Click();
            }
            return;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TCustomControl::Dispatch(Message);
            // Repaints to show or clear the focus mark.
            Invalidate();
            return;
        case WM_ERASEBKGND:
            Message.Result = 1;  // the paint covers everything; no erase, no flicker
            return;
        default:
            TCustomControl::Dispatch(Message);
            return;
    }
}

// ---- TsuiImageButton ----------------------------------------------------------------------------

TsuiImageButton::TsuiImageButton(TComponent* AOwner)
    : TsuiCustomButton(AOwner),
      m_picNormal(std::make_unique<TPicture>()),
      m_picMouseOn(std::make_unique<TPicture>()),
      m_picMouseDown(std::make_unique<TPicture>()),
      m_picDisabled(std::make_unique<TPicture>()) {}

TsuiImageButton::~TsuiImageButton() = default;

void TsuiImageButton::SetPic(TPicture* Target, TPicture* Value) {
    // Target gets a copy of Value, and the button is fitted to the pictures again.
    Target->Assign(Value);
    AutoSizeChanged();
    Invalidate();
}

void TsuiImageButton::SetStretch(bool v) {
    m_stretch = v;
    Invalidate();
}

void TsuiImageButton::SetDrawFocused(bool v) {
    m_drawFocused = v;
    Invalidate();
}

void TsuiImageButton::AutoSizeChanged() {
    // The button fits itself to the normal picture only when it has a parent, AutoSize is on and a
    // normal picture exists.
    if (GetParent() == nullptr || !GetAutoSize() || m_picNormal->GetGraphic() == nullptr) return;
    SetBounds(GetLeft(), GetTop(), m_picNormal->GetWidth(), m_picNormal->GetHeight());
}

void TsuiImageButton::CopyStatePicture(TPicture* Own, TBitmap* Bitmap) {
    // A state with no picture of its own falls back to the normal picture; with neither, Bitmap
    // stays as it was.
    if (Own->GetGraphic() != nullptr) Bitmap->Assign(Own->GetGraphic());
    else if (m_picNormal->GetGraphic() != nullptr) Bitmap->Assign(m_picNormal->GetGraphic());
}

void TsuiImageButton::PaintButtonNormal(TBitmap* Bitmap) {
    if (m_picNormal->GetGraphic() != nullptr) Bitmap->Assign(m_picNormal->GetGraphic());
}
void TsuiImageButton::PaintButtonMouseOn(TBitmap* Bitmap) { CopyStatePicture(m_picMouseOn.get(), Bitmap); }
void TsuiImageButton::PaintButtonMouseDown(TBitmap* Bitmap) { CopyStatePicture(m_picMouseDown.get(), Bitmap); }
void TsuiImageButton::PaintButtonDisabled(TBitmap* Bitmap) { CopyStatePicture(m_picDisabled.get(), Bitmap); }

void TsuiImageButton::PaintPic(TCanvas* ACanvas, TBitmap* Bitmap) {
    if (Bitmap->GetEmpty()) return;
    // With PicTransparent on, the top-left pixel colour drops out.
    Bitmap->SetTransparentColor(static_cast<TColor>(Bitmap->GetPixelColor(0, 0)));
    Bitmap->SetTransparent(GetPicTransparent());
    // Stretch fits the picture to the whole button; otherwise it is drawn at its own size from the
    // top-left corner.
    if (m_stretch) ACanvas->StretchDraw(Rect(0, 0, GetWidth(), GetHeight()), Bitmap);
    else ACanvas->Draw(0, 0, Bitmap);
}

void TsuiImageButton::PaintFocus(TCanvas* ACanvas) {
    // The pictures have no focused state: once the keyboard moves the focus, a person must see
    // where it went.
    if (m_drawFocused || SUIShowsFocusCues(this)) TsuiCustomButton::PaintFocus(ACanvas);
}

// ---- TsuiButton ---------------------------------------------------------------------------------

TsuiButton::TsuiButton(TComponent* AOwner) : TsuiCustomButton(AOwner), m_glyph(std::make_unique<TBitmap>()) {
    // Default size 80x27.
    SetBounds(GetLeft(), GetTop(), 80, 27);
    UIStyleChanged();  // the base constructor's look ran before this class existed
}

TsuiButton::~TsuiButton() = default;

void TsuiButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TsuiCustomButton::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    // A glyph comes from the action's image list only when the button has none yet and the
    // action's index lies inside the list.
    if (action == nullptr || !m_glyph->GetEmpty() || action->GetActionList() == nullptr) return;
    TImageList* images = action->GetActionList()->GetImages();
    const int index = action->GetImageIndex();
    if (images == nullptr || index < 0 || index >= images->Count()) return;
    images->GetBitmap(index, m_glyph.get());
    Invalidate();
}

void TsuiButton::SetGlyph(TBitmap* v) {
    m_glyph->Assign(v);
    Invalidate();
}

void TsuiButton::SetLayout(TButtonLayout v) {
    m_layout = v;
    Invalidate();
}

void TsuiButton::SetSpacing(int v) {
    m_spacing = v;
    Invalidate();
}

void TsuiButton::UIStyleChanged() {
    TsuiThemeValues theme(GetFileTheme(), TsuiCustomButton::GetUIStyle());
    // The theme's button-transparency flag passes through SetTransparent, which also sets the
    // picture's transparency.
    SetTransparent(theme.Bool(SUI_THEME_BUTTON_TRANSPARENT_BOOL));
}

void TsuiButton::PaintPic(TCanvas* ACanvas, TBitmap* Bitmap) {
    ACanvas->SetFont(GetFont());
    // The state picture is drawn first, over the client rectangle; the glyph goes on top of it.
    SpitDraw(Bitmap, ACanvas, GetClientRect(), GetPicTransparent());
    if (m_glyph->GetEmpty()) return;
    int tw = ACanvas->TextWidth(GetCaption());
    int th = ACanvas->TextHeight(GetCaption());
    int gw = m_glyph->GetWidth(), gh = m_glyph->GetHeight();
    // A glyph twice as wide as it is high holds two frames, enabled on the left and disabled on
    // the right. Example: 32x16 gives 16-wide frames, and a disabled button draws from x 16
    // without further greying.
    bool twoFrames = gw == 2 * gh;
    if (twoFrames) gw = gh;
    TsuiGlyphOrigins o = SUIGlyphOrigins(m_layout, GetWidth(), GetHeight(), tw, th, gw, gh, m_spacing);
    // The caption origin is saved for PaintText, which Paint calls after PaintPic.
    m_captionOrigin = o.Caption;
    TPoint g = o.Glyph;
    if (IsPressed()) {
        g.x += 1;
        g.y += 1;
    }
    if (twoFrames) DrawMaskedGlyph(ACanvas, m_glyph.get(), GetEnabled() ? 0 : gw, gw, gh, g.x, g.y, true);
    else DrawMaskedGlyph(ACanvas, m_glyph.get(), 0, gw, gh, g.x, g.y, GetEnabled());
}

void TsuiButton::PaintText(TCanvas* ACanvas, const String& Text) {
    if (m_glyph->GetEmpty()) {
        TsuiCustomButton::PaintText(ACanvas, Text);
        return;
    }
    ACanvas->GetBrush()->SetStyle(bsClear);
    ACanvas->SetFont(GetFont());
    TPoint o = m_captionOrigin;
    if (!GetEnabled()) {
        ACanvas->GetFont()->SetColor(clWhite);
        // The disabled shadow goes one pixel down and right of the origin; grey text is then drawn
        // at the origin itself.
        TRect shadow = Rect(o.x + 1, o.y + 1, GetWidth(), GetHeight());
        ACanvas->DrawText(Text, shadow, DT_SINGLELINE);
        ACanvas->GetFont()->SetColor(clGray);
    } else if (IsPressed()) {
        o.x += 1;
        o.y += 1;
    }
    TRect r = Rect(o.x, o.y, GetWidth(), GetHeight());
    // The caption is drawn as one line from the saved origin, clipped to the button.
    ACanvas->DrawText(Text, r, DT_SINGLELINE);
}

void TsuiButton::PaintFocus(TCanvas* ACanvas) {
    TsuiUIStyle look = TsuiCustomButton::GetUIStyle();
    // MacOS and BlueGlass show focus with a bold caption, which PaintText reads later in the same
    // paint.
    if (look == MacOS || look == BlueGlass) {
        m_boldCaption = true;
        return;
    }
    TsuiCustomButton::PaintFocus(ACanvas);
}

// ---- TsuiArrowButton ----------------------------------------------------------------------------

TsuiArrowButton::TsuiArrowButton(TComponent* AOwner) : TsuiCustomButton(AOwner) { UIStyleChanged(); }

void TsuiArrowButton::SetArrow(TsuiArrowButtonType v) {
    m_arrow = v;
    Invalidate();
}

void TsuiArrowButton::UIStyleChanged() {
    TsuiThemeValues theme(GetFileTheme(), GetUIStyle());
    SetTransparent(theme.Bool(SUI_THEME_BUTTON_TRANSPARENT_BOOL));
}

void TsuiArrowButton::PaintPic(TCanvas* ACanvas, TBitmap* Bitmap) {
    SpitDraw(Bitmap, ACanvas, GetClientRect(), GetPicTransparent());
    // Centres a triangle 6 wide and 3 high; on a 16x16 button, x0 is 5 and y0 is 6.
    int x0 = (GetWidth() - 6) / 2;
    int y0 = (GetHeight() - 3) / 2;
    ACanvas->GetBrush()->SetStyle(bsSolid);
    ACanvas->GetBrush()->SetColor(clBlack);
    ACanvas->GetPen()->SetColor(clBlack);
    // suiUp puts the point at the top; any other value points down.
    if (m_arrow == suiUp) ACanvas->Polygon({{x0, y0 + 3}, {x0 + 3, y0}, {x0 + 6, y0 + 3}});
    else ACanvas->Polygon({{x0, y0}, {x0 + 3, y0 + 3}, {x0 + 6, y0}});
}

// ---- TsuiControlButton --------------------------------------------------------------------------

TsuiControlButton::TsuiControlButton(TComponent* AOwner) : TsuiCustomButton(AOwner) {
    SetTabStop(false);
    // Always uses the DeepBlue look, whatever the owning form's look is.
    SetUIStyle(DeepBlue);
}

void TsuiControlButton::SetPicIndex(int v) {
    m_picIndex = v;
    Invalidate();
}

void TsuiControlButton::SetPicCount(int v) {
    m_picCount = v;
    Invalidate();
}

void TsuiControlButton::SetThemeID(int v) {
    m_themeID = v;
    Invalidate();
}

void TsuiControlButton::LoadFrame(int Frame, TBitmap* Bitmap) {
    // No frames to choose from means no picture (and no division by a zero count).
    if (m_picCount <= 0) return;
    PaintButton(m_themeID, m_picCount, Frame, Bitmap);
}

void TsuiControlButton::PaintButtonNormal(TBitmap* Bitmap) {
    LoadFrame(m_picIndex, Bitmap);
    // The button resizes to the normal frame whenever that frame loads.
    if (!Bitmap->GetEmpty()) SetBounds(GetLeft(), GetTop(), Bitmap->GetWidth(), Bitmap->GetHeight());
}
// Hovering shows the next frame, while pressed and disabled reuse the normal one.
void TsuiControlButton::PaintButtonMouseOn(TBitmap* Bitmap) { LoadFrame(m_picIndex + 1, Bitmap); }
void TsuiControlButton::PaintButtonMouseDown(TBitmap* Bitmap) { LoadFrame(m_picIndex, Bitmap); }
void TsuiControlButton::PaintButtonDisabled(TBitmap* Bitmap) { LoadFrame(m_picIndex, Bitmap); }

void TsuiControlButton::PaintPic(TCanvas* ACanvas, TBitmap* Bitmap) {
    if (Bitmap->GetEmpty()) return;
    Bitmap->SetTransparentColor(static_cast<TColor>(Bitmap->GetPixelColor(0, 0)));
    ACanvas->Draw(0, 0, Bitmap);
    // The button takes the size of every picture it draws.
    SetBounds(GetLeft(), GetTop(), Bitmap->GetWidth(), Bitmap->GetHeight());
}

// ---- TsuiToolBarSpeedButton ---------------------------------------------------------------------

TsuiToolBarSpeedButton::TsuiToolBarSpeedButton(TComponent* AOwner)
    : TPanel(AOwner), m_glyph(std::make_unique<TBitmap>()) {
    SetBounds(GetLeft(), GetTop(), 18, 18);
}

TsuiToolBarSpeedButton::~TsuiToolBarSpeedButton() { Destroying(); }

void TsuiToolBarSpeedButton::Paint() {
    // The glyph is always drawn transparent.
    m_glyph->SetTransparent(true);
    TBitmap buf(std::max(GetWidth(), 0), std::max(GetHeight(), 0), pf32bit);
    TCanvas* c = buf.GetCanvas();
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(GetClientRect());
    if (!m_glyph->GetEmpty()) {
        if (m_mouseOver) {
            c->GetBrush()->SetColor(clBlack);
            // A black frame marks the hover, and only when there is a glyph.
            c->FrameRect(GetClientRect());
        }
        // The glyph goes one pixel in, inside the frame.
        c->Draw(1, 1, m_glyph.get());
    }
    Canvas()->Draw(0, 0, &buf);
}

void TsuiToolBarSpeedButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            TPanel::Dispatch(Message);
            // Hover is true after an enter notice and false after a leave notice.
            m_mouseOver = Message.Msg == CM_MOUSEENTER;
            Invalidate();
            return;
        // Paint covers the whole button, so the erase is skipped.
        case WM_ERASEBKGND: Message.Result = 1; return;
        default: TPanel::Dispatch(Message); return;
    }
}
