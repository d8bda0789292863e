/*
 * Builds and draws the two views of a clip in the clip editor's list. TSetupImage is a 409 x 77
 * skinned row: it is filled with the key colour, holds a thumbnail at 10,7, and has four text
 * lines drawn at fixed tops. TSrtImage is the subtitle icon, swapped between two bitmaps. Each
 * view's destructor clears its clip's pointer to it.
 */
#include "model/ClipRow.h"

#include "model/CustomClass.h"
#include "core/Pubfunction.h"
#include "model/MenuObjects.h"

namespace {

constexpr TColor SkinKeyColour = static_cast<TColor>(0x797571);
constexpr int LineTops[4] = {12, 26, 38, 50};

}  // namespace

TSetupImage::TSetupImage(TComponent* AOwner, TClipInfo* AClip)
    : TSkinnedTile(AOwner, AClip,
                   {&SetupClipUnSelectBmp, &SetupClipUnSelectBmpOn, &SetupClipSelectBmp, &SetupClipSelectBmpOn}) {
    SetBounds(GetLeft(), GetTop(), 409, 77);
    TCanvas* c = GetCanvas();
    SetTransparent(true);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(SkinKeyColour);
    c->GetPen()->SetColor(SkinKeyColour);
    // The whole row is first filled with the key colour, which the skin and text brushes reuse.
    c->FillRect(Rect(0, 0, 409, 77));
    c->GetFont()->SetName("Tahoma");
    c->GetFont()->SetSize(8);
    c->GetFont()->SetColor(clBlack);
    DrawBack(false);
}

TSetupImage::~TSetupImage() {
    // A parent may free the row before its clip: the clip must not free it again.
    if (Clip != nullptr && Clip->ListRow == this) Clip->ListRow = nullptr;
}

void TSetupImage::DrawThumbnail(TBitmap* Bitmap) {
    if (Bitmap != nullptr) GetCanvas()->Draw(10, 7, Bitmap);
}

void TSetupImage::SetLine(int Index, const String& Text) {
    // Index is not checked here; it comes only from SetLine1..SetLine4, which pass 0..3.
    m_lines[static_cast<size_t>(Index)] = Text;
    TCanvas* c = GetCanvas();
    // The solid key-colour brush fills the line's rectangle behind the text, so a shorter new text
    // leaves none of the old one.
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(SkinKeyColour);
    int y = LineTops[Index];
    c->TextRect(Rect(112, y, 392, y + 14), 112, y, Text);
}

String TSetupImage::GetLine(int Index) const {
    if (Index < 0 || Index > 3) return "";
    return m_lines[static_cast<size_t>(Index)];
}

TSrtImage::TSrtImage(TComponent* AOwner, TClipInfo* AClip) : TImage(AOwner), Clip(AClip) {
    SetBounds(GetLeft(), GetTop(), 25, 73);
}

TSrtImage::~TSrtImage() {
    // The check keeps the clip's pointer intact if it has already moved to another icon.
    if (Clip != nullptr && Clip->SrtIcon == this) Clip->SrtIcon = nullptr;
}

void TSrtImage::SetEnabled() { GetPicture()->SetBitmap(SrtEnabledBmp); }

void TSrtImage::SetDisabled() { GetPicture()->SetBitmap(SrtDisabledBmp); }
