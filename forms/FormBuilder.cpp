/*
 * Turns a form's constant row table into owned controls. BuildControls first checks that every
 * place names a row. Then, row by row, it lays the row's place over it, makes the control, names
 * and parents it, and sets its cursor, text or artwork, bounds and visibility. Keep then stores
 * the control in the form's field. Parents are found by name, so each parent must come from an
 * earlier row, and table faults throw std::logic_error.
 */
#include "forms/FormBuilder.h"

#include <cstring>
#include <stdexcept>

#include "forms/ResPictures.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "skin/controls/SUIGroupBox.h"
#include "skin/core/SUIButton.h"

namespace {

TWinControl* ParentOf(TForm* Form, const TControlRow& Row) {
    // A null or empty Parent, kOnForm included, means the form itself.
    if (Row.Parent == nullptr || *Row.Parent == 0) return Form;
    // Looks up the name among the form's components, so only controls already built and named are
    // found. A parent that is not a window control also fails.
    auto* parent = dynamic_cast<TWinControl*>(Form->FindComponent(Row.Parent));
    if (parent == nullptr)
        throw std::logic_error(String("form table: ") + Row.Name + "'s parent " + Row.Parent + " is no control of the form");
    return parent;
}

const TControlPlace* PlaceOf(std::span<const TControlPlace> Places, const char* Name) {
    for (const TControlPlace& place : Places)
        if (std::strcmp(place.Name, Name) == 0) return &place;
    return nullptr;
}

// The row as the place has it.
TControlRow Placed(TControlRow Row, const TControlPlace& Place) {
    // Each of the place's bounds overrides the row unless it is kAsRow: MoveTo("X", 10, 20)
    // changes Left and Top and keeps the row's width and height.
    for (auto [value, row] : {std::pair{Place.Left, &Row.Left}, std::pair{Place.Top, &Row.Top},
                              std::pair{Place.Width, &Row.Width}, std::pair{Place.Height, &Row.Height}})
        if (value != kAsRow) *row = value;
    if (Place.Parent != nullptr) Row.Parent = Place.Parent;
    if (Place.Text != nullptr) Row.Text = Place.Text;
    return Row;
}

void CheckPlacesNameRows(std::span<const TControlRow> Rows, std::span<const TControlPlace> Places) {
    for (const TControlPlace& place : Places) {
        bool found = false;
        for (const TControlRow& row : Rows) found = found || std::strcmp(row.Name, place.Name) == 0;
        if (!found) throw std::logic_error(String("form table: no row named ") + place.Name);
    }
}

void LoadButtonArt(TsuiImageButton* Button, const String& Art, TArtSource Source) {
    if (Source == TArtSource::kCompiled) {
        LoadCompiledButton(Button, Art);
    } else {
        LoadResButton(Button, Art);
    }
}

void LoadImageArt(TImage* Image, const String& Art, TArtSource Source) {
    if (Source == TArtSource::kCompiled) {
        LoadCompiledPicture(Image->GetPicture(), Art);
    } else {
        LoadResPicture(Image->GetPicture(), Art);
    }
}

// A row's text is a caption, except on the controls that show artwork instead, and a group
// box's caption is its own.
void ShowText(TControl* Control, const String& Text, TArtSource Art) {
    // A picture button or image with empty text loads no artwork.
    if (auto* button = dynamic_cast<TsuiImageButton*>(Control)) {
        if (!Text.empty()) LoadButtonArt(button, Text, Art);
    } else if (auto* image = dynamic_cast<TImage*>(Control)) {
        if (!Text.empty()) LoadImageArt(image, Text, Art);
    } else if (auto* group = dynamic_cast<TsuiGroupBox*>(Control)) {
        // A group box draws its caption in the gap of its frame, apart from its window text.
        if (!Text.empty()) group->SetCaption(Text);
    } else {
        Control->SetText(Text);
    }
}

// A label sizes itself to its caption; any other control takes the row's size, 0 included (a bar
// that starts empty).
void PlaceBounds(TControl* Control, const TControlRow& Row) {
    const bool sizesItself = dynamic_cast<TLabel*>(Control) != nullptr;
    // A label with 0 keeps the size it grew to from the caption ShowText just set. A label given a
    // size, and any other control, takes the row's size.
    const int width = sizesItself && Row.Width == 0 ? Control->GetWidth() : Row.Width;
    const int height = sizesItself && Row.Height == 0 ? Control->GetHeight() : Row.Height;
    Control->SetBounds(Row.Left, Row.Top, width, height);
}

}  // namespace

void BuildControls(TForm* Form, std::span<const TControlRow> Rows, TArtSource Art, TButtonCursor Cursor,
                   std::span<const TControlPlace> Places) {
    // Runs before any control is made, so a place that names no row throws with nothing built.
    CheckPlacesNameRows(Rows, Places);
    for (const TControlRow& tableRow : Rows) {
        const TControlPlace* place = PlaceOf(Places, tableRow.Name);
        const TControlRow row = place != nullptr ? Placed(tableRow, *place) : tableRow;
        TControl* control = row.Make(Form);
        // Named before the later rows are parented, because ParentOf finds parents by this name.
        control->SetName(row.Name);
        control->SetParent(ParentOf(Form, row));
        if (auto* label = dynamic_cast<TLabel*>(control)) label->SetTransparent(true);
        if (Cursor == TButtonCursor::kHand && dynamic_cast<TsuiImageButton*>(control) != nullptr)
            control->SetCursor(crHandPoint);
        // Text comes before bounds, so a self-sizing label is measured with its caption.
        ShowText(control, row.Text, Art);
        PlaceBounds(control, row);
        // Hidden only after placing, so the control keeps its bounds.
        if (place != nullptr && !place->Visible) control->SetVisible(false);
        // Keep is null for PlaceUnnamed rows; for other rows it stores the control in the form's
        // field.
        if (row.Keep != nullptr) row.Keep(Form, control);
    }
}
