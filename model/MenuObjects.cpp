/*
 * Builds the menu designer's controls and keeps them tied to their clip and chapter menu. Tiles
 * and buttons replace their window procedure so that mouse enter and leave redraw their look, then
 * pass every message on. Their destructors put the old procedure back and clear the clip's pointer
 * to them while it still points there, so the clip never frees them a second time. A chapter menu
 * owns its buttons and labels: a button takes itself off its menu's list as it dies, and a hidden
 * watch component erases labels freed elsewhere. The title menu state moves and clamps the back
 * button through MenuLayout.
 */
#include "model/MenuObjects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/CustomClass.h"
#include "core/Pubfunction.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The picture's inset on every side: the frame line at 4 and the handles spanning 1 to 8 lie
// inside it.
constexpr int ButtonMargin = 8;
// Frame pens for selected, selected under the mouse, and unselected under the mouse.
constexpr TColor SelectedPen = static_cast<TColor>(0x0055FF);
constexpr TColor SelectedHoverPen = static_cast<TColor>(0xFF7500);
constexpr TColor HoverFramePen = static_cast<TColor>(0x00FF00);

// Paints the whole canvas in the key colour, the fill that the header names as what lies behind
// menu objects.
void FillWithKeyColour(TCanvas* c, int Width, int Height) {
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(MenuKeyColour);
    c->FillRect(Rect(0, 0, Width, Height));
}

}  // namespace

// An already transparent skin is drawn as it is; any other skin is drawn through a keyed copy, so
// the shared bitmap's settings never change.
void DrawSkinBitmap(TCanvas* Canvas, int X, int Y, TBitmap* Skin) {
    if (Skin == nullptr) return;
    if (Skin->GetTransparent()) {
        Canvas->Draw(X, Y, Skin);
        return;
    }
    TBitmap keyed;
    keyed.Assign(Skin);
    keyed.SetTransparentColor(MenuKeyColour);
    keyed.SetTransparent(true);
    Canvas->Draw(X, Y, &keyed);
}

// ---- TMenuImage --------------------------------------------------------------------------------

TMenuImage::TMenuImage(TComponent* AOwner, TClipInfo* AClip)
    : TSkinnedTile(AOwner, AClip,
                   {&MenuClipUnSelectBmp, &MenuClipUnSelectBmpOn, &MenuClipSelectBmp, &MenuClipSelectBmpOn}) {
    // The canvas is keyed at the tile's fixed 92 x 72 before transparency is switched on.
    SetBounds(GetLeft(), GetTop(), 92, 72);
    FillWithKeyColour(GetCanvas(), 92, 72);
    SetTransparent(true);
    SetShowHint(true);
    // TSkinnedTile leaves the first background to the subclass; this draws the unhovered skin.
    DrawBack(false);
}

TMenuImage::~TMenuImage() {
    // A parent may free the tile before its clip: the clip must not free it again.
    if (Clip != nullptr && Clip->MenuTile == this) Clip->MenuTile = nullptr;
}

// The thumbnail sits 5 across and 6 down inside the tile's skin; a null bitmap leaves the tile as
// it is.
void TMenuImage::DrawThumbnail(TBitmap* Bitmap) {
    if (Bitmap != nullptr) GetCanvas()->Draw(5, 6, Bitmap);
}

// ---- TButtonImage ------------------------------------------------------------------------------

TButtonImage::TButtonImage(TComponent* AOwner, TClipInfo* AClip) : TImage(AOwner), Clip(AClip) {
    // Kept so ButtonWndProc can forward every message and the destructor can put it back.
    OldWindowProc = WindowProc;
    WindowProc = [this](TMessage& m) { ButtonWndProc(m); };
    SetBounds(GetLeft(), GetTop(), 104, 78);
    FillWithKeyColour(GetCanvas(), 104, 78);
    SetTransparent(true);
    SetShowHint(true);
}

TButtonImage::~TButtonImage() {
    // Put back first, so messages during the rest of destruction no longer reach this object's
    // handler.
    WindowProc = OldWindowProc;
    delete ScaledCache;
    if (Clip != nullptr && Clip->TitleButton == this) Clip->TitleButton = nullptr;
}

// Only enter and leave are acted on, to redraw the frame; the message then goes on unchanged.
void TButtonImage::ButtonWndProc(TMessage& Message) {
    if (Message.Msg == CM_MOUSEENTER) SetHover(true);
    else if (Message.Msg == CM_MOUSELEAVE) SetHover(false);
    if (OldWindowProc) OldWindowProc(Message);
}

void TButtonImage::SetPicture(TBitmap* Picture, int Width, int Height) {
    // Both sides zero or negative mean: keep the current size and only draw the picture into it.
    bool resized = Width > 0 || Height > 0;
    if (resized) {
        SetBounds(GetLeft(), GetTop(), Width, Height);
        GetCanvas();  // makes sure the picture is a bitmap
        auto* bmp = static_cast<TBitmap*>(GetPicture()->GetGraphic());
        // A negative side is allowed when the other is positive; the bitmap gets 0 for it.
        bmp->SetSize(std::max(Width, 0), std::max(Height, 0));
        // Refilled in the key colour, which wipes the old picture, frame and handles at the new
        // size.
        FillWithKeyColour(bmp->GetCanvas(), bmp->GetWidth(), bmp->GetHeight());
        Invalidate();
    }
    // The inner box: a 104 x 78 control gives 88 x 62.
    int iw = GetWidth() - 2 * ButtonMargin;
    int ih = GetHeight() - 2 * ButtonMargin;
    // A control of 16 pixels or less on a side has no inner box and shows no picture.
    if (Picture != nullptr && iw > 0 && ih > 0) {
        // A picture of exactly the inner size is drawn directly; any other size is stretched into
        // the cache, which is reused across calls.
        if (Picture->GetWidth() == iw && Picture->GetHeight() == ih) {
            GetCanvas()->Draw(ButtonMargin, ButtonMargin, Picture);
        } else {
            if (ScaledCache == nullptr) ScaledCache = new TBitmap();
            // With the ratio locked, the box itself has been shaped to the clip's ratio (when that
            // ratio is usable), so the picture fills it.
            Pubfunction::StretchBitmap(ScaledCache, Picture, iw, ih, b_KeepRatio && !b_LockRatio);
            GetCanvas()->Draw(ButtonMargin, ButtonMargin, ScaledCache);
        }
    }
    // The resize erased the frame and handles; they are redrawn for the stored hover state.
    if (resized) SetHover(b_Hover);
}

// Clearing the flag only stores it: the box keeps its current shape.
void TButtonImage::SetLockRatio(TBitmap* Picture, bool Flag) {
    b_LockRatio = Flag;
    if (!Flag) return;
    int iw = GetWidth() - 2 * ButtonMargin;
    int ih = GetHeight() - 2 * ButtonMargin;
    // A null clip counts as having no usable ratio.
    double r = Clip != nullptr ? Clip->d_AspectRatio : 0.0;
    // Without a usable ratio the box has no shape to lock to and stays as it is.
    if (std::isfinite(r) && r > 0) {
        // Example: an inner 168 x 122 box at ratio 2 allows height 84 by its width, which is under
        // 122, so the box becomes 168 x 84; otherwise the width shrinks to what the height allows.
        int hByWidth = TruncOr(iw / r, ih);
        int wByHeight = TruncOr(ih * r, iw);
        if (ih >= hByWidth) ih = hByWidth;
        else iw = wByHeight;
    }
    // The margins are added back, so SetPicture resizes the control around the new inner box and
    // redraws.
    SetPicture(Picture, iw + 2 * ButtonMargin, ih + 2 * ButtonMargin);
}

// The look depends on both flags, so the stored hover state is redrawn with the new selection.
void TButtonImage::SetSelected(bool Selected) {
    b_Selected = Selected;
    SetHover(b_Hover);
}

// Everything is drawn over the current canvas: erasing means painting frame and handles in the key
// colour.
void TButtonImage::SetHover(bool Hover) {
    b_Hover = Hover;
    TCanvas* c = GetCanvas();
    TPen* pen = c->GetPen();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    // Selected: frame and handles both in the selected pen, brighter under the mouse.
    if (b_Selected) {
        pen->SetColor(Hover ? SelectedHoverPen : SelectedPen);
        DrawFrameLine();
        DrawHandles();
        return;
    }
    if (!Hover) {
        // Frame and handles in the key colour: erased.
        pen->SetColor(MenuKeyColour);
        DrawHandles();
        DrawFrameLine();
        return;
    }
    // Handles are erased before the frame is drawn, because the corner handles cover the frame's
    // corners and erasing them afterwards would cut gaps into it.
    pen->SetColor(MenuKeyColour);
    DrawHandles();
    pen->SetColor(HoverFramePen);
    DrawFrameLine();
}

// A closed outline 4 pixels in from each edge; for 104 x 78 its corners are (4,4), (4,73), (99,73)
// and (99,4).
void TButtonImage::DrawFrameLine() {
    int w = GetWidth();
    int h = GetHeight();
    GetCanvas()->Polyline({Point(4, 4), Point(4, h - 5), Point(w - 5, h - 5), Point(w - 5, 4), Point(4, 4)});
}

// Eight 7 x 7 squares at the corners and edge midpoints, outlined with the current pen and filled
// with the key colour; for width 104 the top middle one spans 49 to 56.
void TButtonImage::DrawHandles() {
    int w = GetWidth();
    int h = GetHeight();
    int cx = w / 2;
    int cy = h / 2;
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(MenuKeyColour);
    const TRect handles[8] = {
        Rect(1, 1, 8, 8),           Rect(w - 8, 1, w - 1, 8),       Rect(1, h - 8, 8, h - 1),
        Rect(w - 8, h - 8, w - 1, h - 1), Rect(cx - 3, 1, cx + 4, 8), Rect(cx - 3, h - 8, cx + 4, h - 1),
        Rect(1, cy - 3, 8, cy + 4), Rect(w - 8, cy - 3, w - 1, cy + 4)};
    for (const TRect& r : handles) c->Rectangle(r);
}

TBitmap* TButtonImage::ScaledFrom(TBitmap* Source, int Width, int Height) const {
    // The caller owns the bitmap; a negative side becomes 0.
    TBitmap* out = new TBitmap(std::max(Width, 0), std::max(Height, 0));
    // Without a picture the caller still gets the bitmap it owns, blank.
    Pubfunction::StretchBitmap(out, Source, Width, Height, b_KeepRatio && !b_LockRatio);
    return out;
}

TBitmap* TButtonImage::GetScaledPicture(int Width, int Height) {
    // A null clip gives a blank bitmap of the asked size.
    return ScaledFrom(Clip != nullptr ? Clip->Picture : nullptr, Width, Height);
}

// ---- TSubButtonImage ---------------------------------------------------------------------------

TSubButtonImage::TSubButtonImage(TComponent* AOwner, TSubChapter* ASubChapter, TClipInfo* AClip)
    : TButtonImage(AOwner, AClip), FrameBitmap(new TBitmap()), SubChapter(ASubChapter) {
    // The picture's bitmap follows the control, so the frame lands at the new size.
    TButtonImage::SetPicture(nullptr, 80, 60);
}

// The frame copy is owned and freed here; taking itself off the menu's list keeps the menu from
// deleting it again.
TSubButtonImage::~TSubButtonImage() {
    delete FrameBitmap;
    if (SubChapter != nullptr) std::erase(SubChapter->Buttons, this);
}

// ---- TSubChapter -------------------------------------------------------------------------------

// Told when a label of the menu is freed elsewhere (with the preview it sits on), so that the
// menu never frees it again.
class TSubChapter::TLabelWatch : public TComponent {
public:
    // It has no owner; the menu's unique_ptr decides when it dies.
    explicit TLabelWatch(TSubChapter* Menu) : TComponent(nullptr), m_menu(Menu) {}

protected:
    // Each label AddLabel registered reports here when it is freed, wherever that happens.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // Compared as components: the label is past its own destructor here.
        if (Operation == opRemove)
            std::erase_if(m_menu->Labels, [AComponent](TLabel* l) { return l == AComponent; });
    }

private:
    TSubChapter* m_menu;
};

// The watch exists from construction on, so Life() and AddLabel never see it missing.
TSubChapter::TSubChapter(TClipInfo* AClip) : Clip(AClip), m_labelWatch(std::make_unique<TLabelWatch>(this)) {}

TSubChapter::~TSubChapter() {
    // Each button takes itself off the list as it dies, so the list is emptied first.
    std::vector<TSubButtonImage*> buttons;
    buttons.swap(Buttons);
    for (TSubButtonImage* b : buttons) delete b;
    // Labels freed elsewhere were already erased by the watch; the watch still lives here, and its
    // notifications find the list already swapped empty.
    ClearLabels();
    if (Clip != nullptr && Clip->ChapterMenu == this) Clip->ChapterMenu = nullptr;
}

// Anyone may link to this component: it is freed together with the menu.
TComponent* TSubChapter::Life() const { return m_labelWatch.get(); }

// Any index out of range gives null rather than failing.
TSubButtonImage* TSubChapter::GetButton(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(Buttons.size())) return nullptr;
    return Buttons[static_cast<size_t>(Index)];
}

TLabel* TSubChapter::GetLabel(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(Labels.size())) return nullptr;
    return Labels[static_cast<size_t>(Index)];
}

void TSubChapter::AddButton(TBitmap* Picture, int Time) {
    if (Picture == nullptr) return;
    // No owner, so only this menu's list keeps it; the unique_ptr holds it while it is set up.
    auto button = std::make_unique<TSubButtonImage>(nullptr, this, Clip);
    // A copy: the caller keeps and frees its own Picture.
    button->FrameBitmap->Assign(Picture);
    button->i_ChapterTime = Time;
    // Draws the frame into the 80 x 60 box set by the constructor, without resizing.
    button->SetSize(0, 0);
    // Re-applies the button's own lock flag, false from construction, which then only stores it.
    button->SetLockRatio(button->b_LockRatio);
    Buttons.push_back(button.release());
}

// The list entry is gone before the delete, so the button's own erase in its destructor finds
// nothing left.
void TSubChapter::DeleteButton(TSubButtonImage* Button) { RemoveAndDelete(Buttons, Button); }

void TSubChapter::AddLabel(TLabel* Label) {
    if (Label == nullptr) return;
    Labels.push_back(Label);
    // Links the label to the watch, so freeing it elsewhere takes it off the list.
    m_labelWatch->FreeNotification(Label);
}

void TSubChapter::DeleteLabel(TLabel* Label) { RemoveAndDelete(Labels, Label); }

// Swapped first, so the watch's erases during the deletes never touch the vector being walked.
void TSubChapter::ClearLabels() {
    std::vector<TLabel*> labels;
    labels.swap(Labels);
    for (TLabel* l : labels) delete l;
}

// ---- TBackgroundImage --------------------------------------------------------------------------

TBackgroundImage::TBackgroundImage(TComponent* AOwner) : TImage(AOwner) {
    // An opaque picture stretched into the fixed 104 x 78 thumbnail.
    SetStretch(true);
    SetTransparent(false);
    SetBounds(GetLeft(), GetTop(), 104, 78);
}

TBackgroundImage::~TBackgroundImage() = default;

bool TBackgroundImage::LoadFromFile(const String& Name) {
    if (!FileExists(Name)) return false;
    // Loaded aside first, so a file that is no picture leaves the thumbnail as it was.
    TPicture loaded;
    try {
        loaded.LoadFromFile(Name);
    } catch (const Exception&) {
        return false;
    }
    GetPicture()->Assign(&loaded);
    // Only a successful load changes the remembered name.
    FileName = Name;
    return true;
}

// ---- TTitleMenuState ---------------------------------------------------------------------------

MenuLayout::TMenuAspect TTitleMenuState::Aspect() const {
    // Any stored value other than 2 reads as 4:3.
    return i_Aspect == 2 ? MenuLayout::TMenuAspect::Wide16x9 : MenuLayout::TMenuAspect::Standard4x3;
}

bool TTitleMenuState::SetAspect(MenuLayout::TMenuAspect To, int SafeDistance) {
    // Read before i_Aspect is overwritten, since the shift needs both the old and the new aspect.
    const MenuLayout::TMenuAspect from = Aspect();
    i_TitleBackY = MenuLayout::ShiftBackY(i_TitleBackY, from, To, i_BackHeight, SafeDistance);
    i_TitleBackX = MenuLayout::ClampBackX(i_TitleBackX, i_BackWidth, SafeDistance);
    i_Aspect = To == MenuLayout::TMenuAspect::Wide16x9 ? 2 : 1;
    return from != To;
}

// The vertical clamp uses the preview height of the current aspect.
void TTitleMenuState::ClampBack(int SafeDistance) {
    i_TitleBackX = MenuLayout::ClampBackX(i_TitleBackX, i_BackWidth, SafeDistance);
    i_TitleBackY = MenuLayout::ClampIntoSafeFrame(i_TitleBackY, i_BackHeight, PreviewHeight(), SafeDistance);
}

// The placement flag is cleared as well, so the automatic layout may move the button again.
void TTitleMenuState::ResetBackButton() {
    i_TitleBackX = 0;
    i_TitleBackY = 1000;
    b_BackPlacedByUser = false;
}

void TTitleMenuState::DecideHandOver(bool AnyTitleButton) {
    // Example: with no title button, both flags are 0 whatever the root-menu wish.
    b_TitleMenu = AnyTitleButton ? 1 : 0;
    b_RootMenu = AnyTitleButton && b_RootMenuWanted ? 1 : 0;
}

// The menu keeps no aspect of its own, so the caller passes the one before and the one after.
void ShiftChapterBack(TSubChapter& Menu, MenuLayout::TMenuAspect From, MenuLayout::TMenuAspect To, int BackWidth,
                      int BackHeight, int SafeDistance) {
    Menu.i_BackY = MenuLayout::ShiftBackY(Menu.i_BackY, From, To, BackHeight, SafeDistance);
    Menu.i_BackX = MenuLayout::ClampBackX(Menu.i_BackX, BackWidth, SafeDistance);
}
