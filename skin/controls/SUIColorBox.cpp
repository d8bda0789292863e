/*
 * Implements an owner-drawn combo box of named colours, where each item's colour is stored in its
 * object slot. PopulateList builds the list from the platform's colour names, trims it according
 * to the style set and can put a "Custom..." entry first. If no window handle exists yet, filling
 * waits until CreateWnd. Choosing the custom entry with the mouse or Enter opens the colour
 * dialog. DrawItem paints a framed swatch and then the name.
 */
#include "skin/controls/SUIColorBox.h"

#include <algorithm>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"

namespace {

TColor ItemColor(TStrings* Items, int Index) {
    // This reverses ColorObject: the pointer value in the item's object slot is narrowed back to a
    // TColor.
    return static_cast<TColor>(reinterpret_cast<std::uintptr_t>(Items->Objects(Index)));
}

TObject* ColorObject(TColor Color) {
    // Widening through a 32-bit unsigned value means the pointer holds only the colour's bit
    // pattern, including the high byte that flag values such as ColorBoxNothingChosen use.
    return reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(Color)));
}

}  // namespace

String SUIPrettyColorName(const String& Name) {
    // For example, "clRed" loses its prefix and becomes "Red", and a name without "cl" is kept
    // whole.
    String base = Name.size() >= 2 && Name.compare(0, 2, "cl") == 0 ? Name.substr(2) : Name;
    String out;
    for (char ch : base) {
        if (ch >= 'A' && ch <= 'Z' && !out.empty()) out += ' ';
        out += ch;
    }
    return out;
}

TColor SUISwatchFrameColor(TColor Swatch, bool Selected) {
    COLORREF rgb = ColorToRGB(Swatch);
    // The test is per byte, not on brightness: with rgb 0x0000C1 the low byte is 193, so the frame
    // is black even though the colour is a dark red.
    bool light = (rgb & 0xFF) >= 193 || ((rgb >> 8) & 0xFF) >= 193 || ((rgb >> 16) & 0xFF) >= 193;
    if (light) return clBlack;
    return Selected ? clWhite : Swatch;
}

TsuiCustomColorBox::TsuiCustomColorBox(TComponent* AOwner) : TsuiCustomComboBox(AOwner) {
    TsuiCustomComboBox::SetStyle(csOwnerDrawFixed);
    SetItemHeight(15);
    PopulateList();
}

void TsuiCustomColorBox::CreateWnd() {
    TsuiCustomComboBox::CreateWnd();
    // A PopulateList call that came before the handle existed is carried out here, once the list
    // window can take items.
    if (m_needsPopulate) PopulateList();
}

void TsuiCustomColorBox::ColorCallBack(const String& Name) {
    TColor colour = 0;
    // A name the platform cannot resolve to a colour is skipped without being added.
    if (!IdentToColor(Name, colour)) return;
    String shown = m_styles.Contains(cbPrettyNames) ? SUIPrettyColorName(Name) : Name;
    GetItems()->AddObject(shown, ColorObject(colour));
}

void TsuiCustomColorBox::PopulateList() {
    // Items cannot be filled without a handle, so the request is recorded for CreateWnd.
    if (!HandleAllocated()) {
        m_needsPopulate = true;
        return;
    }
    TStrings* items = GetItems();
    items->BeginUpdate();
    TColor custom = 0;
    // The custom colour is read before Clear so that repopulating keeps the colour the user last
    // picked.
    if (m_styles.Contains(cbCustomColor) && items->Count() > 0) custom = ItemColor(items, 0);
    // The selection comes from m_selected, not from the item index, so it survives Clear and also
    // works when the list was never filled.
    TColor selection = m_selected;
    items->Clear();
    GetColorValues([this](const String& Name) { ColorCallBack(Name); });
    auto deleteColour = [items](TColor c) {
        for (int i = items->Count() - 1; i >= 0; --i)
            if (ItemColor(items, i) == c) items->Delete(i);
    };
    auto deleteRange = [items](int From, int To) {
        for (int i = std::min(To, items->Count() - 1); i >= From; --i) items->Delete(i);
    };
    if (!m_styles.Contains(cbIncludeNone)) deleteColour(clNone);
    if (!m_styles.Contains(cbIncludeDefault)) deleteColour(clDefault);
    // Ranges are removed from the highest indices down, so the index bounds of the lower groups
    // (0–15, 16–19) are still valid when their turn comes.
    if (!m_styles.Contains(cbSystemColors)) deleteRange(20, items->Count() - 1);
    if (!m_styles.Contains(cbExtendedColors)) deleteRange(16, 19);
    if (!m_styles.Contains(cbStandardColors)) deleteRange(0, 15);
    // The custom item is always inserted at index 0, and every custom-colour check in this file
    // relies on that position.
    if (m_styles.Contains(cbCustomColor)) items->InsertObject(0, "Custom...", ColorObject(custom));
    if (OnGetColors) OnGetColors(this, items);
    // Restoring the selection after OnGetColors lets any renamed or added items still match the
    // stored colour.
    SetSelected(selection);
    items->EndUpdate();
    m_needsPopulate = false;
}

TColor TsuiCustomColorBox::GetColor(int Index) const { return ItemColor(GetItems(), Index); }
String TsuiCustomColorBox::GetColorName(int Index) const { return GetItems()->Strings(Index); }

TColor TsuiCustomColorBox::GetSelected() const {
    // Before a handle exists there is no item index, so the stored value is returned.
    if (!HandleAllocated()) return m_selected;
    int i = GetItemIndex();
    return i >= 0 ? GetColor(i) : ColorBoxNothingChosen;
}

void TsuiCustomColorBox::SetSelected(TColor Value) {
    if (HandleAllocated()) {
        int found = -1;
        // The first item with an equal colour wins.
        for (int i = 0; i < GetItems()->Count() && found < 0; ++i)
            if (GetColor(i) == Value) found = i;
        if (found < 0 && m_styles.Contains(cbCustomColor) && Value != ColorBoxNothingChosen &&
            GetItems()->Count() > 0) {
            // An unlisted colour is written into the custom item, which becomes the selection.
            // Without the custom style, the index is -1, so nothing is chosen.
            GetItems()->SetObjects(0, ColorObject(Value));
            found = 0;
        }
        SetItemIndex(found);
    }
    // The value is stored in every case, so it can be restored when the list is next populated.
    m_selected = Value;
}

void TsuiCustomColorBox::SetStyle(TColorBoxStyles Value) {
    if (Value == m_styles) return;
    m_styles = Value;
    // The box is disabled when none of the colour groups or the custom item is requested, because
    // None, Default and PrettyNames alone list nothing.
    SetEnabled(Value.Contains(cbStandardColors) || Value.Contains(cbExtendedColors) ||
               Value.Contains(cbSystemColors) || Value.Contains(cbCustomColor));
    PopulateList();
    // If the old selection is no longer listed, the first item is selected so the box never stays
    // blank.
    if (GetItems()->Count() > 0 && GetItemIndex() < 0) SetItemIndex(0);
}

void TsuiCustomColorBox::SetDefaultColorColor(TColor Value) {
    if (Value == m_defaultColorColor) return;
    m_defaultColorColor = Value;
    Invalidate();
}

void TsuiCustomColorBox::SetNoneColorColor(TColor Value) {
    if (Value == m_noneColorColor) return;
    m_noneColorColor = Value;
    Invalidate();
}

void TsuiCustomColorBox::KeyDown(Word& Key, TShiftState Shift) {
    // A selection made with the keyboard must not open the dialog, so the flag set by a dropdown
    // close is cleared here.
    m_listSelected = false;
    TsuiCustomComboBox::KeyDown(Key, Shift);
}

void TsuiCustomColorBox::KeyPress(char& Key) {
    TsuiCustomComboBox::KeyPress(Key);
    // Pressing Enter on the custom item opens the dialog; setting Key to 0 then consumes the
    // keystroke.
    if (m_styles.Contains(cbCustomColor) && Key == '\r' && GetItemIndex() == 0) {
        PickCustomColor();
        Key = 0;
    }
}

void TsuiCustomColorBox::CloseUp() {
    TsuiCustomComboBox::CloseUp();
    // This marks the next Select as coming from the dropped list.
    m_listSelected = true;
}

void TsuiCustomColorBox::Select() {
    if (m_listSelected) {
        m_listSelected = false;
        // If the dialog is cancelled on the custom item, the base Select is not run and the
        // selection change is not passed on.
        if (m_styles.Contains(cbCustomColor) && GetItemIndex() == 0 && !PickCustomColor()) return;
    }
    TsuiCustomComboBox::Select();
}

bool TsuiCustomColorBox::PickCustomColor() {
    TColorDialog dialog(nullptr);
    TColor custom = GetColor(0);
    dialog.SetColor(static_cast<TColor>(ColorToRGB(custom)));
    // The dialog's first custom-colour slot, ColorA, is seeded with the current custom colour as
    // eight hex digits.
    dialog.GetCustomColors()->SetText(Format("ColorA=%.8x", {static_cast<int>(ColorToRGB(custom))}));
    bool accepted = dialog.Execute();
    if (accepted) {
        // Only the custom item's colour changes; m_selected is left as it was.
        GetItems()->SetObjects(0, ColorObject(dialog.GetColor()));
        Invalidate();
    }
    return accepted;
}

void TsuiCustomColorBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* c = GetCanvas();
    // The background is filled with the brush as the combo set it for this item's state, and that
    // colour is kept for the text.
    c->FillRect(Rect);
    TColor background = c->GetBrush()->GetColor();
    if (Index < 0 || Index >= GetItems()->Count()) return;
    // The swatch is a square as wide as the row is high, then shrunk by one pixel on every side.
    TRect swatch{Rect.Left, Rect.Top, Rect.Left + Rect.Height(), Rect.Bottom};
    InflateRect(swatch, -1, -1);
    TColor colour = GetColor(Index);
    // Default and None are flag colours, not real ones, so they are painted in the configurable
    // colours instead.
    if (colour == clDefault) colour = m_defaultColorColor;
    else if (colour == clNone) colour = m_noneColorColor;
    c->GetBrush()->SetColor(colour);
    c->FillRect(swatch);
    c->GetBrush()->SetColor(SUISwatchFrameColor(colour, State.Contains(odSelected)));
    c->FrameRect(swatch);
    c->GetBrush()->SetColor(background);
    String text = GetItems()->Strings(Index);
    // The text is centred vertically: for a row from 0 to 15 with text 13 high, y = (0 + 15 - 13)
    // / 2 = 1.
    int y = (Rect.Top + Rect.Bottom - c->TextHeight(text)) / 2;
    // A clear brush makes TextRect draw the text without repainting its background; the solid
    // style is restored afterwards.
    c->GetBrush()->SetStyle(bsClear);
    c->TextRect(Rect, swatch.Right + 5, y, text);
    c->GetBrush()->SetStyle(bsSolid);
}
