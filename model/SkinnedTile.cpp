/*
 * Implements the skinned tile: the constructor installs a window procedure that redraws on mouse
 * enter and leave, and selection changes redraw with the stored hover state.
 */
#include "model/SkinnedTile.h"

#include "model/MenuObjects.h"

TSkinnedTile::TSkinnedTile(TComponent* AOwner, TClipInfo* AClip, const TTileSkins& Skins)
    : TImage(AOwner), Clip(AClip), m_skins(Skins) {
    OldWindowProc = WindowProc;
    WindowProc = [this](TMessage& m) { TileWndProc(m); };
}

TSkinnedTile::~TSkinnedTile() { WindowProc = OldWindowProc; }

void TSkinnedTile::TileWndProc(TMessage& Message) {
    if (Message.Msg == CM_MOUSEENTER) DrawBack(true);
    else if (Message.Msg == CM_MOUSELEAVE) DrawBack(false);
    if (OldWindowProc) OldWindowProc(Message);
}

void TSkinnedTile::DrawBack(bool Hover) {
    b_Hover = Hover;
    // The skins are read through the globals' addresses, so a skin loaded after construction
    // appears at the next draw.
    TBitmap* const* skin = b_Selected ? (Hover ? m_skins.SelectedHovered : m_skins.Selected)
                                      : (Hover ? m_skins.Hovered : m_skins.Plain);
    DrawSkinBitmap(GetCanvas(), 0, 0, *skin);
}

void TSkinnedTile::SetSelected(bool Selected) {
    b_Selected = Selected;
    DrawBack(b_Hover);
}
