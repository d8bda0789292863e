// A tile whose background is a shared skin bitmap chosen by its selection and the mouse over it:
// the clip list editor's rows and the menu designer's clip strip share it.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Messages.h"

class TClipInfo;

// The four skins, as the globals that hold them (loaded by the main window, possibly later).
struct TTileSkins {
    TBitmap* const* Plain;
    TBitmap* const* Hovered;
    TBitmap* const* Selected;
    TBitmap* const* SelectedHovered;
};

class TSkinnedTile : public TImage {
    VCL_CLASS(TSkinnedTile)
    ~TSkinnedTile() override;

    TWndMethod OldWindowProc;
    bool b_Selected = false;
    bool b_Hover = false;   // the state last drawn
    TClipInfo* Clip = nullptr;  // not owned

    // Mouse enter and leave redraw the background; every message then goes on as before.
    void TileWndProc(TMessage& Message);
    // Stores Hover and draws the skin of (b_Selected, Hover) at 0, 0; nothing when it is missing.
    void DrawBack(bool Hover);
    void SetSelected(bool Selected);

protected:
    // Installs the tile's window procedure; the tile draws its first background itself.
    TSkinnedTile(TComponent* AOwner, TClipInfo* AClip, const TTileSkins& Skins);

private:
    const TTileSkins m_skins;
};
