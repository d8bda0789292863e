/*
 * Two owner-drawn panels. TsuiCustomPanel paints its parent's background (when transparent), an
 * optional picture (stretched, tiled or at natural size) or its own colour, and then its caption.
 * It draws into an off-screen bitmap that covers only the clipped area. Its picture, style and
 * transparency setters end in ClearPanel and a repaint. TsuiPanel is a themed panel with a title
 * strip and a collapse button cut from a four-frame strip. Push shrinks it to its title height and
 * Pop grows it back to m_expandedHeight, both in 15-pixel steps. SetHeight and Resize keep
 * m_expandedHeight current while the panel is expanded, so the real height and m_expandedHeight
 * differ while collapsed or animating.
 */
#include "skin/core/SUIImagePanel.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/SysUtils.h"
#include "skin/core/SUIMgr.h"
#include "skin/core/Suipublic.h"

namespace {

// Pixels the height changes per animation frame in SUIPanelAnimationSteps.
constexpr int PanelStep = 15;
// Collapse target used by Push when GetTitleHeight answers 0.
constexpr int DefaultTitleHeight = 20;

// These alignments let the parent set the panel's height, so collapsing is refused and no button
// is offered.
bool AlignedToSide(TAlign A) { return A == alClient || A == alLeft || A == alRight; }

}  // namespace

// ---- TsuiCustomPanel ----------------------------------------------------------------------------

TsuiCustomPanel::TsuiCustomPanel(TComponent* AOwner) : TPanel(AOwner), m_picture(std::make_unique<TPicture>()) {
    // Changes to the picture's content come back through PictureChanged, so size, transparency and
    // brush follow the new graphic.
    m_picture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    Invalidate();
}

TsuiCustomPanel::~TsuiCustomPanel() {
    // Detaching OnChange before the members go means the lambda capturing this cannot reach the
    // panel while m_picture is torn down.
    Destroying();
    m_picture->OnChange = nullptr;
}

// Assign copies Value's content into the panel's own TPicture; the panel never takes Value itself.
void TsuiCustomPanel::SetPicture(TPicture* Value) {
    m_picture->Assign(Value);
    ClearPanel();
    Invalidate();
}

void TsuiCustomPanel::SetDrawStyle(TsuiDrawStyle v) {
    m_drawStyle = v;
    ClearPanel();
    Invalidate();
}

void TsuiCustomPanel::SetCaptionPosX(int v) {
    m_captionPosX = v;
    Invalidate();
}

void TsuiCustomPanel::SetCaptionPosY(int v) {
    m_captionPosY = v;
    Invalidate();
}

// Switching AutoSize on resizes to the picture at once when there is one; switching it off keeps
// the current size.
void TsuiCustomPanel::SetAutoSize(bool v) {
    m_autoSize = v;
    if (HasGraphic()) ApplyPictureSize();
}

void TsuiCustomPanel::SetTransparent(bool v) {
    m_transparent = v;
    if (HasGraphic()) ApplyPictureTransparency();
    Invalidate();
}

// Only the dimension the alignment leaves free follows the picture. Example: alTop with a 200x50
// picture keeps the width and sets the height to 50; alClient keeps both, so nothing changes.
void TsuiCustomPanel::ApplyPictureSize() {
    if (!m_autoSize) return;
    TAlign a = GetAlign();
    int w = (a == alTop || a == alBottom || a == alClient) ? GetWidth() : m_picture->GetWidth();
    int h = (a == alLeft || a == alRight || a == alClient) ? TControl::GetHeight() : m_picture->GetHeight();
    SetBounds(GetLeft(), GetTop(), w, h);
}

// The graphic is dereferenced without a test, so callers check HasGraphic first.
void TsuiCustomPanel::ApplyPictureTransparency() {
    TGraphic* g = m_picture->GetGraphic();
    if (g->GetTransparent() != m_transparent) g->SetTransparent(m_transparent);
}

void TsuiCustomPanel::PictureChanged(TObject*) {
    if (HasGraphic()) {
        if (m_autoSize) ApplyPictureSize();
        ApplyPictureTransparency();
    }
    // Runs even without a graphic so the canvas brush still tracks the panel colour.
    ClearPanel();
    Invalidate();
}

// Panels hosted in foreign windows don't exist here; the brush is all that is left to set.
void TsuiCustomPanel::ClearPanel() { Canvas()->GetBrush()->SetColor(GetColor()); }

// Without FullRepaint the contents stay where they are and only what the resize uncovers is painted.
void TsuiCustomPanel::Resize() {
    TPanel::Resize();
    if (GetFullRepaint()) Invalidate();
}

// A caption of only blanks draws nothing. If either position is -1, the text is centred vertically
// in the client area, with horizontal placement from Alignment. Otherwise TextOut puts it at
// exactly (m_captionPosX, m_captionPosY).
void TsuiCustomPanel::PaintCaption(TCanvas* C) {
    if (Trim(GetCaption()).empty()) return;
    C->SetFont(GetFont());
    if (m_captionPosX == -1 || m_captionPosY == -1) {
        UINT align = GetAlignment() == taRightJustify ? DT_RIGHT : GetAlignment() == taCenter ? DT_CENTER : DT_LEFT;
        TRect r = GetClientRect();
        C->DrawText(GetCaption(), r, DT_SINGLELINE | DT_VCENTER | align);
    } else {
        C->TextOut(m_captionPosX, m_captionPosY, GetCaption());
    }
}

// Only the part being painted is buffered: a panel far taller than its viewport (a list's moving
// panel) costs what its visible part costs.
void TsuiCustomPanel::Paint() {
    // The buffered area is the clip rectangle cut to the client area. Negative sizes clamp to 0,
    // so the intersection fails and nothing paints.
    TRect area;
    if (!IntersectRect(area, Canvas()->GetClipRect(), Rect(0, 0, std::max(GetWidth(), 0), std::max(TControl::GetHeight(), 0))))
        return;
    TBitmap buf(area.Width(), area.Height(), pf32bit);
    TCanvas* c = buf.GetCanvas();
    // Shifting the origin lets every later call use panel coordinates. Example: a clip of
    // (0,300)-(200,400) gives a 200x100 buffer with origin (0,-300), so panel row 300 lands on
    // buffer row 0.
    c->SetOrigin({-area.Left, -area.Top});
    // The parent's painting goes in first as the background. A transparent panel without a picture
    // shows only that background, because the colour fill below is skipped.
    if (m_transparent) DoTrans(c, this);
    if (HasGraphic()) {
        switch (m_drawStyle) {
            case suiStretch: c->StretchDraw(GetClientRect(), m_picture->GetGraphic()); break;
            case suiTile: TileDraw(c, m_picture.get(), GetClientRect()); break;
            case suiNormal: c->Draw(0, 0, m_picture->GetGraphic()); break;
        }
    } else if (!m_transparent) {
        c->GetBrush()->SetColor(GetColor());
        c->FillRect(GetClientRect());
    }
    // A clear brush keeps the caption from blanking the picture behind its text.
    c->GetBrush()->SetStyle(bsClear);
    PaintCaption(c);
    // The buffer goes back at the area's top-left, which matches the origin shift above.
    Canvas()->Draw(area.Left, area.Top, &buf);
}

void TsuiCustomPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        // The caption is drawn by Paint, so a text change needs a repaint after the base handling.
        case CM_TEXTCHANGED:
            TPanel::Dispatch(Message);
            Invalidate();
            return;
        // Answering 1 without erasing leaves the whole surface to Paint, which covers it from the
        // buffer.
        case WM_ERASEBKGND: Message.Result = 1; return;
        default: TPanel::Dispatch(Message); return;
    }
}

// ---- TsuiPanel ----------------------------------------------------------------------------------

std::vector<int> SUIPanelAnimationSteps(int From, int To) {
    // Example: From 100, To 20 gives 85, 70, 55, 40, 25, then 20. A step of 10 would pass the
    // target, so the loop stops at 25.
    std::vector<int> steps;
    int h = From;
    if (From > To) {
        while (h - PanelStep > To) steps.push_back(h -= PanelStep);
    } else {
        while (h + PanelStep < To) steps.push_back(h += PanelStep);
    }
    // The last step is exactly To, so From == To yields the single step To.
    steps.push_back(To);
    return steps;
}

TsuiPanel::TsuiPanel(TComponent* AOwner)
    : TPanel(AOwner), m_titleBitmap(std::make_unique<TBitmap>()), m_buttonPicture(std::make_unique<TBitmap>()) {
    try {
        m_buttonPicture->LoadFromResourceName(HInstance, "PANEL_BUTTON");
    } catch (const EResNotFound&) {
        // Without the picture the panel simply has no collapse button to show.
    }
    // The width is set through SetBounds. The height goes through the panel's own SetHeight so
    // that m_expandedHeight becomes 100 as well.
    SetBounds(GetLeft(), GetTop(), 100, TControl::GetHeight());
    SetHeight(100);
    // The starting style is taken from the owner.
    SetUIStyle(GetSUIFormStyle(AOwner));
}

TsuiPanel::~TsuiPanel() { Destroying(); }

void TsuiPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TPanel::Notification(AComponent, Operation);
    // When the theme component in use goes away, the children and the panel itself fall back to
    // the DeepBlue look.
    if (m_style.ThemeRemoved(AComponent, Operation)) {
        ContainerApplyUIStyle(this, DeepBlue, nullptr);
        SetUIStyle(DeepBlue);
    }
}

void TsuiPanel::SetUIStyle(TsuiUIStyle v) {
    m_style.StoreUIStyle(v);
    // A new file theme doesn't disturb a built-in look.
    if (m_applyingTheme && v != FromThemeFile) return;
    SetColor(clWhite);
    TsuiThemeValues theme = m_style.Values();
    theme.Bitmap(SUI_THEME_SIDECHANNEL_BAR_IMAGE, m_titleBitmap.get());
    m_borderColor = theme.Color(SUI_THEME_CONTROL_BORDER_COLOR);
    if (theme.FromFile()) {
        TColor font = theme.Color(SUI_THEME_CONTROL_FONT_COLOR);
        // A file theme whose control font colour is one of these four values gets a black caption;
        // any other colour gets white.
        bool dark = font == 0x020000 || font == 0x030000 || font == 0x040000 || font == 0x050000;
        m_captionFontColor = dark ? clBlack : clWhite;
    } else {
        // Built-in styles: MacOS uses black, and the others use the theme's selected-menu font
        // colour.
        m_captionFontColor = theme.Effective() == MacOS ? clBlack : theme.Color(SUI_THEME_MENU_SELECTED_FONT_COLOR);
    }
    // Down and up again: the children are laid out anew below the new title strip.
    int h = m_expandedHeight;
    // SetHeight also writes h back to m_expandedHeight. While collapsed outside design time, it
    // only stores it.
    SetHeight(h - 1);
    SetHeight(h);
    Invalidate();
}

void TsuiPanel::SetFileTheme(TsuiFileTheme* v) {
    m_style.StoreFileTheme(v);
    // The flag tells SetUIStyle that the call comes from a theme change, so only FromThemeFile
    // styles are reapplied.
    m_applyingTheme = true;
    SetUIStyle(m_style.GetUIStyle());
    m_applyingTheme = false;
}

void TsuiPanel::SetBorderColor(TColor v) {
    m_borderColor = v;
    Invalidate();
}

void TsuiPanel::SetCaptionFontColor(TColor v) {
    m_captionFontColor = v;
    Invalidate();
}

void TsuiPanel::SetShowButton(bool v) {
    m_showButton = v;
    Invalidate();
}

// The requested height is always kept as the height to expand to. The real height changes only at
// design time or while expanded; a collapsed panel takes it at the next Pop.
void TsuiPanel::SetHeight(int v) {
    m_expandedHeight = v;
    if (GetComponentState().Contains(csDesigning) || m_expanded) TControl::SetHeight(v);
}

bool TsuiPanel::ButtonAllowed() const {
    return m_showButton && !AlignedToSide(GetAlign()) && !m_buttonPicture->GetEmpty();
}

// The strip holds four frames side by side, so one frame is a quarter of its width. Example: a
// 64x16 strip, title height 20 and width 200 give fw 16 and t 2, so the rect is (179,2)-(195,18).
// The rect is empty when no button is allowed.
TRect TsuiPanel::ButtonRect() const {
    if (!ButtonAllowed()) return {};
    int fw = m_buttonPicture->GetWidth() / 4;
    int bh = m_buttonPicture->GetHeight();
    int t = (GetTitleHeight() - bh) / 2;
    return Rect(GetWidth() - fw - 5, t, GetWidth() - 5, t + bh);
}

// ButtonAllowed is tested because InRect counts edges, so the empty rect would still contain
// (0,0).
bool TsuiPanel::OnButton(int X, int Y) const { return ButtonAllowed() && InRect(X, Y, ButtonRect()); }

// m_animating stops Resize from recording the passing heights as m_expandedHeight. It also makes
// Push, Pop and MouseUp ignore clicks handled inside ProcessMessages. The Done guard clears the
// flag even if a step throws.
void TsuiPanel::Animate(int To) {
    m_animating = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_animating};
    for (int h : SUIPanelAnimationSteps(TControl::GetHeight(), To)) {
        TControl::SetHeight(h);
        Update();
        // Messages are pumped between frames so the steps show, but not after the final height.
        if (h != To && Application != nullptr) Application->ProcessMessages();
    }
}

void TsuiPanel::Push() {
    if (m_animating) return;
    if (AlignedToSide(GetAlign())) throw Exception("Can't push when Align is alClient, alLeft or alRight.");
    // Pushing collapses to the title strip only; the expanded height stays in m_expandedHeight for
    // Pop.
    int target = GetTitleHeight() == 0 ? DefaultTitleHeight : GetTitleHeight();
    Animate(target);
    m_expanded = false;
    Invalidate();
    // OnPush fires after the animation ends and m_expanded is false.
    if (OnPush) OnPush(this);
}

void TsuiPanel::Pop() {
    if (m_animating) return;
    // The panel grows back to the height last recorded while expanded or set through SetHeight.
    Animate(m_expandedHeight);
    m_expanded = true;
    Invalidate();
    if (OnPop) OnPop(this);
}

void TsuiPanel::Resize() {
    TPanel::Resize();
    // Only resizes from outside the animation, made while expanded, change the height Pop returns
    // to.
    if (!m_animating && m_expanded) m_expandedHeight = TControl::GetHeight();
}

void TsuiPanel::AlignControls(TControl* AControl, TRect& Rect) {
    // Children are laid out below the title strip with a 3-pixel margin on every side.
    Rect = ::Rect(3, GetTitleHeight() + 3, GetWidth() - 3, TControl::GetHeight() - 3);
    TCustomControl::AlignControls(AControl, Rect);
}

void TsuiPanel::Paint() {
    const int W = std::max(GetWidth(), 0);
    const int titleH = GetTitleHeight();
    // The buffer has the expanded height even when collapsed; only its top part shows, because the
    // control is shorter.
    TBitmap buf(W, std::max(m_expandedHeight, 0), pf32bit);
    TCanvas* c = buf.GetCanvas();
    c->GetBrush()->SetColor(GetColor());
    c->GetPen()->SetColor(m_borderColor);
    // Rectangle draws the border with the pen colour and fills the inside with the panel colour.
    c->Rectangle(GetClientRect());
    if (!m_titleBitmap->GetEmpty()) c->StretchDraw(Rect(1, 0, W - 1, titleH), m_titleBitmap.get());
    c->GetBrush()->SetStyle(bsClear);
    c->SetFont(GetFont());
    c->GetFont()->SetColor(m_captionFontColor);
    // The caption starts 10 pixels in and is centred vertically in the title strip.
    TRect title = Rect(10, 0, W, titleH);
    c->DrawText(GetCaption(), title, DT_SINGLELINE | DT_VCENTER);
    if (ButtonAllowed()) {
        // The hover state comes from the real cursor position and is stored so MouseMove can tell
        // when it changes.
        TPoint mouse = ScreenToClient(Mouse->GetCursorPos());
        m_buttonHot = InRect(mouse, ButtonRect());
        // Frames: 1 is expanded and idle, 2 expanded and hovered, 3 collapsed and idle, 4
        // collapsed and hovered.
        int frame = m_buttonHot ? (m_expanded ? 2 : 4) : (m_expanded ? 1 : 3);
        TBitmap piece;
        SpitBitmap(m_buttonPicture.get(), &piece, 4, frame);
        piece.SetTransparent(true);
        int fw = piece.GetWidth();
        int t = (titleH - piece.GetHeight()) / 2;
        c->Draw(W - fw - 4, t / 2 + 2, &piece);
    }
    Canvas()->Draw(0, 0, &buf);
}

void TsuiPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TPanel::MouseMove(Shift, X, Y);
    // Moves below the title strip, or with no button shown, cannot change the hover state.
    if (!m_showButton || Y > GetTitleHeight()) return;
    // A repaint happens only when the cursor crosses the button edge, not on every move.
    if (OnButton(X, Y) != m_buttonHot) Invalidate();
}

void TsuiPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TPanel::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || m_animating) return;
    // Where the button is released decides, not what the last paint saw.
    if (!OnButton(X, Y)) return;
    // A click on the button toggles the panel: expanded panels collapse, collapsed ones expand.
    if (m_expanded) Push(); else Pop();
    Invalidate();
}

void TsuiPanel::Dispatch(TMessage& Message) {
    // As in TsuiCustomPanel, Paint covers the whole surface, so the erase is answered without
    // drawing.
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TPanel::Dispatch(Message);
}
