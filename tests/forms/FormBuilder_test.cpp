// The form builder: rows, the places a form of a shared design puts them, and table faults.
#include "forms/FormBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/vcl/StdCtrls.h"
#include "skin/controls/SUIGroupBox.h"

namespace {

// BuildControls fills these members through the member pointers in the rows; they start null, so a
// form built from a faulty table can be seen to be untouched.
class TTableForm : public TForm {
public:
    TTableForm() : TForm(nullptr) {}
    TsuiGroupBox* Group = nullptr;
    TLabel* Caption = nullptr;
    TEdit* Edit = nullptr;
};

using F = TTableForm;
// Each row gives a name, left, top, width, height and caption, and Caption and Edit also name
// their parent row, Group.
constexpr TControlRow kRows[] = {
    Place<&F::Group>("Group", 10, 20, 200, 100, " Group "),
    Place<&F::Caption>("Caption", 5, 6, 0, 0, "Name :", "Group"),
    Place<&F::Edit>("Edit", 60, 6, 100, 19, "", "Group"),
};

TEST(appFormBuilder, RowsGoWhereTheirPlacesSay) {
    // Group's place gives its whole bounds, 1,2 with a size of 300 by 50, hence TRect(1, 2, 301,
    // 52); Edit moves onto the form at 70,80 and keeps its 100 by 19; Caption keeps its row's left
    // and parent but takes top 9 and is hidden.
    constexpr TControlPlace places[] = {
        {"Group", 1, 2, 300, 50},
        MoveTo("Edit", 70, 80, kOnForm),
        Hidden("Caption", kAsRow, 9),
    };
    TTableForm form;
    BuildControls(&form, kRows, TArtSource::kCompiled, TButtonCursor::kDefault, places);
    EXPECT_EQ(form.Group->GetBoundsRect(), TRect(1, 2, 301, 52));
    EXPECT_EQ(form.Edit->GetParent(), &form);
    EXPECT_EQ(form.Edit->GetBoundsRect(), TRect(70, 80, 170, 99)) << "the row's size stays";
    EXPECT_EQ(form.Caption->GetParent(), form.Group);
    EXPECT_EQ(form.Caption->GetLeft(), 5);
    EXPECT_EQ(form.Caption->GetTop(), 9);
    EXPECT_FALSE(form.Caption->GetVisible());
    EXPECT_TRUE(form.Edit->GetVisible());
}

TEST(appFormBuilder, AMisspeltNameInATableIsAFaultNotTheForm) {
    constexpr TControlRow misspeltParent[] = {
        Place<&F::Group>("Group", 10, 20, 200, 100),
        Place<&F::Edit>("Edit", 60, 6, 100, 19, "", "Gruop"),
    };
    constexpr TControlPlace misspeltPlace[] = {MoveTo("Edti", 1, 1)};
    TTableForm first, second;
    EXPECT_THROW(BuildControls(&first, misspeltParent), std::logic_error);
    EXPECT_THROW(BuildControls(&second, kRows, TArtSource::kCompiled, TButtonCursor::kDefault, misspeltPlace),
                 std::logic_error);
    EXPECT_EQ(second.Edit, nullptr) << "nothing is built from a table with a fault";
}

}  // namespace
