/*
 * Implements the timer, image, panel, paint box and bevel controls and the Frame3D border helper.
 * TTimer makes its toolkit ticker on first need and restarts it from UpdateTimer whenever Enabled
 * or Interval changes or loading ends; each tick calls Timer, which runs OnTimer. TImage owns a
 * TPicture whose OnChange feeds PictureChanged, which passes Transparent on to the graphic,
 * resizes under AutoSize and repaints; Paint draws into the rectangle ImageDestRect works out.
 * TPanel and TBevel paint with Frame3D, and TPanel shrinks the alignment rectangle by the same
 * FrameWidth that its painting uses up.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/QtControls.h"

#include <algorithm>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"

// ---- timer ------------------------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

TTimer::~TTimer() {
    Destroying();
    // The ticker holds a callback that captures this, so it is destroyed here explicitly, before
    // the timer's members go.
    m_ticker.reset();
}

void TTimer::SetEnabled(bool v) {
    // Setting the value it already has does nothing, so the running count is not restarted.
    if (v == m_enabled) return;
    m_enabled = v;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal v) {
    if (v == m_interval) return;
    m_interval = v;
    UpdateTimer();
}

// While csLoading is set UpdateTimer refuses to start; once loading ends this starts the ticker
// with the Enabled and Interval that were read.
void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

// The handler is looked up on every tick, so assigning OnTimer later needs no restart.
void TTimer::UpdateTimer() {
    // Stopping first means every change either restarts the count from zero or ends it.
    if (m_ticker) m_ticker->Stop();
    bool run = m_enabled && m_interval > 0 && !GetComponentState().Contains(csLoading) &&
               !GetComponentState().Contains(csDestroying);
    if (!run) return;
    // The ticker is made once, on the first run, and then reused; stopping does not free it.
    if (!m_ticker) m_ticker = CreateTimerTicker([this] { Timer(); });
    // Interval is a Cardinal but the ticker takes an int, so values above the int maximum are
    // clamped first: 4000000000 becomes 2147483647.
    m_ticker->Start(static_cast<int>(std::min<Cardinal>(m_interval, 0x7FFFFFFF)));
}

void TTimer::Timer() {
    // A copy, and nothing touches this object afterwards: the handler may free the timer.
    TNotifyEvent handler = OnTimer;
    if (!handler) return;
    // Guard is the application's exception barrier the header speaks of; without an Application
    // the handler runs bare and its exceptions reach the ticker's caller.
    if (Application != nullptr) Application->Guard(this, [&] { handler(this); });
    else handler(this);
}

// ---- Frame3D ----------------------------------------------------------------------------------

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    // The pen is reset to one pixel, solid and copying so that the frame lines come out exact
    // whatever the canvas held before.
    TPen* pen = Canvas->GetPen();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    pen->SetMode(pmCopy);
    // Right and Bottom are exclusive, so they are pulled in to the last pixel inside, then put
    // back at the end. Rect 0,0,10,10 with Width 2 draws at 0..9 and 1..8 and returns 2,2,8,8.
    --Rect.Bottom;
    --Rect.Right;
    for (; Width > 0; --Width) {
        pen->SetColor(TopColor);
        Canvas->Polyline({{Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}});
        pen->SetColor(BottomColor);
        // The bottom edge runs to Left - 1 so that the bottom-left corner is drawn in BottomColor.
        Canvas->Polyline({{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}});
        InflateRect(Rect, -1, -1);
    }
    ++Rect.Bottom;
    ++Rect.Right;
}

// ---- image ------------------------------------------------------------------------------------

TRect ImageDestRect(int PicW, int PicH, int ClientW, int ClientH, bool Stretch, bool Proportional, bool Center) {
    int w = PicW, h = PicH;
    // Scaling happens with Stretch, or with Proportional alone only when the picture is larger
    // than the client; a smaller picture keeps its natural size.
    if (Stretch || (Proportional && (w > ClientW || h > ClientH))) {
        // A picture with a zero width or height takes the fill-the-client branch, so the aspect
        // ratio never divides by zero.
        if (Proportional && w > 0 && h > 0) {
            double aspect = static_cast<double>(w) / h;
            // A wide picture fits the width first and shrinks to the height if too tall, a tall
            // one the reverse. Picture 200x100 in client 100x80: aspect 2, w 100, h 50, which
            // fits, so 100x50.
            if (w > h) {
                w = ClientW;
                h = static_cast<int>(ClientW / aspect);
                if (h > ClientH) {
                    h = ClientH;
                    w = static_cast<int>(ClientH * aspect);
                }
            } else {
                h = ClientH;
                w = static_cast<int>(ClientH * aspect);
                if (w > ClientW) {
                    w = ClientW;
                    h = static_cast<int>(ClientW / aspect);
                }
            }
        } else {
            w = ClientW;
            h = ClientH;
        }
    }
    TRect r = Rect(0, 0, w, h);
    // The offset is half the space left over; it is negative for a picture larger than the client,
    // moving it up and left so its middle stays at the client's middle. Client 100 wide, picture
    // 60: offset 20.
    if (Center) OffsetRect(r, (ClientW - w) / 2, (ClientH - h) / 2);
    return r;
}

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), m_picture(new TPicture) {
    // Every change to the picture, including ones made through GetCanvas, comes back through
    // PictureChanged.
    m_picture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
    SetBounds(GetLeft(), GetTop(), 105, 105);
}

TImage::~TImage() {
    Destroying();
    // OnChange is cleared before the picture is deleted so that deleting it cannot call back into
    // this image.
    m_picture->OnChange = nullptr;
    delete m_picture;
}

// Assign copies the contents; the image keeps its own picture and Value stays with the caller.
void TImage::SetPicture(TPicture* Value) { m_picture->Assign(Value); }

TCanvas* TImage::GetCanvas() {
    if (m_picture->GetGraphic() == nullptr) {
        // The size is clamped at zero; a control without area gives an empty bitmap, which is left
        // unfilled.
        TBitmap bitmap(std::max(GetWidth(), 0), std::max(GetHeight(), 0), pf24bit);
        if (!bitmap.GetEmpty()) {
            bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
            bitmap.GetCanvas()->FillRect(Rect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
        }
        m_picture->SetGraphic(&bitmap);
    }
    auto* bitmap = dynamic_cast<TBitmap*>(m_picture->GetGraphic());
    // A picture holding another kind of graphic has no bitmap canvas to hand out.
    if (bitmap == nullptr) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bitmap->GetCanvas();
}

void TImage::SetStretch(bool v) {
    if (v == m_stretch) return;
    // Stretch, Center and Proportional only change where the picture lands, so a repaint is
    // enough.
    m_stretch = v;
    Invalidate();
}

void TImage::SetCenter(bool v) {
    if (v == m_center) return;
    m_center = v;
    Invalidate();
}

void TImage::SetProportional(bool v) {
    if (v == m_proportional) return;
    m_proportional = v;
    Invalidate();
}

void TImage::SetTransparent(bool v) {
    if (v == m_transparent) return;
    m_transparent = v;
    // Transparent must reach the graphic, so it goes through PictureChanged rather than a bare
    // repaint.
    PictureChanged(this);
}

void TImage::SetAutoSize(bool v) {
    if (v == m_autoSize) return;
    m_autoSize = v;
    AdjustSize();
}

void TImage::AdjustSize() {
    // An empty picture (zero width or height) leaves the bounds as they are.
    if (!m_autoSize) return;
    int w = m_picture->GetWidth(), h = m_picture->GetHeight();
    if (w > 0 && h > 0) SetBounds(GetLeft(), GetTop(), w, h);
}

void TImage::PictureChanged(TObject*) {
    // Passing Transparent on changes the graphic, which reports back here.
    if (m_changing) return;
    // The flag is reset on an exception too, or every later change would be ignored; the repaint
    // happens only on success.
    m_changing = true;
    try {
        TGraphic* g = m_picture->GetGraphic();
        if (g != nullptr && g->GetTransparent() != m_transparent) g->SetTransparent(m_transparent);
        AdjustSize();
    } catch (...) {
        m_changing = false;
        throw;
    }
    m_changing = false;
    Invalidate();
}

TRect TImage::DestRect() const {
    // Client size, not the control's size, so the placement stays inside whatever the client
    // excludes.
    return ImageDestRect(m_picture->GetWidth(), m_picture->GetHeight(), GetClientWidth(), GetClientHeight(),
                         m_stretch, m_proportional, m_center);
}

void TImage::Paint() {
    TGraphic* g = m_picture->GetGraphic();
    // With no graphic or an empty one nothing is drawn at all.
    if (g == nullptr || g->GetEmpty()) return;
    // StretchDraw is used in every mode: at the picture's natural size the destination is 1:1.
    Canvas()->StretchDraw(DestRect(), g);
}

// ---- panel ------------------------------------------------------------------------------------

namespace {

// bvSpace, and any other value, paints both edges in the panel's own colour, so the bevel takes
// its width without showing.
void BevelColors(TBevelCut bevel, TColor face, TColor& top, TColor& bottom) {
    switch (bevel) {
    case bvLowered: top = clBtnShadow; bottom = clBtnHighlight; break;
    case bvRaised: top = clBtnHighlight; bottom = clBtnShadow; break;
    default: top = bottom = face; break;
    }
}

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    // A panel accepts children, paints its whole area itself and takes its text from Caption.
    ControlStyle() << csAcceptsControls << csCaptureMouse << csClickEvents << csSetCaption << csOpaque
                   << csDoubleClicks << csReplicatable;
    SetColor(clBtnFace);
    SetBounds(GetLeft(), GetTop(), 185, 41);
}

TPanel::~TPanel() = default;

void TPanel::SetFullRepaint(bool v) {
    m_fullRepaint = v;
    // Without contents that move, only newly uncovered parts repaint on resize; before the window
    // exists CreateWnd applies the same setting.
    if (HasBridge()) Bridge()->SetStaticContents(!v);
}

void TPanel::CreateWnd() {
    TCustomControl::CreateWnd();
    if (HasBridge()) Bridge()->SetStaticContents(!m_fullRepaint);
}

void TPanel::Changed() {
    // A bevel or border change alters FrameWidth, which AlignControls subtracts, so children are
    // realigned as well as repainted.
    Realign();
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut v) { if (v != m_bevelInner) { m_bevelInner = v; Changed(); } }
void TPanel::SetBevelOuter(TBevelCut v) { if (v != m_bevelOuter) { m_bevelOuter = v; Changed(); } }
// The width is clamped to at least 1: 0 or a negative value becomes 1.
void TPanel::SetBevelWidth(TBevelWidth v) { v = std::max(v, 1); if (v != m_bevelWidth) { m_bevelWidth = v; Changed(); } }
void TPanel::SetBorderStyle(TBorderStyle v) { if (v != m_borderStyle) { m_borderStyle = v; Changed(); } }
void TPanel::SetAlignment(TAlignment v) { if (v != m_alignment) { m_alignment = v; Invalidate(); } }
void TPanel::SetParentBackground(bool v) { if (v != m_parentBackground) { m_parentBackground = v; Invalidate(); } }

int TPanel::FrameWidth() const {
    // The sum matches what Paint draws, layer by layer. bsSingle, BorderWidth 2 and both bevels of
    // width 3 give 2 + 1 + 3 + 3 = 9 on each side.
    int w = GetBorderWidth();
    if (m_borderStyle != bsNone) ++w;
    if (m_bevelOuter != bvNone) w += m_bevelWidth;
    if (m_bevelInner != bvNone) w += m_bevelWidth;
    return w;
}

TRect TPanel::InnerRect() const {
    TRect r = GetClientRect();
    int f = FrameWidth();
    InflateRect(r, -f, -f);
    // A panel smaller than twice its frame gets an empty rectangle rather than an inverted one.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void TPanel::AlignControls(TControl* AControl, TRect& Rect) {
    int f = FrameWidth();
    // Children are aligned inside the frame: the rectangle shrinks by FrameWidth on each side
    // before the base class places them.
    InflateRect(Rect, -f, -f);
    TCustomControl::AlignControls(AControl, Rect);
}

void TPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = GetClientRect();
    TColor top = clBtnHighlight, bottom = clBtnShadow;
    // The layers go from outside in, in the order FrameWidth counts them: border, outer bevel,
    // BorderWidth in the panel's colour, inner bevel; each Frame3D shrinks r for the next.
    if (m_borderStyle != bsNone) Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
    if (m_bevelOuter != bvNone) {
        BevelColors(m_bevelOuter, GetColor(), top, bottom);
        Frame3D(c, r, top, bottom, m_bevelWidth);
    }
    Frame3D(c, r, GetColor(), GetColor(), GetBorderWidth());
    if (m_bevelInner != bvNone) {
        BevelColors(m_bevelInner, GetColor(), top, bottom);
        Frame3D(c, r, top, bottom, m_bevelWidth);
    }
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    // Only what is left inside the frames is filled, so the bevels are not painted over.
    c->FillRect(r);
    if (GetCaption().empty()) return;
    c->GetBrush()->SetStyle(bsClear);
    c->SetFont(GetFont());
    int textHeight = c->TextHeight("W");
    // The caption gets a band one "W" high centred vertically: inner top 5, bottom 35 and text
    // height 14 give a band from 13 to 27.
    r.Top = (r.Top + r.Bottom - textHeight) / 2;
    r.Bottom = r.Top + textHeight;
    // Any alignment other than centre or right justify draws left aligned.
    UINT align = m_alignment == taCenter ? DT_CENTER : m_alignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    c->DrawText(GetCaption(), r, DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | align);
}

// ---- paint box and bevel ----------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle() << csReplicatable;
    SetBounds(GetLeft(), GetTop(), 105, 105);
}

void TPaintBox::Paint() {
    TNotifyEvent handler = OnPaint;
    // Without a handler nothing is painted, not even a background.
    if (!handler) return;
    // Font and brush colour are preset from the control so the handler starts from them.
    Canvas()->SetFont(GetFont());
    Canvas()->GetBrush()->SetColor(GetColor());
    handler(this);
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle() << csReplicatable;
    SetBounds(GetLeft(), GetTop(), 50, 50);
}

void TBevel::SetShape(TBevelShape v) { if (v != m_shape) { m_shape = v; Invalidate(); } }
void TBevel::SetStyle(TBevelStyle v) { if (v != m_style) { m_style = v; Invalidate(); } }

void TBevel::Paint() {
    TCanvas* c = Canvas();
    // Lowered puts the shadow on the top and left and the highlight on the bottom and right;
    // raised swaps them.
    TColor first = m_style == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = m_style == bsLowered ? clBtnHighlight : clBtnShadow;
    int w = GetWidth(), h = GetHeight();
    TRect r = GetClientRect();
    c->GetPen()->SetWidth(1);
    auto line = [c](TColor colour, int x1, int y1, int x2, int y2) {
        c->GetPen()->SetColor(colour);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    switch (m_shape) {
    case bsBox: Frame3D(c, r, first, second, 1); break;
    case bsFrame: {
        // Two one-pixel frames one pixel apart, the outer all in the first colour and the inner
        // all in the second, give an etched double line.
        TRect outer = Rect(0, 0, w - 1, h - 1);
        Frame3D(c, outer, first, first, 1);
        TRect inner = Rect(1, 1, w, h);
        Frame3D(c, inner, second, second, 1);
        break;
    }
    // Each line is two pixels thick: the first colour, then the second beside it; bottom and right
    // lines use the last two rows or columns.
    case bsTopLine: line(first, 0, 0, w, 0); line(second, 0, 1, w, 1); break;
    case bsBottomLine: line(first, 0, h - 2, w, h - 2); line(second, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(first, 0, 0, 0, h); line(second, 1, 0, 1, h); break;
    case bsRightLine: line(first, w - 2, 0, w - 2, h); line(second, w - 1, 0, w - 1, h); break;
    // A spacer only takes up room and draws nothing.
    case bsSpacer: break;
    }
}
