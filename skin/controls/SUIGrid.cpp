/*
 * Skins the draw grid and the string grid through one template that wraps either base class. The
 * constructor swaps the native border for a one-pixel painted one, and SetUIStyle copies the
 * look's grid colours into the grid and restyles its external bars; Paint and DrawCell then draw
 * from those stored colours. Dispatch swallows background erases and passes every other message to
 * the scroll host after the grid has handled it, so the external bars follow the grid. The
 * template's constructor reads no look, so each concrete class calls SetUIStyle in its own
 * constructor.
 */
#include "skin/controls/SUIGrid.h"

#include "skin/controls/SUIControlLook.h"
#include <type_traits>

#include "skin/core/Suipublic.h"

// Focused outranks selected, and selected outranks plain: a cell that is both gdSelected and
// gdFocused gets FocusedColor, which is clLime in a string grid.
TColor SUIGridCellColor(TGridDrawState State, TColor SelectedColor, TColor FocusedColor, TColor Color) {
    TColor c = Color;
    if (State.Contains(gdSelected)) c = SelectedColor;
    if (State.Contains(gdFocused)) c = FocusedColor;
    return c;
}

template <class Base>
TsuiGridSkin<Base>::TsuiGridSkin(TComponent* AOwner) : Base(AOwner) {
    this->ControlStyle().Include(csOpaque);
    this->SetBorderStyle(bsNone);
    // The one pixel of border width leaves room for the border that Paint draws over it.
    this->SetBorderWidth(1);
    // The grid's own bars exist exactly where an external bar mirrors them.
    m_bars.OnInnerScrollBars = [this](bool V, bool H) {
        // Example: only a vertical external bar (V true, H false) gives ssVertical, so the grid's
        // own horizontal bar stays and its own vertical bar goes; no external bar gives ssNone.
        this->SetScrollBars(V && H ? ssBoth : V ? ssVertical : H ? ssHorizontal : ssNone);
    };
}

template <class Base>
void TsuiGridSkin<Base>::SetUIStyle(TsuiUIStyle Value) {
    m_style.StoreUIStyle(Value);
    TsuiControlColors colors = SUIControlColors(m_style.Values());
    m_borderColor = colors.BorderColor;
    this->SetFixedColor(colors.FixedColor);
    this->SetColor(colors.Color);
    m_fixedFontColor = colors.FixedFontColor;
    this->GetFont()->SetColor(colors.FontColor);  // a white key-22 colour comes back black
    // The external bars take the same look through its effective built-in style.
    m_bars.SetBarsUIStyle(m_style.Values().Effective());
    this->Invalidate();
}

template <class Base>
void TsuiGridSkin<Base>::Dispatch(TMessage& Message) {
    // The whole window is painted by Paint; there is no separate background.
    if (Message.Msg == WM_ERASEBKGND) {
        // Reporting the erase as done stops the window from being cleared before Paint, which
        // would flash the background.
        Message.Result = 1;
        return;
    }
    Base::Dispatch(Message);
    // The bars are read only after the grid has handled the message, so they see its new scroll
    // state.
    m_bars.AfterMessage(Message);
}

template <class Base>
void TsuiGridSkin<Base>::Paint() {
    Base::Paint();
    // The last argument is true only for a draw grid, which is the one case that asks for the
    // inner ring in the grid's Color.
    DrawControlBorder(this, this->GetCanvas(), m_borderColor, this->GetColor(), !IsStringGrid());
    // Without a cell to wear the focus rectangle, the grid's edge wears it.
    const bool noCell = this->GetRowCount() <= this->GetFixedRows() || this->GetColCount() <= this->GetFixedCols();
    if (noCell && this->Focused())
        SUIDrawFocusFrame(this->GetCanvas(), Rect(1, 1, this->GetWidth() - 1, this->GetHeight() - 1), this->GetColor());
}

template <class Base>
void TsuiGridSkin<Base>::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    // With default drawing off, the skin colours nothing and the base grid draws the cell.
    if (!this->GetDefaultDrawing()) {
        Base::DrawCell(ACol, ARow, ARect, AState);
        return;
    }
    TCanvas* c = this->GetCanvas();
    // A non-fixed cell gets its background fill before the base draws its content over it.
    if (!AState.Contains(gdFixed)) {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(SUIGridCellColor(AState, m_selectedColor, m_focusedColor, this->GetColor()));
        c->FillRect(ARect);
    } else if constexpr (std::is_base_of_v<TStringGrid, Base>) {
        c->GetFont()->SetColor(m_fixedFontColor);
        c->GetBrush()->SetStyle(bsClear);
        // The text starts 2 pixels in from the cell's top-left corner, drawn with a clear brush so
        // the fixed background shows through around it.
        c->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, this->Cells(ACol, ARow));
        c->GetBrush()->SetStyle(bsSolid);
    }
    // In every default-drawing case the base drawing runs after the skin's own.
    Base::DrawCell(ACol, ARow, ARect, AState);
}

// The template's members are defined only here, so these two bases are the only ones it can be
// used with.
template class TsuiGridSkin<TCustomDrawGrid>;
template class TsuiGridSkin<TStringGrid>;

TsuiCustomDrawGrid::TsuiCustomDrawGrid(TComponent* AOwner) : TsuiGridSkin<TCustomDrawGrid>(AOwner) {
    // Takes the owning form's look first; the focused and selected colours set next are not
    // touched by SetUIStyle.
    SetUIStyle(GetSUIFormStyle(AOwner));
    SetFocusedColor(clGreen);
    SetSelectedColor(clYellow);
    SetParentCtl3D(false);
    SetCtl3D(false);
}

TsuiStringGrid::TsuiStringGrid(TComponent* AOwner) : TsuiGridSkin<TStringGrid>(AOwner) {
    SetUIStyle(GetSUIFormStyle(AOwner));
    SetFocusedColor(clLime);
    SetSelectedColor(clYellow);
    SetParentCtl3D(false);
    SetCtl3D(false);
}
