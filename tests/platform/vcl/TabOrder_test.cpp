// Tab and Shift+Tab through a window: the tab order list holds only live controls whatever a
// window frees or rebuilds while it is open, the walk follows TabOrder container by container,
// leaves out what cannot take the focus, comes back around, and a control that hands the focus
// to a part of itself (a combo box's edit) is one stop both ways.
#include "platform/vcl/Controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestHelpers.h"

using namespace testing_vcl;

namespace {

std::unique_ptr<TForm> ShownForm() {
    auto f = std::make_unique<TForm>(nullptr);
    f->SetBorderStyle(bsNone);
    f->SetBounds(10, 10, 300, 200);
    f->Show();
    return f;
}

template <class T>
T* Put(TWinControl* Parent, const String& Name) {
    auto* c = new T(Parent);
    c->SetName(Name);
    c->SetBounds(0, 0, 40, 20);
    c->SetParent(Parent);
    return c;
}

// The stop that holds the form's focus: the active control or the stop it is a part of.
String FocusedName(TCustomForm* Form) {
    for (TWinControl* c = Form->GetActiveControl(); c != nullptr && c != Form; c = c->GetParent())
        if (c->GetTabStop()) return c->GetName();
    return "(none)";
}

std::vector<String> Walk(TCustomForm* Form, int Presses, TShiftState Shift = {}) {
    std::vector<String> seen;
    for (int i = 0; i < Presses; ++i) {
        PressKey(Form, VK_TAB, Shift);
        seen.push_back(FocusedName(Form));
    }
    return seen;
}

std::vector<TWinControl*> TabOrderList(TWinControl* Parent) {
    std::vector<TWinControl*> list;
    Parent->GetTabOrderList(list);
    return list;
}

struct TFreedKind {
    const char* Name;
    std::function<TWinControl*(TWinControl* Parent)> Make;
};

// Every kind of windowed control; each leaves its parent by its own destructor chain.
std::vector<TFreedKind> FreedKinds() {
    return {
        {"plain window", [](TWinControl* p) { return Put<TWinControl>(p, "victim"); }},
        {"edit", [](TWinControl* p) { return Put<TEdit>(p, "victim"); }},
        {"memo", [](TWinControl* p) { return Put<TMemo>(p, "victim"); }},
        {"panel", [](TWinControl* p) { return Put<TPanel>(p, "victim"); }},
        {"list box", [](TWinControl* p) { return Put<TListBox>(p, "victim"); }},
        {"combo box", [](TWinControl* p) { return Put<TComboBox>(p, "victim"); }},
        {"grid", [](TWinControl* p) { return Put<TStringGrid>(p, "victim"); }},
        {"panel holding an edit", [](TWinControl* p) {
             auto* panel = Put<TPanel>(p, "victim");
             Put<TEdit>(panel, "inner");
             return panel;
         }},
    };
}

}  // namespace

TEST(TabOrderTest, AFreedControlLeavesTheTabOrderAndTabWalksOn) {
    for (const TFreedKind& kind : FreedKinds()) {
        for (bool nested : {false, true}) {
            SCOPED_TRACE(String(kind.Name) + (nested ? " in a panel" : " on the form"));
            auto form = ShownForm();
            auto* first = Put<TEdit>(form.get(), "first");
            TWinControl* holder = form.get();
            if (nested) {
                holder = Put<TPanel>(form.get(), "holder");
                holder->SetBounds(0, 50, 200, 100);
            }
            TWinControl* victim = kind.Make(holder);
            auto* last = Put<TEdit>(form.get(), "last");
            first->SetFocus();
            delete victim;
            std::vector<TWinControl*> expected{first};
            if (nested) expected.push_back(holder);
            expected.push_back(last);
            EXPECT_EQ(TabOrderList(form.get()), expected);
            EXPECT_EQ(Walk(form.get(), 3), (std::vector<String>{"last", "first", "last"}));
        }
    }
}

// A combo box rebuilt from an editable one into a list frees its edit while the window is open.
TEST(TabOrderTest, AComboBoxThatDropsItsEditKeepsTheWalkWhole) {
    auto form = ShownForm();
    auto* before = Put<TEdit>(form.get(), "before");
    auto* combo = Put<TComboBox>(form.get(), "combo");
    combo->SetStyle(csDropDown);
    Put<TEdit>(form.get(), "after");
    before->SetFocus();
    combo->SetStyle(csDropDownList);
    EXPECT_TRUE(TabOrderList(combo).empty());
    EXPECT_EQ(Walk(form.get(), 3), (std::vector<String>{"combo", "after", "before"}));
}

// The edit of an editable combo box takes the keys, but Tab and Shift+Tab stop at the box once.
TEST(TabOrderTest, AnEditableComboBoxIsOneStopBothWays) {
    auto form = ShownForm();
    auto* before = Put<TEdit>(form.get(), "before");
    auto* combo = Put<TComboBox>(form.get(), "combo");
    combo->SetStyle(csDropDown);
    Put<TEdit>(form.get(), "after");
    before->SetFocus();
    EXPECT_EQ(Walk(form.get(), 3), (std::vector<String>{"combo", "after", "before"}));
    combo->SetFocus();
    EXPECT_NE(form->GetActiveControl(), combo) << "its edit has the keys";
    EXPECT_EQ(Walk(form.get(), 3, {ssShift}), (std::vector<String>{"before", "after", "combo"}));
    EXPECT_EQ(Walk(form.get(), 1, {ssShift}), (std::vector<String>{"before"}));
}

// The walk follows each container's TabOrder, enters a container right after its place, and
// goes around; Shift+Tab is the same walk backwards.
TEST(TabOrderTest, TabFollowsTabOrderContainerByContainerAndAround) {
    auto form = ShownForm();
    auto* e1 = Put<TEdit>(form.get(), "e1");
    auto* panel = Put<TPanel>(form.get(), "panel");
    panel->SetBounds(0, 50, 200, 100);
    Put<TEdit>(panel, "p1");
    auto* p2 = Put<TEdit>(panel, "p2");
    auto* e2 = Put<TEdit>(form.get(), "e2");
    p2->SetTabOrder(0);
    e2->SetTabOrder(0);
    e1->SetTabOrder(2);  // form: e2, panel, e1
    EXPECT_EQ(e1->GetTabOrder(), 2);
    EXPECT_EQ(Walk(form.get(), 5), (std::vector<String>{"e2", "p2", "p1", "e1", "e2"}));
    EXPECT_EQ(Walk(form.get(), 5, {ssShift}), (std::vector<String>{"e1", "p1", "p2", "e2", "e1"}));
}

// What cannot take the focus, or is no tab stop, is walked past.
TEST(TabOrderTest, TabPassesWhatCannotTakeTheFocus) {
    struct TCase {
        const char* What;
        std::function<void(TWinControl* Middle, TPanel* Holder)> Make;
    };
    const TCase cases[] = {
        {"hidden", [](TWinControl* m, TPanel*) { m->SetVisible(false); }},
        {"disabled", [](TWinControl* m, TPanel*) { m->SetEnabled(false); }},
        {"no tab stop", [](TWinControl* m, TPanel*) { m->SetTabStop(false); }},
        {"in a hidden panel", [](TWinControl*, TPanel* h) { h->SetVisible(false); }},
        {"in a disabled panel", [](TWinControl*, TPanel* h) { h->SetEnabled(false); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        auto form = ShownForm();
        Put<TEdit>(form.get(), "a");
        auto* holder = Put<TPanel>(form.get(), "holder");
        holder->SetBounds(0, 50, 200, 100);
        auto* middle = Put<TEdit>(holder, "middle");
        Put<TEdit>(form.get(), "b");
        EXPECT_EQ(Walk(form.get(), 3), (std::vector<String>{"a", "middle", "b"}));
        c.Make(middle, holder);
        EXPECT_EQ(Walk(form.get(), 3), (std::vector<String>{"a", "b", "a"}));
        EXPECT_EQ(Walk(form.get(), 2, {ssShift}), (std::vector<String>{"b", "a"}));
    }
}

TEST(TabOrderTest, TabShowsTheFocusCuesOfTheWindow) {
    auto form = ShownForm();
    auto* a = Put<TEdit>(form.get(), "a");
    Put<TEdit>(form.get(), "b");
    a->SetFocus();
    EXPECT_FALSE(form->GetShowFocusCues()) << "a click or a program's focus shows none";
    PressKey(form.get(), VK_TAB);
    EXPECT_TRUE(form->GetShowFocusCues());
}

// A button that opens a dialog from its press never sees its release: the dialog takes the
// mouse from it, or every later click would still go to the button.
TEST(TabOrderTest, ADialogTakesTheMouseFromTheControlThatOpenedIt) {
    TScriptedInteraction ask;
    TInstallInteraction installed(ask);
    auto form = ShownForm();
    auto* opener = Put<TPanel>(form.get(), "opener");
    opener->SetMouseCapture(true);
    TForm dialog(nullptr);
    TControl* captureInDialog = opener;
    ask.ModalActions.push_back([&](TCustomForm* f) {
        captureInDialog = GetCaptureControl();
        Application->QueueCall([f] { f->SetModalResult(mrOk); });
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(captureInDialog, nullptr);
    EXPECT_EQ(GetCaptureControl(), nullptr);
}
