/*
 * Skins list boxes. A template gives the plain, directory and file list boxes the look's border
 * colour and external scroll bars, and TsuiListBox also draws its own items. Each message goes
 * first to the base control; SUIDrawBorderAfterPaint then paints the border over the result, and
 * the scroll host then brings the external bars up to date. TsuiListBox handles CN_DRAWITEM
 * itself: it sets the canvas colours for the item's state and calls DrawItem, which either defers
 * to OnDrawItem or draws the text with the chosen alignment. MeasureItem sizes variable-height
 * items with the same text flags.
 */
#include "skin/controls/SUIListBox.h"

#include <algorithm>

#include "skin/controls/SUIControlLook.h"

template <class Base>
void TsuiListSkin<Base>::SetUIStyle(TsuiUIStyle Value) {
    m_style.StoreUIStyle(Value);
    // Of the look's colours, a list box uses only BorderColor.
    m_borderColor = SUIControlColors(m_style.Values()).BorderColor;
    m_bars.SetBarsUIStyle(m_style.Values().Effective());
    this->Invalidate();
}

template <class Base>
void TsuiListSkin<Base>::Dispatch(TMessage& Message) {
    // The base paints first, so the border drawn next lies on top of the painted items rather than
    // under them.
    Base::Dispatch(Message);
    // The focused item wears the focus rectangle.
    SUIDrawBorderAfterPaint(this, Message, m_borderColor, true, sffNone);
    m_bars.AfterMessage(Message);
}

template class TsuiListSkin<TCustomListBox>;
template class TsuiListSkin<TDirectoryListBox>;
template class TsuiListSkin<TFileListBox>;

// ---- TsuiListBox --------------------------------------------------------------------------------

TsuiListBox::TsuiListBox(TComponent* AOwner)
    : TsuiListSkin<TCustomListBox>(AOwner),
      m_selectedTextColor(clHighlightText),
      m_selectedColor(clHighlight),
      m_disabledTextColor(clGrayText) {
    // A new list box draws its own items, whatever the published default says.
    SetStyle(lbOwnerDrawFixed);
    // Takes the owning form's look once the item style is in place.
    SetUIStyle(GetSUIFormStyle(AOwner));
}

void TsuiListBox::SetShowFocusRect(bool Value) {
    // Only a focused list box shows the focus rectangle, so an unfocused one needs no repaint.
    if (Value == m_showFocusRect) return;
    m_showFocusRect = Value;
    if (Focused()) Invalidate();
}

void TsuiListBox::SetAlignment(TAlignment Value) {
    if (Value == m_alignment) return;
    m_alignment = Value;
    Invalidate();
}

void TsuiListBox::SetSelectedColor(TColor Value) {
    if (Value == m_selectedColor) return;
    m_selectedColor = Value;
    Invalidate();
}

void TsuiListBox::SetSelectedTextColor(TColor Value) {
    if (Value == m_selectedTextColor) return;
    m_selectedTextColor = Value;
    Invalidate();
}

void TsuiListBox::SetDisabledTextColor(TColor Value) {
    if (Value == m_disabledTextColor) return;
    m_disabledTextColor = Value;
    Invalidate();
}

void TsuiListBox::Dispatch(TMessage& Message) {
    // Item drawing ends here: the message never reaches the skin's Dispatch, so neither the border
    // drawing nor the scroll host sees it.
    if (Message.Msg == CN_DRAWITEM) {
        CNDrawItem(Message);
        return;
    }
    TsuiListSkin<TCustomListBox>::Dispatch(Message);
}

void TsuiListBox::CNDrawItem(TMessage& Message) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    TOwnerDrawState state = OwnerDrawStateFromODS(dis->itemState);
    TCanvas* c = GetCanvas();
    // When the item's DC belongs to another canvas, the control's canvas is attached to it for the
    // drawing below and its target is reset to none afterwards.
    TCanvas* onto = CanvasFromHDC(dis->hDC);
    bool attached = onto != c;
    if (attached) AttachCanvas(c, onto);
    // Defaults go first, and the state colours override them; the disabled text colour is set
    // last, so it wins over the selected text colour.
    c->SetFont(GetFont());
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    TRect r{dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom};
    // itemID is unsigned, so its no-item value turns negative once it is read as an int.
    auto index = static_cast<int>(dis->itemID);
    if (index >= 0) {
        if (state.Contains(odSelected)) {
            c->GetBrush()->SetColor(m_selectedColor);
            c->GetFont()->SetColor(m_selectedTextColor);
        }
        if (state.Contains(odGrayed) || state.Contains(odDisabled) || !GetEnabled())
            c->GetFont()->SetColor(m_disabledTextColor);
        DrawItem(index, r, state);
    } else {
        // An empty list with the focus: only the focus rectangle.
        c->FillRect(r);
        if (state.Contains(odFocused)) c->DrawFocusRect(r);
    }
    if (attached) c->SetTarget(nullptr);
    // A result of 1 reports that the item has been drawn.
    Message.Result = 1;
}

void TsuiListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    // An assigned OnDrawItem takes over through the base; without one, the skin draws the text
    // and, if asked, the focus rectangle.
    if (OnDrawItem) {
        TsuiListSkin<TCustomListBox>::DrawItem(Index, Rect, State);
        return;
    }
    DefaultDrawItem(Index, Rect, State);
    if (m_showFocusRect && State.Contains(odFocused)) GetCanvas()->DrawFocusRect(Rect);
}

// taLeftJustify, and any value not listed, gives DT_LEFT.
UINT TsuiListBox::AlignmentFlag() const {
    switch (m_alignment) {
        case taRightJustify: return DT_RIGHT;
        case taCenter: return DT_CENTER;
        default: return DT_LEFT;
    }
}

void TsuiListBox::DefaultDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    (void)State;
    TCanvas* c = GetCanvas();
    // The fill uses the brush that CNDrawItem chose, which is the selected colour or the control's
    // Color.
    c->FillRect(Rect);
    // An index at or past Count gets only the background.
    if (Index >= Count()) return;
    // The 2-pixel inset stays on the left for left-to-right reading, whatever the alignment.
    TRect text = Rect;
    text.Left += 2;
    // A clear brush keeps the text from painting its own background over the fill.
    c->GetBrush()->SetStyle(bsClear);
    c->DrawText(GetItems()->Strings(Index), text, AlignmentFlag() | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    c->GetBrush()->SetStyle(bsSolid);
}

void TsuiListBox::MeasureItem(int Index, int& Height) {
    // The skin measures only when there is no OnMeasureItem handler and the index names a real
    // item; every other case goes to the base.
    if (!OnMeasureItem && Index >= 0 && Index < Count()) {
        Height = MeasureString(GetItems()->Strings(Index), GetClientWidth());
        return;
    }
    TsuiListSkin<TCustomListBox>::MeasureItem(Index, Height);
}

int TsuiListBox::MeasureString(const String& Text, int Width) {
    TCanvas measure;
    measure.SetFont(GetFont());
    // With no positive width, the result stays the text's width rather than its height.
    int result = measure.TextWidth(Text);
    if (Width > 0) {
        // Width minus 2 matches DefaultDrawItem's 2-pixel inset. DT_CALCRECT measures without
        // drawing and moves r's Bottom to the height of the line; for a 16-pixel line, Bottom
        // becomes 16.
        TRect r{0, 0, Width - 2, 1};
        measure.DrawText(Text, r, DT_CALCRECT | AlignmentFlag() | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        result = r.Bottom;
    }
    // A list item is never taller than 255 pixels.
    return std::min(result, 255);
}

TsuiDirectoryListBox::TsuiDirectoryListBox(TComponent* AOwner) : TsuiListSkin<TDirectoryListBox>(AOwner) {
    // Directory and file list boxes keep the base's item drawing and take only the look's border
    // and bars.
    SetUIStyle(GetSUIFormStyle(AOwner));
}

TsuiFileListBox::TsuiFileListBox(TComponent* AOwner) : TsuiListSkin<TFileListBox>(AOwner) {
    // Takes the owning form's look.
    SetUIStyle(GetSUIFormStyle(AOwner));
}
