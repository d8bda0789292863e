/*
 * Checks the text-style dialog in two parts: first the free helpers that trim label text, cut the
 * sample caption to fit its box and map font styles to list indexes, then a TSetupTextWindow
 * driven against a real TLabel. Each fixture test loads the label with LoadLabel, changes the
 * dialog's controls, calls UpdateSample to redraw the sample, and then calls ApplyToLabel or
 * presses a key to write the result back. SampleInk snapshots the sample's box and counts the
 * pixels that differ from its background, so the rendering test can compare regular and bold words
 * by the amount of ink they use.
 */
#include "menu/SetupText_Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/Pubfunction.h"
#include "platform/vcl/PngWriter.h"
#include "tests/support/TestHelpers.h"

namespace {

// The cases cover blanks, tabs and line breaks on either side, an empty string and an all-blank
// one; inner spacing such as the one in "A b" is kept.
TEST(SetupTextRules, TrimsBlanksAndControlCharacters) {
    const std::pair<String, String> cases[] = {
        {"  Hello  ", "Hello"}, {"\t\nA b\r", "A b"}, {"", ""}, {"   ", ""}, {"x", "x"}};
    // Streaming the input after the check names the failing case in the test output.
    for (const auto& [in, out] : cases) EXPECT_EQ(TrimLabelText(in), out) << in;
}

// The character count is scaled once by box width over sample width: 10 characters measured at 200
// in a 100-wide box keep 10 * 100 / 200 = 5. A sample no wider than the box, or of width 0, is
// left whole.
TEST(SetupTextRules, SampleIsCutOnceInProportion) {
    EXPECT_EQ(FitSampleText("abcdefghij", 200, 100), "abcde");
    EXPECT_EQ(FitSampleText("abcdefghij", 100, 100), "abcdefghij");
    EXPECT_EQ(FitSampleText("abc", 0, 100), "abc");
}

// The proportion counts characters, and the cut never splits one (each "é" is two bytes).
TEST(SetupTextRules, SampleIsCutByCharactersNotBytes) {
    // Each case gives the text, the width it was measured at, the box width and the expected cut;
    // the ratio applies to characters, so the byte length of the cut need not follow it.
    const struct {
        String text;
        int sampleWidth, boxWidth;
        String cut;
    } cases[] = {
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 200, 100, "\xC3\xA9\xC3\xA9"},
        {"a\xC3\xA9" "b\xE2\x82\xAC", 400, 300, "a\xC3\xA9" "b"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 300, 100, ""},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 200, 100, "\xE6\x97\xA5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FitSampleText(c.text, c.sampleWidth, c.boxWidth), c.cut) << c.text;
}

// Italic counts as 1 and bold as 2, so both together give index 3; each index converts back to the
// same style when both extra flags are off.
TEST(SetupTextRules, StyleIndexAndBackAgain) {
    const std::pair<TFontStyles, int> cases[] = {{TFontStyles{}, 0}, {TFontStyles{fsItalic}, 1},
                                                 {TFontStyles{fsBold}, 2}, {TFontStyles{fsBold, fsItalic}, 3}};
    for (const auto& [style, index] : cases) {
        EXPECT_EQ(StyleIndexOf(style), index);
        EXPECT_EQ(FontStyleOf(index, false, false), style);
    }
    // The two flags add strikeout and underline on top of the style the index gives, which is none
    // for index 0.
    EXPECT_EQ(FontStyleOf(0, true, true), (TFontStyles{fsStrikeOut, fsUnderline}));
}

class SetupTextWindowTest : public ::testing::Test {
protected:
    // ExePath is saved first so TearDown can restore it for later tests, then pointed at the dist
    // folder beside the tests, ending in a separator.
    void SetUp() override {
        m_savedExePath = ExePath;
        ExePath = (std::filesystem::path(TEST_PEER_DIR) / ".." / ".." / "dist").string() + "/";
        window = new TSetupTextWindow(nullptr);
        form = new TForm(nullptr);
        // The form owns the label, so deleting the form in TearDown also frees it; the label's
        // font gets values the dialog is expected to copy.
        label = new TLabel(form);
        label->SetParent(form);
        label->SetAutoSize(true);
        label->SetCaption("Double Click to Edit");
        label->GetFont()->SetName("Tahoma");
        label->GetFont()->SetSize(16);
        label->GetFont()->SetColor(clWhite);
    }
    // The window has no owner and is deleted on its own; ExePath is restored only after both
    // objects are gone.
    void TearDown() override {
        delete window;
        delete form;
        ExePath = m_savedExePath;
    }
    String m_savedExePath;
    TSetupTextWindow* window = nullptr;
    TForm* form = nullptr;
    TLabel* label = nullptr;
};

// LoadLabel copies the label's caption and font into the sample and selects the first style,
// "Regular", since this label's font is neither bold nor italic.
TEST_F(SetupTextWindowTest, ADoubleClickLabelOpensOnRegularWithItsFont) {
    window->LoadLabel(label);
    EXPECT_EQ(window->suiComboBox_Style->GetItemIndex(), 0);
    EXPECT_EQ(window->suiComboBox_Style->GetItems()->Strings(0), "Regular");
    EXPECT_FALSE(window->suiCheckBox_Strikeout->GetChecked());
    EXPECT_FALSE(window->suiCheckBox_Underline->GetChecked());
    EXPECT_EQ(window->Label_Sample->GetCaption(), "Double Click to Edit");
    EXPECT_EQ(window->Label_Sample->GetFont()->GetSize(), 16);
    EXPECT_EQ(window->Label_Sample->GetFont()->GetColor(), clWhite);
    EXPECT_EQ(window->Label_Sample->GetFont()->GetName(), "Tahoma");
    // Bottom-aligned and centred in the sample box.
    EXPECT_EQ(window->Label_Sample->GetTop() + window->Label_Sample->GetHeight(), window->suiGroupBox2->GetHeight());
}

// Two blanks on each side show that the text written back is trimmed, while the sample caption is
// cut shorter than the 200 characters to fit its box.
TEST_F(SetupTextWindowTest, ALongTextIsCutInTheSampleAndWholeOnTheLabel) {
    window->LoadLabel(label);
    const String text(200, 'W');
    window->suiEdit_Sample->SetText("  " + text + "  ");
    window->UpdateSample();
    EXPECT_LT(window->Label_Sample->GetCaption().size(), text.size());
    window->ApplyToLabel();
    EXPECT_EQ(label->GetCaption(), text);
}

// A face, size and colour that the dialog's lists may not offer must come back unchanged after a
// load and an apply with no edits.
TEST_F(SetupTextWindowTest, ValuesOutsideTheListsAreKept) {
    label->GetFont()->SetName("No Such Face At All");
    label->GetFont()->SetSize(77);
    label->GetFont()->SetColor(static_cast<TColor>(0x123456));
    window->LoadLabel(label);
    window->ApplyToLabel();
    EXPECT_EQ(label->GetFont()->GetName(), "No Such Face At All");
    EXPECT_EQ(label->GetFont()->GetSize(), 77);
    EXPECT_EQ(label->GetFont()->GetColor(), static_cast<TColor>(0x123456));
}

// Typing the words and pressing Return takes them, as OK does; Escape leaves the label alone.
TEST_F(SetupTextWindowTest, ReturnInTheTextTakesItAndEscapeDoesNot) {
    // Escape runs first: if Return ran first, the label would already read "Our Summer" when the
    // Escape pass expects the original caption. The modal result is reset on each pass so one
    // pass's result does not carry into the next.
    for (const Word key : {VK_ESCAPE, VK_RETURN}) {
        window->LoadLabel(label);
        window->SetModalResult(mrNone);
        window->Show();
        window->suiEdit_Sample->SetFocus();
        ASSERT_TRUE(window->suiEdit_Sample->Focused());
        window->suiEdit_Sample->SetText("Our Summer");
        // The character sent with the key matches it, as a real key press delivers both.
        testing_vcl::PressKey(window, key, {}, key == VK_RETURN ? "\r" : "\x1b");
        const bool taken = key == VK_RETURN;
        EXPECT_EQ(window->GetModalResult() == mrOk, taken) << key;
        EXPECT_EQ(label->GetCaption(), taken ? "Our Summer" : "Double Click to Edit") << key;
        window->Hide();
    }
}

// With no label loaded, UpdateSample leaves the sample caption empty instead of copying the edit
// box.
TEST_F(SetupTextWindowTest, ControlsDoNothingBeforeALabelIsLoaded) {
    window->suiEdit_Sample->SetText("early");
    window->UpdateSample();
    EXPECT_EQ(window->Label_Sample->GetCaption(), "");
}

// Pixels of the sample's place in the group box that differ from its most common colour: the
// ink of the drawn words.
int SampleInk(TSetupTextWindow* Window) {
    // The sample's bounds are read as positions in the group box snapshot.
    TBitmap shot;
    testing_vcl::Snapshot(Window->suiGroupBox2, &shot);
    const TLabel* sample = Window->Label_Sample;
    std::map<TColor, int> colours;
    for (int y = sample->GetTop(); y < sample->GetTop() + sample->GetHeight(); ++y)
        for (int x = sample->GetLeft(); x < sample->GetLeft() + sample->GetWidth(); ++x)
            ++colours[static_cast<TColor>(shot.GetPixelColor(x, y))];
    // The most frequent colour counts as background; an empty area gives 0 - 0 = 0.
    int total = 0, most = 0;
    for (const auto& [colour, count] : colours) {
        total += count;
        most = std::max(most, count);
    }
    return total - most;
}

// What a person sees in the dialog: the typed words drawn in the sample, heavier in bold.
TEST_F(SetupTextWindowTest, RendersTheDialog) {
    // Style index 0 is regular and 2 is bold, as the style tests map them.
    window->LoadLabel(label);
    window->suiEdit_Sample->SetText("My Holiday");
    window->suiComboBox_Style->SetItemIndex(0);
    window->UpdateSample();
    window->Show();
    // Running the message loop briefly lets the window paint before the snapshot is taken.
    testing_vcl::RunFor(50);
    const int regularInk = SampleInk(window);
    window->suiComboBox_Style->SetItemIndex(2);
    window->UpdateSample();
    testing_vcl::RunFor(50);
    EXPECT_EQ(window->Label_Sample->GetCaption(), "My Holiday");
    EXPECT_GT(regularInk, 50) << "the words are drawn";
    EXPECT_GT(SampleInk(window), regularInk) << "bold words take more ink";
    // The final image is saved as a PNG under the designer renders.
    testing_vcl::SaveRender(window, "designer", "text_style_dialog.png");
}

}  // namespace
