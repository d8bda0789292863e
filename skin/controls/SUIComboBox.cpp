/*
 * Adds a skin to four combo-box bases through one template. The skin derives colours from the
 * chosen look, draws the control's border frame and drop-down button, and draws the arrow over the
 * native painting once each paint or erase message has been handled. A bitmap is loaded for the
 * button when the look has one. There are also free helpers for the arrow position and shape.
 */
#include "skin/controls/SUIComboBox.h"

#include "platform/db/DBCtrls.h"
#include "skin/controls/SUIControlLook.h"
#include "skin/core/Suipublic.h"

// Gives the arrow's top-left point: with R = {100, 0, 117, 21} this is x = 8 + 100 - 3 = 105 and y
// = 10, which centres the 7-pixel-wide arrow.
TPoint SUIComboArrowOrigin(const TRect& R) { return TPoint{(R.Right - R.Left) / 2 + R.Left - 3, (R.Bottom - R.Top) / 2}; }

// Draws a downward triangle 7 pixels wide and 4 rows tall. When disabled, a white copy shifted one
// pixel down and right lies under a grey one, giving an etched look.
void SUIDrawComboArrow(TCanvas* Canvas, int X, int Y, bool Enabled, TColor ArrowColor) {
    if (!Enabled) {
        Canvas->GetBrush()->SetColor(clWhite);
        Canvas->GetPen()->SetColor(clWhite);
        Canvas->Polygon({TPoint{X + 1, Y + 1}, TPoint{X + 7, Y + 1}, TPoint{X + 4, Y + 4}});
        Canvas->GetBrush()->SetColor(0x808080);
        Canvas->GetPen()->SetColor(0x808080);
    } else {
        Canvas->GetBrush()->SetColor(ArrowColor);
        Canvas->GetPen()->SetColor(ArrowColor);
    }
    Canvas->Polygon({TPoint{X, Y}, TPoint{X + 6, Y}, TPoint{X + 3, Y + 3}});
}

template <class Base>
TsuiComboSkin<Base>::~TsuiComboSkin() {
    // The skin owns the button bitmap and frees it together with itself.
    delete m_buttonPicture;
}

template <class Base>
void TsuiComboSkin<Base>::SetUIStyle(TsuiUIStyle Value) {
    // Colours and the picture are taken again on every change of look, so painting only reads
    // fields and does not depend on the look.
    m_style.StoreUIStyle(Value);
    TsuiControlColors colors = SUIControlColors(m_style.Values());
    m_arrowColor = colors.ArrowColor;
    m_borderColor = colors.BorderColor;
    m_buttonColor = colors.ButtonColor;
    LoadButtonPicture();
    this->Invalidate();
}

// Loaded once per look, so painting never goes to the resources; a look without its picture
// draws the plain face.
template <class Base>
void TsuiComboSkin<Base>::LoadButtonPicture() {
    delete m_buttonPicture;
    m_buttonPicture = nullptr;
    TsuiUIStyle look = GetUIStyle();
    // Only these two looks have a button bitmap; for any other look the pointer stays null and the
    // plain face is drawn.
    if (look != MacOS && look != WinXP) return;
    auto* picture = new TBitmap();
    try {
        picture->LoadFromResourceName(0, look == MacOS ? "MACOS_COMBOBOX_BUTTON" : "WINXP_COMBOBOX_BUTTON");
    } catch (const std::exception&) {
        delete picture;
        return;
    }
    m_buttonPicture = picture;
}

template <class Base>
bool TsuiComboSkin<Base>::GetSystemComboBoxInfo(COMBOBOXINFO& Info) {
    // The info comes from the control's own item and button rectangles rather than from the
    // system, and the button state is always 0, so the call always succeeds.
    Info.rcItem = this->ItemRect();
    Info.rcButton = this->ButtonRect();
    Info.stateButton = 0;
    Info.hwndCombo = this->GetHandle();
    Info.hwndItem = this->EditControl() != nullptr ? this->EditControl()->GetHandle() : nullptr;
    TWinControl* list = this->DropDownWindow();
    Info.hwndList = list != nullptr ? list->GetHandle() : nullptr;
    return true;
}

template <class Base>
void TsuiComboSkin<Base>::Dispatch(TMessage& Message) {
    Base::Dispatch(Message);
    // The skin is drawn after the base has painted, so it lies on top. This only happens when
    // WParam carries a canvas to draw on.
    if ((Message.Msg == WM_PAINT || Message.Msg == WM_ERASEBKGND) && Message.WParam != 0)
        DrawButton(reinterpret_cast<TCanvas*>(Message.WParam));
}

template <class Base>
void TsuiComboSkin<Base>::DrawButton(TCanvas* Canvas) {
    COMBOBOXINFO info;
    // Nothing is drawn when the combo info cannot be read or the skin is turned off.
    if (!SUIGetComboBoxInfo(this->GetHandle(), &info) || !DrawsSkin()) return;
    // Brush and pen changes are undone by RestoreDC at the end, so they do not leak into later
    // painting on this canvas.
    int saved = Canvas->SaveDC();
    TRect client = this->GetClientRect();
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(m_borderColor);
    Canvas->FrameRect(client);
    // A second ring one pixel in, drawn in the control's own colour, covers whatever edge the base
    // painted.
    InflateRect(client, -1, -1);
    Canvas->GetBrush()->SetColor(this->GetColor());
    Canvas->FrameRect(client);
    if (SUIHoldsFocus(this)) SUIDrawFocusFrame(Canvas, client, this->GetColor());
    // There is no desktop surface to draw on: the dropped list's own window wears the frame.
    if (this->GetDroppedDown() && this->DropDownWindow() != nullptr) this->DropDownWindow()->SetColor(m_borderColor);
    const TRect& r = info.rcButton;
    bool picture = m_buttonPicture != nullptr && !m_buttonPicture->GetEmpty();
    if (picture) {
        Canvas->StretchDraw(r, m_buttonPicture);
    } else {
        Canvas->GetBrush()->SetColor(m_buttonColor);
        Canvas->FillRect(r);
        Canvas->GetPen()->SetColor(m_borderColor);
        // The divider runs from one pixel above the button to one pixel below it, on the button's
        // left edge.
        Canvas->MoveTo(r.Left, r.Top - 1);
        Canvas->LineTo(r.Left, r.Bottom + 1);
    }
    // WinXP's picture carries its own arrow.
    if (!(picture && GetUIStyle() == WinXP)) {
        TPoint at = SUIComboArrowOrigin(r);
        DrawArrow(Canvas, at.x, at.y);
    }
    Canvas->RestoreDC(saved);
}

template <class Base>
void TsuiComboSkin<Base>::DrawArrow(TCanvas* Canvas, int X, int Y) {
    SUIDrawComboArrow(Canvas, X, Y, this->GetEnabled(), m_arrowColor);
}

// The template's member bodies exist only in this file, so each base that is used must be
// instantiated here or the program will not link.
template class TsuiComboSkin<TCustomComboBox>;
template class TsuiComboSkin<TDriveComboBox>;
template class TsuiComboSkin<TFilterComboBox>;
template class TsuiComboSkin<TDBComboBox>;

TsuiCustomComboBox::TsuiCustomComboBox(TComponent* AOwner) : TsuiComboSkin<TCustomComboBox>(AOwner) {
    // Each control adopts the look of the form that owns it when it is created.
    SetUIStyle(GetSUIFormStyle(AOwner));
}

TsuiDriveComboBox::TsuiDriveComboBox(TComponent* AOwner) : TsuiComboSkin<TDriveComboBox>(AOwner) {
    // The drive and filter boxes get a row height of 15, the same height the colour box sets.
    SetItemHeight(15);
    SetUIStyle(GetSUIFormStyle(AOwner));
}

TsuiFilterComboBox::TsuiFilterComboBox(TComponent* AOwner) : TsuiComboSkin<TFilterComboBox>(AOwner) {
    SetItemHeight(15);
    SetUIStyle(GetSUIFormStyle(AOwner));
}
