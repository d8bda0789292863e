/*
 * Drives TEdit through synthetic key presses, input-method text and the clipboard on a real, shown
 * form, and checks its text, selection and drawing. The fixture builds a borderless form holding
 * one focused edit. Its OnKeyDown, OnKeyPress and OnChange handlers write to `log`, and they can
 * drop or rewrite a key: OnKeyDown drops whatever key equals `dropKey`, and OnKeyPress drops 'x'
 * and turns 'a' into 'b'. Every control is owned by the form, so deleting the form in TearDown
 * frees the edits that tests add as well. Pixel checks compare snapshots taken with
 * testing_vcl::Snapshot.
 */
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SyntheticInput.h"
#include "tests/support/TestHelpers.h"

namespace {

using testing_vcl::PressKey;
using testing_vcl::TypeText;

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The form owns every edit made in the tests, so the single delete in TearDown frees them
        // all.
        form = new TForm(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 100);
        edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 150, 24);
        // Setting the key to 0 cancels it. While dropKey is 0 it matches only a key that is
        // already cancelled, so nothing else is dropped.
        edit->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
            log += "down(" + std::to_string(key) + ")";
            if (key == dropKey) key = 0;
        };
        // A key press handler may cancel the character by setting it to 0, or replace it with
        // another character.
        edit->OnKeyPress = [this](TObject*, char& key) {
            log += "press(" + String(1, key) + ")";
            if (key == 'x') key = 0;
            if (key == 'a') key = 'b';
        };
        edit->OnChange = [this](TObject*) {
            log += "change[" + edit->GetText() + "]";
            ++changes;
        };
        // The form is shown and the edit focused before the text is cleared and the log reset, so
        // events from setup never appear in a test's log.
        form->Show();
        edit->SetFocus();
        edit->SetText("");
        log.clear();
        changes = 0;
    }
    void TearDown() override { delete form; }

    TForm* form = nullptr;
    TEdit* edit = nullptr;
    String log;
    int changes = 0;
    Word dropKey = 0;
};

TEST_F(EditTest, KeysRunKeyDownKeyPressTheEditThenChange) {
    TypeText(form, "q");
    // 81 is the key code of Q. The order expected is key down, then key press, then the change
    // after the edit has taken the character.
    EXPECT_EQ(log, "down(81)press(q)change[q]");
}

TEST_F(EditTest, KeyPressChangesOrCancelsTheCharacter) {
    struct Case {
        const char* typed;
        const char* text;
        int changes;
    } cases[] = {{"a", "b", 1}, {"x", "", 0}, {"qaxq", "qbq", 3}};
    for (const Case& c : cases) {
        edit->SetText("");
        changes = 0;
        TypeText(form, c.typed);
        EXPECT_EQ(edit->GetText(), c.text) << c.typed;
        EXPECT_EQ(changes, c.changes) << c.typed;
    }
}

TEST_F(EditTest, AKeyClearedInOnKeyDownNeverReachesTheEdit) {
    edit->SetText("abc");
    edit->SetSelStart(3);
    // Because OnKeyDown cancels backspace, the key press and change events never come and the text
    // keeps its last letter.
    dropKey = VK_BACK;
    log.clear();
    PressKey(form, VK_BACK, {}, "\b");
    EXPECT_EQ(edit->GetText(), "abc");
    EXPECT_EQ(log, "down(8)");
}

TEST_F(EditTest, TextSetFromCodeFiresOnChangeOnceAndClearsModified) {
    TypeText(form, "q");
    EXPECT_TRUE(edit->GetModified());
    changes = 0;
    // SetText counts as a change but not as a user edit: Modified is cleared and the caret goes to
    // 0. Setting the same text again fires nothing.
    edit->SetText("hello");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(edit->GetModified());
    EXPECT_EQ(edit->GetSelStart(), 0);
    edit->SetText("hello");  // the same text is no change
    EXPECT_EQ(changes, 1);
}

// Each case gives a start text, selection and key, then the text and selection expected after it.
// Backspace and Delete remove the selection if there is one, or else the letter before or after
// the caret, and do nothing at either end. Shift extends the selection from the caret, Left
// collapses a selection to its start, and Ctrl+A selects everything.
TEST_F(EditTest, EditingKeysMoveSelectAndDelete) {
    struct Case {
        const char* start;
        int selStart, selLength;
        Word key;
        TShiftState shift;
        const char* text;
        int caretStart, caretLength;
    } cases[] = {
        {"abcd", 2, 0, VK_BACK, {}, "acd", 1, 0},
        {"abcd", 2, 0, VK_DELETE, {}, "abd", 2, 0},
        {"abcd", 1, 2, VK_BACK, {}, "ad", 1, 0},
        {"abcd", 1, 2, VK_DELETE, {}, "ad", 1, 0},
        {"abcd", 0, 0, VK_BACK, {}, "abcd", 0, 0},
        {"abcd", 4, 0, VK_DELETE, {}, "abcd", 4, 0},
        {"abcd", 2, 0, VK_LEFT, {}, "abcd", 1, 0},
        {"abcd", 2, 0, VK_RIGHT, TShiftState{ssShift}, "abcd", 2, 1},
        {"abcd", 2, 0, VK_HOME, TShiftState{ssShift}, "abcd", 0, 2},
        {"abcd", 1, 0, VK_END, {}, "abcd", 4, 0},
        {"abcd", 1, 2, VK_LEFT, {}, "abcd", 1, 0},
        {"abcd", 1, 0, 'A', TShiftState{ssCtrl}, "abcd", 0, 4},
    };
    for (const Case& c : cases) {
        edit->SetText(c.start);
        edit->SetSelStart(c.selStart);
        edit->SetSelLength(c.selLength);
        // Only backspace comes with text; the movement keys and the Ctrl shortcut send a key code
        // alone.
        String text = c.key == VK_BACK ? "\b" : "";
        PressKey(form, c.key, c.shift, text);
        EXPECT_EQ(edit->GetText(), c.text) << c.start << " key " << c.key;
        EXPECT_EQ(edit->GetSelStart(), c.caretStart) << c.start << " key " << c.key;
        EXPECT_EQ(edit->GetSelLength(), c.caretLength) << c.start << " key " << c.key;
    }
}

TEST_F(EditTest, MaxLengthAndReadOnlyLimitTyping) {
    // Typing four letters into a limit of three keeps the first three. Pasting "zzzz" over one
    // selected letter has room for one letter, which gives "qze".
    edit->SetMaxLength(3);
    TypeText(form, "qwer");
    EXPECT_EQ(edit->GetText(), "qwe");
    Clipboard()->SetAsText("zzzz");
    edit->SetSelStart(1);
    edit->SetSelLength(1);
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->GetText(), "qze");
    // ReadOnly stops typing, backspace and cut alike, so the text and the change count stay as
    // they were.
    edit->SetReadOnly(true);
    changes = 0;
    TypeText(form, "q");
    PressKey(form, VK_BACK, {}, "\b");
    edit->CutToClipboard();
    EXPECT_EQ(edit->GetText(), "qze");
    EXPECT_EQ(changes, 0);
}

// MaxLength counts letters, not bytes: a letter beyond ASCII goes in whole or not at all, typed
// on the keyboard, composed by the input method, or pasted.
TEST_F(EditTest, MaxLengthCountsLettersNotBytes) {
    // Each case is tried three ways. What is kept is the typed text cut at a letter boundary,
    // never inside a letter.
    const struct Case {
        const char* name;
        const char* typed;
        int max;
        const char* kept;
    } cases[] = {
        {"Accents", "F\xC3\xAAte d'\xC3\xA9t\xC3\xA9 24", 12, "F\xC3\xAAte d'\xC3\xA9t\xC3\xA9 2"},
        {"AccentLast", "F\xC3\xAAte d'\xC3\xA9t\xC3\xA9", 8, "F\xC3\xAAte d'\xC3\xA9"},
        {"Cjk", "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC", 3, "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF"},
        {"BeyondTheBasicPlane", "Music \xF0\x9D\x84\x9E here \xF0\x9F\x98\x80", 12, "Music \xF0\x9D\x84\x9E here"},
        {"Emoji", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    };
    enum class How { Keys, Composed, Pasted };
    for (const Case& c : cases) {
        for (How how : {How::Keys, How::Composed, How::Pasted}) {
            edit->SetMaxLength(c.max);
            edit->SetText("");
            if (how == How::Keys) {
                TypeText(form, c.typed);
            } else if (how == How::Composed) {
                // NextCharPos steps from one letter's first byte to the next one's, so each letter
                // goes to the edit as a composed text of its own.
                for (int at = 0; at < static_cast<int>(std::strlen(c.typed)); at = NextCharPos(c.typed, at))
                    SendSyntheticComposedText(edit, String(c.typed).substr(at, NextCharPos(c.typed, at) - at));
            } else {
                Clipboard()->SetAsText(c.typed);
                edit->PasteFromClipboard();
            }
            EXPECT_EQ(edit->GetText(), c.kept) << c.name << " " << static_cast<int>(how);
        }
    }
}

// Replacing a selection makes room for as many letters as it held.
TEST_F(EditTest, ASelectionOfLettersMakesRoomForAsManyLetters) {
    // The selection covers two of the four letters. Two pasted letters therefore fit under
    // MaxLength 4, and the "c" is cut.
    edit->SetMaxLength(4);
    edit->SetText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    edit->SetSelStart(2);
    edit->SetSelLength(4);
    Clipboard()->SetAsText("abc");
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->GetText(), "\xC3\xA9" "ab" "\xC3\xA9");
}

TEST_F(EditTest, ClipboardGoesThroughMessagesASubclassCanCatch) {
    // The subclass swallows WM_PASTE and counts it; every other message goes on to TEdit.
    struct TNoPaste : TEdit {
        explicit TNoPaste(TComponent* o) : TEdit(o) {}
        int pastes = 0;
        void Dispatch(TMessage& m) override {
            if (m.Msg == WM_PASTE) {
                ++pastes;
                return;
            }
            TEdit::Dispatch(m);
        }
    };
    auto* e = new TNoPaste(form);
    e->SetParent(form);
    e->SetFocus();
    Clipboard()->SetAsText("pasted");
    PressKey(form, 'V', TShiftState{ssCtrl});
    PressKey(form, VK_INSERT, TShiftState{ssShift});
    // Ctrl+V and Shift+Insert both arrive as WM_PASTE, so both are caught and nothing is pasted.
    EXPECT_EQ(e->pastes, 2);
    EXPECT_EQ(e->GetText(), "");
    e->SetText("copy me");
    e->SelectAll();
    // Cut is not caught, so it empties the edit and fills the clipboard, and Ctrl+Z brings the
    // text back.
    PressKey(form, 'X', TShiftState{ssCtrl});
    EXPECT_EQ(e->GetText(), "");
    EXPECT_EQ(Clipboard()->GetAsText(), "copy me");
    PressKey(form, 'Z', TShiftState{ssCtrl});
    EXPECT_EQ(e->GetText(), "copy me");
}

TEST_F(EditTest, AutoSelectSelectsAllOnEntry) {
    auto* other = new TEdit(form);
    other->SetParent(form);
    other->SetTop(50);
    edit->SetText("12345");
    // Focus moves away and back so that the edit is entered again. With AutoSelect on, entering
    // selects all five letters.
    other->SetFocus();
    edit->SetFocus();
    EXPECT_EQ(edit->GetSelStart(), 0);
    EXPECT_EQ(edit->GetSelLength(), 5);
    edit->SetAutoSelect(false);
    edit->SetSelStart(2);
    other->SetFocus();
    edit->SetFocus();
    // With AutoSelect off, entering keeps the caret at 2 and selects nothing.
    EXPECT_EQ(edit->GetSelLength(), 0);
}

TEST_F(EditTest, PaintToShowsTheTextInTheFontColourOnTheEditColour) {
    edit->SetBorderStyle(bsNone);
    edit->SetColor(clYellow);
    edit->GetFont()->SetColor(clBlue);
    edit->SetText("WWWW");
    TBitmap shot;
    testing_vcl::Snapshot(form, &shot);
    // The edit covers 150×24 = 3600 pixels. More than 1000 yellow pixels shows the background
    // colour, and more than 20 blue pixels shows that glyphs were drawn in the font colour.
    int blue = 0, yellow = 0;
    for (int y = edit->GetTop(); y < edit->GetTop() + edit->GetHeight(); ++y)
        for (int x = edit->GetLeft(); x < edit->GetLeft() + edit->GetWidth(); ++x) {
            COLORREF c = shot.GetPixelColor(x, y);
            if (c == static_cast<COLORREF>(clBlue)) ++blue;
            if (c == static_cast<COLORREF>(clYellow)) ++yellow;
        }
    EXPECT_GT(blue, 20);
    EXPECT_GT(yellow, 1000);
}

TEST_F(EditTest, BorderWidthInsetsTheTextArea) {
    edit->SetBorderStyle(bsNone);
    edit->SetBorderWidth(2);
    TRect r = edit->GetEditRect();
    // A border width of 2 insets each side, leaving 146×20 inside 150×24.
    EXPECT_EQ(r.Right - r.Left, 150 - 4);
    EXPECT_EQ(r.Bottom - r.Top, 24 - 4);
    TRect margins = Rect(0, 0, 100, 19);
    // EM_SETRECTNP sets the text rectangle directly, and GetEditRect then returns exactly that
    // rectangle.
    edit->Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&margins));
    EXPECT_EQ(edit->GetEditRect(), margins);
}

TEST_F(EditTest, RightAlignedStyleDrawsTextAtTheRightEdge) {
    struct TRightEdit : TEdit {
        explicit TRightEdit(TComponent* o) : TEdit(o) {}
        void CreateParams(TCreateParams& p) override {
            TEdit::CreateParams(p);
            // ES_RIGHT is added on top of the style the base class builds.
            p.Style |= ES_RIGHT;
        }
    };
    auto* e = new TRightEdit(form);
    e->SetBorderStyle(bsNone);
    e->SetColor(clWhite);
    e->GetFont()->SetColor(clBlack);
    e->SetParent(form);
    e->SetBounds(10, 50, 200, 24);
    e->SetText("1");
    TBitmap shot;
    testing_vcl::Snapshot(form, &shot);
    int minX = 10000;
    for (int y = 50; y < 74; ++y)
        for (int x = 10; x < 210; ++x)
            if (shot.GetPixelColor(x, y) == static_cast<COLORREF>(clBlack)) minX = std::min(minX, x);
    // The edit spans x 10 to 209. A first black pixel past 150 puts the "1" in the right part of
    // the edit.
    EXPECT_GT(minX, 150);
}

}  // namespace

// For each key-preview setting, two letters are sent with key code 0 and text only, and the empty
// OnKeyDown must not stop them. Both must reach the edit in order.
TEST_F(EditTest, AccentedLettersReachTheEditAlsoUnderTheFormsKeyPreview) {
    // Such a key has text and no key code; a form that previews keys (Escape closes a dialog)
    // must not take it for a key it cleared.
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        form->SetKeyPreview(preview);
        form->OnKeyDown = [](TObject*, Word&, TShiftState) {};
        edit->SetText("");
        PressKey(form, 0, {}, "\xC3\xBC");
        PressKey(form, 0, {}, "\xC3\xA9");
        EXPECT_EQ(edit->GetText(), "\xC3\xBC\xC3\xA9");
    }
}

TEST_F(EditTest, ComposedLettersGoThroughTheEditsOwnText) {
    // A dead accent and a letter come from the input method as one text, to the toolkit's line
    // edit that has the keyboard; the edit's text, its events and what it shows follow it.
    edit->SetText("a");
    edit->SetSelStart(1);
    log.clear();
    // The composed text goes in at the caret, after "a". The "z" typed next follows it, which
    // shows that the caret moved past the composed text.
    SendSyntheticComposedText(edit, "\xC3\xA9");
    EXPECT_EQ(edit->GetText(), "a\xC3\xA9");
    TypeText(form, "z");
    EXPECT_EQ(edit->GetText(), "a\xC3\xA9z");
}

namespace {

// Compares a fresh snapshot of the control with the given one pixel by pixel. A different size
// counts as a different look.
bool SameLook(TWinControl* Control, TBitmap& Shot) {
    TBitmap now;
    testing_vcl::Snapshot(Control, &now);
    if (now.GetWidth() != Shot.GetWidth() || now.GetHeight() != Shot.GetHeight()) return false;
    for (int y = 0; y < now.GetHeight(); ++y)
        for (int x = 0; x < now.GetWidth(); ++x)
            if (now.GetPixelColor(x, y) != Shot.GetPixelColor(x, y)) return false;
    return true;
}

}  // namespace

// As the system's edit: a selection shows only while the edit has the focus, and is kept.
TEST_F(EditTest, AnEditWithoutTheFocusShowsNoSelection) {
    // A second edit takes the focus first, so the snapshot `plain` shows the edit unfocused and
    // with nothing selected.
    edit->SetText("Hello");
    auto* other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 40, 120, 22);
    other->SetFocus();
    TBitmap plain;
    testing_vcl::Snapshot(edit, &plain);
    edit->SelectAll();
    EXPECT_TRUE(SameLook(edit, plain)) << "selected without the focus";
    edit->SetFocus();
    EXPECT_FALSE(SameLook(edit, plain)) << "the selection shows with the focus";
    other->SetFocus();
    EXPECT_TRUE(SameLook(edit, plain)) << "and goes with it";
    // Losing the focus hides the selection but keeps it: all five letters are still selected.
    EXPECT_EQ(edit->GetSelLength(), 5);
}
