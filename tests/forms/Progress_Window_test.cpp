/*
 * Tests TProgressWindow from the outside, reading back only what it shows: the percent label's
 * caption and the width of the bar image. Start(max, n) shows the window with a caption chosen by
 * n and resets the display to 0 %. StepIt then advances the position, and the shown percent is
 * that position over max through ProgressPercent. The bar's width is 258 × percent / 100,
 * truncated. The window refuses each close, and ApplyLanguage takes its texts from the language
 * file's [ProgressWindow] section.
 */
#include "forms/Progress_Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "tests/support/TempFolder.h"

namespace {

// What the window shows at one moment, read back by Shown().
struct TShown {
    String Percent;
    int BarWidth;
};

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override { m_window = std::make_unique<TProgressWindow>(nullptr); }
    // Reads both controls afresh at each call, so a check after SetPercent or StepIt sees the new
    // state.
    TShown Shown() const {
        return {m_window->Label_Percent->GetCaption(), m_window->Image_Progress->GetWidth()};
    }
    std::unique_ptr<TProgressWindow> m_window;
};

TEST_F(ProgressWindowTest, IsASkinnedStayOnTopWindowWithTheBarOverItsGroove) {
    EXPECT_EQ(m_window->GetFormStyle(), fsStayOnTop);
    EXPECT_EQ(m_window->GetPosition(), poScreenCenter);
    EXPECT_TRUE(m_window->GetDoubleBuffered());
    EXPECT_EQ(m_window->GetClientWidth(), 370);
    EXPECT_EQ(m_window->GetClientHeight(), 79);
    // The bar's full width, 258, is the width the cases below expect at 100 %.
    EXPECT_EQ(m_window->Image_Progress->GetBoundsRect(), Bounds(57, 53, 258, 10));
    EXPECT_EQ(m_window->Label_Text->GetBoundsRect(), Bounds(19, 24, 327, 17));
    EXPECT_EQ(m_window->Label_Percent->GetBoundsRect(), Bounds(170, 51, 32, 13));
    EXPECT_EQ(m_window->Label_Percent->GetAlignment(), taRightJustify);
    EXPECT_EQ(m_window->Label_Text->GetAlignment(), taCenter);
}

// One SetPercent call: the value given, the caption expected and the bar width expected, where
// width = 258 × percent / 100 truncated.
struct TPercentCase {
    int Percent;
    const char* Label;
    int BarWidth;
};

TEST_F(ProgressWindowTest, SetPercentHoldsTheValueToZeroToHundred) {
    // Values outside 0..100 show the nearer end. The widths truncate: 42 gives 108.36, so 108; 99
    // gives 255.42, so 255; 1 gives 2.58, so 2.
    const TPercentCase cases[] = {
        {-5, "0 %", 0}, {0, "0 %", 0}, {1, "1 %", 2}, {42, "42 %", 108}, {99, "99 %", 255},
        {100, "100 %", 258}, {150, "100 %", 258},
    };
    for (const TPercentCase& c : cases) {
        SCOPED_TRACE(c.Percent);
        m_window->SetPercent(c.Percent);
        EXPECT_EQ(Shown().Percent, c.Label);
        EXPECT_EQ(Shown().BarWidth, c.BarWidth);
    }
}

// A Start maximum and the state after each of three StepIt calls.
struct TStepsCase {
    int Max;
    TPercentCase After[3];
};

TEST_F(ProgressWindowTest, StartShowsTheMessageAtZeroAndEachStepAdvancesTheBar) {
    // Percent truncates: with max 3, step 2 is 66 % and width 170. With max 9 only three of the
    // nine steps are taken, ending at 33 % and 85.
    const TStepsCase cases[] = {
        {3, {{1, "33 %", 85}, {2, "66 %", 170}, {3, "100 %", 258}}},
        {9, {{1, "11 %", 28}, {2, "22 %", 56}, {3, "33 %", 85}}},
    };
    for (const TStepsCase& c : cases) {
        SCOPED_TRACE(c.Max);
        // Starts from a nonzero percent so the checks prove that Start itself resets the display.
        m_window->SetPercent(70);
        m_window->Start(c.Max, 50);
        EXPECT_TRUE(m_window->GetVisible());
        // Start's second argument picks the caption: 50 shows this text, 49 the one checked below.
        EXPECT_EQ(m_window->Label_Text->GetCaption(), "Adding Clip(s)");
        EXPECT_EQ(Shown().Percent, "0 %");
        EXPECT_EQ(Shown().BarWidth, 0);
        for (const TPercentCase& step : c.After) {
            m_window->StepIt();
            // GetProgressPosition reports the step count, which the Percent field holds here, not
            // a percentage.
            EXPECT_EQ(m_window->GetProgressPosition(), step.Percent);
            EXPECT_EQ(Shown().Percent, step.Label);
            EXPECT_EQ(Shown().BarWidth, step.BarWidth);
        }
    }
}

TEST_F(ProgressWindowTest, PositionsBeyondTheEndsShowTheEnds) {
    m_window->Start(4, 49);
    EXPECT_EQ(m_window->Label_Text->GetCaption(), "Creating Menu Image...");
    // Positions below 0 or above the maximum of 4 show the ends, not a negative or overflowing
    // percent.
    m_window->SetPosition(-2);
    EXPECT_EQ(Shown().Percent, "0 %");
    m_window->SetPosition(9);
    EXPECT_EQ(Shown().Percent, "100 %");
    m_window->SetPosition(2000000000);  // position x 100 is past the int range
    EXPECT_EQ(Shown().Percent, "100 %");
}

TEST_F(ProgressWindowTest, AWindowStartedWithNoStepsShowsCompleteWhenSteppedInsteadOfFaulting) {
    // A maximum of zero or below must not be divided by; any position then shows 100 % and a full
    // bar.
    for (int max : {0, -3}) {
        SCOPED_TRACE(max);
        m_window->Start(max, 50);
        EXPECT_EQ(Shown().Percent, "0 %");
        m_window->StepIt();
        EXPECT_EQ(Shown().Percent, "100 %");
        EXPECT_EQ(Shown().BarWidth, 258);
        m_window->SetPosition(0);
        EXPECT_EQ(Shown().Percent, "100 %");
    }
}

// The bar is painted at every step while its caller keeps the thread busy: nothing runs the
// message loop between showing the window and its steps, as when clips are added.
TEST_F(ProgressWindowTest, TheBarIsPaintedAtEveryStepWithoutTheLoopRunning) {
    int barPaints = 0;
    // Wraps the bar's window procedure to count WM_PAINT. The old procedure is still called, so
    // the bar paints as usual.
    const TWndMethod old = m_window->Image_Progress->WindowProc;
    m_window->Image_Progress->WindowProc = [&barPaints, old](TMessage& m) {
        if (m.Msg == WM_PAINT) ++barPaints;
        old(m);
    };
    // No message loop runs between Start and the steps, so each paint counted must come from
    // StepIt itself.
    m_window->Start(4, 50);
    for (int step = 1; step <= 4; ++step) {
        const int before = barPaints;
        m_window->StepIt();
        EXPECT_GT(barPaints, before) << "step " << step;
    }
    // Puts the old procedure back before barPaints goes out of scope, since the wrapper holds it
    // by reference and the window outlives this body.
    m_window->Image_Progress->WindowProc = old;
}

// Each way of closing is refused: CloseQuery answers false, and the window stays visible after
// both the owner's Close and the widget's close.
TEST_F(ProgressWindowTest, RefusesEveryClose) {
    m_window->Start(2, 50);
    EXPECT_FALSE(m_window->CloseQuery());
    m_window->Close();  // the owner's request
    EXPECT_TRUE(m_window->GetVisible());
    EXPECT_FALSE(m_window->WidgetCloseRequested());  // the title bar's close, the system key
    EXPECT_TRUE(m_window->GetVisible());
}

// Percent is position × 100 / max, truncated: 1/3 gives 33, 10/1000 gives 1 and 1/1000 gives 0.
// Positions below 0 give 0, positions past max give 100, and any max of 0 or below gives 100.
TEST(ProgressPercent, DividesWithoutFaultingOnAnyMaximum) {
    struct {
        int Position, Max, Percent;
    } cases[] = {{0, 3, 0}, {1, 3, 33}, {3, 3, 100}, {5, 3, 100}, {-1, 3, 0}, {0, 0, 100}, {7, 0, 100},
                 {1, -1, 100}, {1, 1000, 0}, {10, 1000, 1}};
    for (const auto& c : cases) EXPECT_EQ(ProgressPercent(c.Position, c.Max), c.Percent) << c.Position << "/" << c.Max;
}

// The language file's texts reach the window's labels.
TEST(ProgressWindowLanguage, ApplyLanguageReadsTheWindowsSection) {
    testing_vcl::TTempFolder dir("progress-language");
    ASSERT_FALSE(dir.Path().empty());
    std::filesystem::create_directories(dir["Lang"]);
    // The file is written under Lang and loaded by bare name, so ExePath (set below) must point at
    // the temporary folder.
    std::ofstream(dir["Lang/Test.ini"]) << "[ProgressWindow]\nLabel_Text-Caption=Bitte warten\n"
                                           "Label_Text-FontName=Verdana\nLabel_Text-FontSize=9\n";
    // The language globals are shared with other tests, so they are saved here and restored at the
    // end.
    const String savedExePath = ExePath;
    TIniFile* savedIni = LanguageIni;
    const String savedLanguage = UILanguage;
    // Cleared so that the LanguageIni left after loading belongs to this test and is deleted
    // below.
    LanguageIni = nullptr;
    ExePath = dir.Path() + "/";
    {
        // Scoped so the window is destroyed before the globals it read are restored.
        TProgressWindow window(nullptr);
        ASSERT_TRUE(Language::LoadLanguageFile("Test.ini"));
        window.ApplyLanguage();
        EXPECT_EQ(window.Label_Text->GetCaption(), "Bitte warten");
        EXPECT_EQ(window.Label_Text->GetFont()->GetName(), "Verdana");
        EXPECT_EQ(window.Label_Text->GetFont()->GetSize(), 9);
    }
    // Frees what the load left in LanguageIni before the saved pointer is put back.
    delete LanguageIni;
    LanguageIni = savedIni;
    UILanguage = savedLanguage;
    ExePath = savedExePath;
}

}  // namespace
