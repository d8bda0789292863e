// Every skinned control that takes the focus shows that it has it: reached with Tab, it looks
// different from the same control once Tab has moved on. The focused looks are written to
// build/renders/focus_skin/<control>.png for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "skin/controls/SUIColorBox.h"
#include "skin/controls/SUIComboBox.h"
#include "skin/controls/SUIEdit.h"
#include "skin/controls/SUIGrid.h"
#include "skin/controls/SUIListBox.h"
#include "skin/controls/SUIMemo.h"
#include "skin/controls/SUITrackBar.h"
#include "skin/core/SUIButton.h"
#include "skin/core/SUICheckBox.h"
#include "tests/support/SkinRender.h"
#include "tests/support/TestHelpers.h"

using namespace testing_vcl;

namespace {

// Each case pairs a name, used both in the trace and as the render's file name, with a factory
// that builds one control on the given form and returns it; the test tabs onto whatever the
// factory returns.
struct TFocusCase {
    const char* Name;
    std::function<TWinControl*(TForm* Form)> Make;
};

// Every case's control goes at left 10, top 40 in the WinXP look, with the form as both owner and
// parent, so it sits below the 21-pixel-high edit the test places at top 8.
template <class T>
T* Place(TForm* Form, int Width, int Height) {
    return PlaceSkinned<T>(Form, Form, 10, 40, Width, Height, WinXP);
}

// Some kinds appear twice in different states (combo box as a list and as editable, list box with
// and without items, grid with row selection and with only a header row), so the focus look of
// each state is checked on its own.
std::vector<TFocusCase> FocusableControls() {
    return {
        {"edit", [](TForm* f) {
             auto* c = Place<TsuiEdit>(f, 160, 21);
             c->SetText("Disc one");
             return c;
         }},
        {"masked_edit", [](TForm* f) {
             auto* c = Place<TsuiMaskEdit>(f, 90, 21);
             c->SetEditMask("!90:00:00;1;_");
             return c;
         }},
        {"spin_edit", [](TForm* f) {
             auto* c = Place<TsuiSpinEdit>(f, 60, 21);
             c->SetMaxValue(50);
             c->SetValue(25);
             return c;
         }},
        {"memo", [](TForm* f) {
             auto* c = Place<TsuiMemo>(f, 160, 60);
             c->GetLines()->Add(">>> Converting");
             return c;
         }},
        {"combo_box_list", [](TForm* f) {
             auto* c = Place<TsuiComboBox>(f, 140, 21);
             c->SetStyle(csDropDownList);
             c->GetItems()->Add("Best quality");
             c->GetItems()->Add("Standard");
             c->SetItemIndex(0);
             return c;
         }},
        {"combo_box_editable", [](TForm* f) {
             auto* c = Place<TsuiComboBox>(f, 140, 21);
             c->SetStyle(csDropDown);
             c->GetItems()->Add("12");
             c->SetText("12");
             return c;
         }},
        {"colour_box", [](TForm* f) { return Place<TsuiColorBox>(f, 140, 22); }},
        {"list_box", [](TForm* f) {
             auto* c = Place<TsuiListBox>(f, 120, 80);
             c->GetItems()->Add("00:00:00");
             c->GetItems()->Add("00:05:00");
             return c;
         }},
        {"empty_list_box", [](TForm* f) { return Place<TsuiListBox>(f, 120, 80); }},
        {"row_grid", [](TForm* f) {
             auto* c = Place<TsuiStringGrid>(f, 200, 80);
             c->SetColCount(2);
             c->SetFixedCols(0);
             c->SetRowCount(4);
             c->SetFixedRows(1);
             // Row selection is added to the grid's existing options rather than replacing them.
             c->SetOptions(c->GetOptions() + TGridOptions{goRowSelect});
             return c;
         }},
        {"headers_only_grid", [](TForm* f) {
             auto* c = Place<TsuiStringGrid>(f, 200, 80);
             // One row that is also the fixed row leaves no data cell at all, so the focus must
             // show on a grid with nothing to select.
             c->SetRowCount(1);
             c->SetFixedRows(1);
             return c;
         }},
        {"image_button", [](TForm* f) {
             auto* c = Place<TsuiImageButton>(f, 80, 30);
             c->SetCaption("Start");
             return c;
         }},
        {"button", [](TForm* f) {
             auto* c = Place<TsuiButton>(f, 80, 26);
             c->SetCaption("OK");
             return c;
         }},
        {"check_box", [](TForm* f) {
             auto* c = Place<TsuiCheckBox>(f, 100, 17);
             c->SetCaption("PAL");
             return c;
         }},
        {"radio_button", [](TForm* f) {
             auto* c = Place<TsuiRadioButton>(f, 100, 17);
             c->SetCaption("16:9");
             return c;
         }},
        {"track_bar", [](TForm* f) {
             auto* c = Place<TsuiTrackBar>(f, 150, 30);
             c->SetMax(10);
             c->SetPosition(4);
             return c;
         }},
    };
}

// Counts the positions whose colours differ. When the sizes differ, it returns A's whole area, so
// any change in size counts as fully different; an 80x30 against an 80x32 bitmap gives 2400.
int DifferingPixels(TBitmap& A, TBitmap& B) {
    if (A.GetWidth() != B.GetWidth() || A.GetHeight() != B.GetHeight()) return A.GetWidth() * A.GetHeight();
    int n = 0;
    for (int y = 0; y < A.GetHeight(); ++y)
        for (int x = 0; x < A.GetWidth(); ++x) n += A.GetPixelColor(x, y) != B.GetPixelColor(x, y) ? 1 : 0;
    return n;
}

}  // namespace

// For each case, a fresh form holds an edit at the top and the case's control; it compares
// snapshots taken before focus, with focus, and after focus has left.
TEST(SkinFocusRender, EveryFocusableControlShowsItsFocus) {
    for (const TFocusCase& c : FocusableControls()) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr);
        DressRenderForm(form, WinXP, 240, 140);
        form.Show();
        auto* away = PlaceSkinned<TsuiEdit>(&form, &form, 10, 8, 100, 21, WinXP);
        TWinControl* control = c.Make(&form);
        // Focus starts on the other edit, so the first Tab has to land on the case's control.
        away->SetFocus();
        TBitmap before;
        Snapshot(control, &before);  // a control that sizes itself to its caption does so at its first paint
        // The second snapshot overwrites the first, so "before" is taken after any self-sizing.
        Snapshot(control, &before);
        PressKey(&form, VK_TAB);
        // ContainsControl also accepts an active control that lies inside the case's control.
        ASSERT_TRUE(control->ContainsControl(form.GetActiveControl())) << "Tab reached it";
        TBitmap focused;
        Snapshot(control, &focused);
        SaveRender(control, "focus_skin", std::string(c.Name) + ".png");
        // With only these two controls on the form, the next Tab is expected to go back to the top
        // edit.
        PressKey(&form, VK_TAB);
        ASSERT_EQ(form.GetActiveControl(), away);
        TBitmap after;
        Snapshot(control, &after);
        EXPECT_GT(DifferingPixels(focused, after), 0) << "the focus shows";
        // Identical pixels before and after mean the focus drawing leaves nothing behind once
        // focus is gone.
        EXPECT_EQ(DifferingPixels(before, after), 0) << "and goes with it";

    }
}
