/*
 * Checks how an auto-sizing, accelerator-aware caption control sizes, places and paints its text.
 * Each test gets a fresh borderless white form with a black-font label owned and parented by it.
 * TearDown deletes the form. Expectations come from two helpers rather than fixed pixel counts.
 * Measured asks a canvas for the bounds DrawText would give a caption in the label's current font.
 * Find scans a snapshot of the shown form for one colour and reports the box it covers, in label
 * coordinates.
 */
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"
#include "tests/support/TestHelpers.h"

namespace {

using testing_vcl::PixelAt;

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm(nullptr);
        // A borderless white form gives a plain background, so black pixels found later can only
        // be caption ink.
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        form->SetColor(clWhite);
        label = new TLabel(form);
        label->SetParent(form);
        label->GetFont()->SetColor(clBlack);
        form->Show();
    }
    void TearDown() override { delete form; }

    // The size DrawText gives a caption in the label's font.
    TSize Measured(const String& text, UINT extra = 0, int width = 0) {
        // The canvas borrows the label's font, so the measurement follows later font changes.
        // DT_CALCRECT makes DrawText grow r instead of painting. With width 0 the caption stays on
        // one line, and with DT_WORDBREAK and a width the height of the wrapped text comes back in
        // r.Bottom.
        TCanvas c;
        c.SetFont(label->GetFont());
        TRect r = Rect(0, 0, width, 0);
        c.DrawText(text, r, DT_CALCRECT | DT_EXPANDTABS | extra);
        return {r.Right, r.Bottom};
    }

    // Columns and rows holding pixels of a colour, within the label.
    struct Extent {
        // Sentinels: a maxX or maxY of -1 after Find means the colour never appeared, which the
        // tests check with ASSERT_GE before comparing boxes.
        int minX = 100000, maxX = -1, minY = 100000, maxY = -1;
    };
    Extent Find(COLORREF colour) {
        TBitmap shot;
        // A fresh snapshot on every call, so each Find sees the label as drawn after the property
        // changes made just before it.
        testing_vcl::Snapshot(form, &shot);
        Extent e;
        for (int y = 0; y < label->GetHeight(); ++y)
            for (int x = 0; x < label->GetWidth(); ++x)
                if (shot.GetPixelColor(label->GetLeft() + x, label->GetTop() + y) == colour) {
                    e.minX = std::min(e.minX, x);
                    e.maxX = std::max(e.maxX, x);
                    e.minY = std::min(e.minY, y);
                    e.maxY = std::max(e.maxY, y);
                }
        return e;
    }

    TForm* form = nullptr;
    TLabel* label = nullptr;
};

// Setting the caption resizes the label to the measured text but keeps Left and Top at 12 and 34.
// A later font change resizes it again with no new caption.
TEST_F(LabelTest, AutoSizeFitsTheTextAndKeepsLeftAndTop) {
    EXPECT_TRUE(label->GetAutoSize());
    label->SetBounds(12, 34, 200, 100);
    label->SetCaption("Output folder:");
    TSize want = Measured("Output folder:");
    EXPECT_EQ(label->GetBoundsRect(), Bounds(12, 34, want.cx, want.cy));
    label->GetFont()->SetHeight(-20);
    TSize bigger = Measured("Output folder:");
    EXPECT_GT(bigger.cx, want.cx);
    EXPECT_EQ(label->GetWidth(), bigger.cx);
    EXPECT_EQ(label->GetHeight(), bigger.cy);
    EXPECT_EQ(label->GetLeft(), 12);
}

// An accented capital keeps its accent in an auto-sized label, at the program's small sizes as
// at larger ones: "\xC3\x84nderung" is not drawn as "Anderung", and the accent lies inside the label.
TEST_F(LabelTest, AccentedCapitalsKeepTheirAccents) {
    struct Case {
        const char* accented;
        const char* plain;
    };
    const Case words[] = {{"\xC3\x84nderung", "Anderung"}, {"\xC3\x84ndern", "Andern"}, {"\xC3\x89\x63riture", "Ecriture"},
                          {"\xC3\x96l", "Ol"}, {"\xC3\x9C\x62\x65r", "Uber"}, {"\xC3\x80 propos", "A propos"}};
    label->SetLeft(10);
    label->SetTop(10);
    for (const char* face : {"Tahoma", "MS Sans Serif"})
        for (int size : {7, 8, 9, 10, 12}) {
            label->GetFont()->SetName(face);
            label->GetFont()->SetSize(size);
            for (const Case& c : words) {
                SCOPED_TRACE(String(face) + " " + IntToStr(size) + " " + c.accented);
                label->SetCaption(c.plain);
                const Extent plain = Find(RGB(0, 0, 0));
                label->SetCaption(c.accented);
                const Extent accented = Find(RGB(0, 0, 0));
                // The plain word must have drawn ink, or the comparison below would compare two
                // sentinel values.
                ASSERT_GE(plain.maxY, 0);
                EXPECT_LT(accented.minY, plain.minY) << "the accent above the capital is drawn";
                EXPECT_GE(accented.minY, 0);
            }
        }
}

// Clearing a non-empty caption leaves the label one line high, the height of a single space,
// rather than zero.
TEST_F(LabelTest, AutoSizeOfAnEmptyCaptionIsOneLineHigh) {
    label->SetCaption("x");
    label->SetCaption("");
    EXPECT_EQ(label->GetHeight(), Measured(" ").cy);
    EXPECT_GT(label->GetHeight(), 0);
}

// With ShowAccelChar on, the & only marks the next letter and takes no width, so the label is as
// wide as "Folder". Turned off, DT_NOPREFIX measures the & as an ordinary character and the label
// grows.
TEST_F(LabelTest, AccelCharsAreNotMeasuredUnlessShowAccelCharIsOff) {
    label->SetCaption("&Folder");
    EXPECT_EQ(label->GetWidth(), Measured("Folder").cx);
    label->SetShowAccelChar(false);
    EXPECT_EQ(label->GetWidth(), Measured("&Folder", DT_NOPREFIX).cx);
    EXPECT_GT(label->GetWidth(), Measured("Folder").cx);
}

// Auto-size is switched on only after the 80-pixel width and wrapping are set, so the width stays
// and only the height follows the wrapped text. More than two line heights proves it wrapped onto
// at least three lines.
TEST_F(LabelTest, WordWrapKeepsTheWidthAndGrowsDown) {
    const String text = "a caption long enough to need several lines in a narrow label";
    label->SetAutoSize(false);
    label->SetBounds(5, 5, 80, 10);
    label->SetWordWrap(true);
    label->SetCaption(text);
    label->SetAutoSize(true);
    EXPECT_EQ(label->GetWidth(), 80);
    EXPECT_EQ(label->GetHeight(), Measured(text, DT_WORDBREAK, 80).cy);
    EXPECT_GT(label->GetHeight(), 2 * Measured("a").cy);
}

// The label spans 100..220. Right justification makes auto-size move Left so the right edge stays
// at 100 + 120 = 220 while the width shrinks to the text.
TEST_F(LabelTest, RightJustifiedAutoSizeKeepsTheRightEdge) {
    label->SetAutoSize(false);
    label->SetAlignment(taRightJustify);
    label->SetBounds(100, 10, 120, 20);
    label->SetCaption("Right");
    label->SetAutoSize(true);
    EXPECT_EQ(label->GetLeft() + label->GetWidth(), 220);
    EXPECT_EQ(label->GetWidth(), Measured("Right").cx);
}

TEST_F(LabelTest, AlignmentPlacesTheTextAcrossAFixedWidth) {
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 200, 20);
    label->SetCaption("WWW");
    int textWidth = Measured("WWW").cx;
    struct Case {
        TAlignment alignment;
        int expectedCentre;
    };
    // Expected ink centres across the 200-pixel label: half the text width for left, 100 for
    // centre, and 200 minus half the text width for right. The 3-pixel slack allows for ink not
    // filling the measured cell.
    const Case cases[] = {{taLeftJustify, textWidth / 2}, {taCenter, 100}, {taRightJustify, 200 - textWidth / 2}};
    for (const Case& c : cases) {
        label->SetAlignment(c.alignment);
        Extent e = Find(ColorToRGB(clBlack));
        ASSERT_GE(e.maxX, 0);
        EXPECT_NEAR((e.minX + e.maxX) / 2.0, c.expectedCentre, 3) << c.alignment;
    }
}

TEST_F(LabelTest, LayoutPlacesTheTextVertically) {
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 100, 90);
    label->SetCaption("Wg");
    label->SetLayout(tlTop);
    Extent top = Find(ColorToRGB(clBlack));
    label->SetLayout(tlCenter);
    Extent centre = Find(ColorToRGB(clBlack));
    label->SetLayout(tlBottom);
    Extent bottom = Find(ColorToRGB(clBlack));
    ASSERT_GE(top.maxY, 0);
    int lineHeight = Measured("Wg").cy;
    EXPECT_LT(top.maxY, lineHeight);
    // Comparing minY deltas cancels where the glyph ink starts inside its line. With a line height
    // of 16, centring shifts the ink by (90 - 16) / 2 = 37 and bottom layout by 74.
    EXPECT_EQ(centre.minY - top.minY, (90 - lineHeight) / 2);
    EXPECT_EQ(bottom.minY - top.minY, 90 - lineHeight);
}

TEST_F(LabelTest, OpaqueLabelsFillTheirColourTransparentOnesDont) {
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 50, 20);
    label->SetCaption("");
    label->SetColor(clYellow);
    EXPECT_FALSE(label->GetTransparent());
    // With an empty caption, pixel (1,1) is pure background: yellow while opaque, the form's white
    // once transparent.
    EXPECT_EQ(PixelAt(label, 1, 1), ColorToRGB(clYellow));
    label->SetTransparent(true);
    EXPECT_EQ(PixelAt(label, 1, 1), ColorToRGB(clWhite));
}

TEST_F(LabelTest, ADisabledLabelDrawsEmbossedText) {
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 100, 30);
    label->SetCaption("WWW");
    label->SetColor(clYellow);  // neither highlight nor shadow
    Extent enabled = Find(ColorToRGB(clBlack));
    ASSERT_GE(enabled.maxX, 0);
    label->SetEnabled(false);
    Extent black = Find(ColorToRGB(clBlack));
    Extent highlight = Find(ColorToRGB(clBtnHighlight));
    Extent shadow = Find(ColorToRGB(clBtnShadow));
    // No black at all once disabled; the shadow copy starts exactly where the enabled text
    // started.
    EXPECT_EQ(black.maxX, -1);
    ASSERT_GE(shadow.maxX, 0);
    ASSERT_GE(highlight.maxX, 0);
    EXPECT_EQ(shadow.minX, enabled.minX);
    EXPECT_EQ(shadow.minY, enabled.minY);
    // The highlight copy shows one pixel further right and down than the shadow copy.
    EXPECT_EQ(highlight.maxX, shadow.maxX + 1);
    EXPECT_EQ(highlight.maxY, shadow.maxY + 1);
}

}  // namespace

namespace {

TEST_F(LabelTest, ItsAcceleratorFocusesTheFocusControlUntilThatIsFreed) {
    auto* target = new TPanel(form);
    target->SetParent(form);
    target->SetTabStop(true);
    label->SetCaption("Output &folder:");
    label->SetFocusControl(target);
    // 'x' is not the accelerator. 'F' matches the marked f of the caption whatever its case. With
    // ShowAccelChar off there is no accelerator. Deleting the target clears FocusControl, so the
    // label no longer answers its key.
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'x'), 0);
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'F'), 1);
    label->SetShowAccelChar(false);
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'F'), 0);
    label->SetShowAccelChar(true);
    delete target;
    EXPECT_EQ(label->GetFocusControl(), nullptr);
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'F'), 0);
}

}  // namespace
