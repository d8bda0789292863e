/*
 * Tests of the subtitle setup dialog. SetUp points ExePath at a temporary folder holding two
 * region lists, a settings file and an .srt file, and gives the clip a frame, a font and that
 * subtitle. Each test passes Edit a script that runs inside the modal loop SetupClip starts. The
 * script presses buttons or sets a modal result, and the test then checks the clip, Option.ini and
 * the questions the scripted interaction answered, such as file dialogs and message boxes. ExePath
 * and the font size and language globals are saved before each test and put back after it.
 */
#include "app/SetupSubtitle_Window.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "model/CustomClass.h"
#include "core/Language.h"
#include "forms/Option_Window.h"
#include "core/Pubfunction.h"
#include "model/ClipRow.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/PngWriter.h"
#include "tests/support/Fifo.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

using testing_vcl::ReadText;
using testing_vcl::WriteText;

namespace {

using testing_vcl::TQuestionKind;

class SetupSubtitleWindowTest : public ::testing::Test {
protected:
    // The three globals are saved before anything overwrites them, so TearDown can hand the next
    // test the values it found.
    void SetUp() override {
        m_savedExePath = ExePath;
        m_savedFontSize = i_FontSize;
        m_savedLanguage = i_SubTitleLanguageCodeIndex;
        // The trailing slash is added because ExePath is a folder prefix here; the ini files
        // written below sit directly in this folder.
        ExePath = m_dir.Path() + "/";
        // Language.ini lists two regions and Subtitle.ini one, so the language box should hold
        // three items with Language.ini's first (see
        // LanguageBoxListsLanguageIniThenSubtitleIniRegions).
        WriteText(m_dir["Language.ini"],
                  "[RegionCount]\nRegion=2\n[RegionLanguage]\nRegion0=English\nRegion1=Deutsch\n");
        WriteText(m_dir["Subtitle.ini"], "[RegionCount]\nRegion=1\n[RegionLanguage]\nRegion0=Klingon\n");
        // Option.ini holds five keys; OkWritesTheThreeKeysAndNothingElse checks that OK changes
        // only the language and size keys and leaves OutputFolder and DVDMenuDuration as written
        // here.
        WriteText(m_dir["Option.ini"], "[Option]\nOutputFolder=/tmp/out\nFontSize=20\nSubtitleLanguage=0\n"
                                       "MenuLanguage=0\nDVDMenuDuration=7\n");
        m_srt = m_dir["movie.srt"];
        WriteText(m_srt, "1\n00:00:01,000 --> 00:00:02,000\nHello\n");
        // These match the FontSize and SubtitleLanguage values in Option.ini;
        // MissingPathResetsLanguageAndSizeAlsoOnCancel changes them to see which values the dialog
        // falls back to.
        i_FontSize = 20;
        i_SubTitleLanguageCodeIndex = 0;
        // The window is made only after the ini files exist, since the tests that rewrite or
        // remove those files build a new window before looking at the box.
        m_window = std::make_unique<TSetupSubtitleWindow>(nullptr);
        m_clip = std::make_unique<TClipInfo>();
        // A 320 x 240 navy frame is the clip's picture; SetUpFromTheClip expects the preview to
        // end up with a graphic.
        std::unique_ptr<TBitmap> frame(testing_vcl::SolidBitmap(320, 240, clNavy));
        m_clip->SetPicture(frame.get());
        m_clip->s_SubtitleFile = m_srt;
        m_clip->s_SubtitleFontName = "DejaVu Sans";
        m_clip->i_SubtitleFontSize = 24;
        // Index 2 is the third entry of the language box, the one region read from Subtitle.ini.
        m_clip->i_SubtitleLanguageIndex = 2;
    }
    void TearDown() override {
        // The window and clip go first, while ExePath and the globals still hold this test's
        // values; the globals are restored only after that.
        m_window.reset();
        m_clip.reset();
        ExePath = m_savedExePath;
        i_FontSize = m_savedFontSize;
        i_SubTitleLanguageCodeIndex = m_savedLanguage;
    }
    // Shows the dialog for the clip; Script runs inside the modal loop.
    void Edit(const std::function<void(TSetupSubtitleWindow*)>& Script) {
        // The action is queued before SetupClip because SetupClip runs the modal loop and returns
        // only once the dialog is closed. Each script here closes it with Cancel, OK or
        // SetModalResult.
        m_ask.ModalActions.push_back([this, Script](TCustomForm*) { Script(m_window.get()); });
        m_window->SetupClip(m_clip.get());
    }
    static void Click(TsuiImageButton* Button) { Button->Click(); }

    testing_vcl::TTempFolder m_dir{"subtitledlg"};
    testing_vcl::TScriptedInteraction m_ask;
    // Built from m_ask and declared after it, so it is made after m_ask and destroyed before it.
    testing_vcl::TInstallInteraction m_installed{m_ask};
    String m_savedExePath;
    int m_savedFontSize = 0;
    int m_savedLanguage = 0;
    String m_srt;
    std::unique_ptr<TSetupSubtitleWindow> m_window;
    std::unique_ptr<TClipInfo> m_clip;
};

// Three items means two from Language.ini plus one from Subtitle.ini, in that order; the font face
// box stays hidden.
TEST_F(SetupSubtitleWindowTest, LanguageBoxListsLanguageIniThenSubtitleIniRegions) {
    TStrings* items = m_window->suiComboBox_SubtitleLanguage->GetItems();
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Strings(0), "English");
    EXPECT_EQ(items->Strings(2), "Klingon");
    EXPECT_FALSE(m_window->suiFontComboBox->GetVisible());
}

// A window built with neither region file present falls back to a single "Others" entry.
TEST_F(SetupSubtitleWindowTest, NoRegionFilesGiveTheSingleItemOthers) {
    std::filesystem::remove(m_dir["Language.ini"]);
    std::filesystem::remove(m_dir["Subtitle.ini"]);
    TSetupSubtitleWindow window(nullptr);
    TStrings* items = window.suiComboBox_SubtitleLanguage->GetItems();
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ(items->Strings(0), "Others");
}

TEST_F(SetupSubtitleWindowTest, DamagedRegionCountsListTheEntriesTheFilesHold) {
    // A count of 2147483647 still lists only the three entries the files hold; -7 lists none. The
    // flag big is true only for the string without a leading minus.
    for (const char* count : {"2147483647", "-7"}) {
        SCOPED_TRACE(count);
        const bool big = count[0] != '-';
        WriteText(m_dir["Language.ini"], "[RegionCount]\nRegion=" + String(count) +
                                             "\n[RegionLanguage]\nRegion0=English\nRegion1=Deutsch\n");
        WriteText(m_dir["Subtitle.ini"], "[RegionCount]\nRegion=" + String(count) + "\n[RegionLanguage]\nRegion0=Klingon\n");
        // The window is rebuilt after each rewrite because the region lists are read when it is
        // made.
        m_window = std::make_unique<TSetupSubtitleWindow>(nullptr);
        Edit([big](TSetupSubtitleWindow* w) {
            EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItems()->Count(), big ? 3 : 0);
            Click(w->suiImageButton_Cancel);
        });
    }
}

// The clip's index 2 selects the Subtitle.ini region, and the label names the file. Cancel leaves
// the clip's font size at 24.
TEST_F(SetupSubtitleWindowTest, SetUpFromTheClip) {
    Edit([](TSetupSubtitleWindow* w) {
        EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItemIndex(), 2);
        EXPECT_EQ(w->Label_Subtitle->GetCaption(), "Subtitle File  : movie.srt");
        EXPECT_EQ(w->s_SubtitlePath, w->Clip->s_SubtitleFile);
        EXPECT_NE(w->Image_Preview->GetPicture()->GetGraphic(), nullptr);
        w->SetModalResult(mrCancel);
    });
    EXPECT_EQ(m_clip->i_SubtitleFontSize, 24);
}

// The fallback to the defaults stays even when the person cancels.
TEST_F(SetupSubtitleWindowTest, MissingPathResetsLanguageAndSizeAlsoOnCancel) {
    // With the .srt gone the label reports no file, and the language and size come from the
    // globals (1 and 28). The clip keeps both even though the person cancels.
    std::filesystem::remove(m_srt.c_str());
    i_FontSize = 28;
    i_SubTitleLanguageCodeIndex = 1;
    Edit([](TSetupSubtitleWindow* w) {
        EXPECT_EQ(w->Label_Subtitle->GetCaption(), "No specified subtitle file");
        EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItemIndex(), 1);
        Click(w->suiImageButton_Cancel);
    });
    EXPECT_EQ(m_clip->i_SubtitleLanguageIndex, 1);
    EXPECT_EQ(m_clip->i_SubtitleFontSize, 28);
}

// Load is answered with other.srt, and the label shows it at once. Cancel still leaves the clip on
// movie.srt, and exactly one file dialog was asked, with the .srt filter.
TEST_F(SetupSubtitleWindowTest, LoadThenCancelLeavesTheClipAlone) {
    const String other = m_dir["other.srt"];
    WriteText(other, "");
    m_ask.AnswerFiles({other});
    Edit([](TSetupSubtitleWindow* w) {
        Click(w->suiImageButton_Load);
        EXPECT_EQ(w->Label_Subtitle->GetCaption(), "Subtitle File other.srt");
        Click(w->suiImageButton_Cancel);
    });
    EXPECT_EQ(m_clip->s_SubtitleFile, m_srt);
    const auto files = m_ask.Of(TQuestionKind::FileDialog);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].File.Filter, "Subtitle File (*.srt, *.SRT)|*.srt;*.SRT");
}

// A pipe named .srt (the production step would wait on it for ever) and a folder so named are
// refused when chosen, with an error box naming them; the clip keeps its subtitle and OK keeps it.
TEST_F(SetupSubtitleWindowTest, APipeOrAFolderIsRefusedWhenChosen) {
    // The pipe is filled with a subtitle, so comparing Unread with Written at the end shows the
    // dialog never read from it.
    testing_vcl::TFifo fifo(m_dir["pipe.srt"], "1\n00:00:01,000 --> 00:00:02,000\nHi\n\n");
    ASSERT_TRUE(fifo.Made());
    ASSERT_TRUE(std::filesystem::create_directory(m_dir["folder.srt"]));
    // The questions are cleared each round, so the single message box counted below belongs to
    // this choice only.
    for (const String& chosen : {fifo.Path(), m_dir["folder.srt"]}) {
        m_ask.Questions.clear();
        m_ask.AnswerFiles({chosen});
        Edit([](TSetupSubtitleWindow* w) {
            Click(w->suiImageButton_Load);
            // The refused choice does not reach the label, and OK then keeps movie.srt.
            EXPECT_EQ(w->Label_Subtitle->GetCaption(), "Subtitle File  : movie.srt");
            Click(w->suiImageButton_Ok);
        });
        EXPECT_EQ(m_clip->s_SubtitleFile, m_srt) << chosen;
        const auto boxes = m_ask.Of(TQuestionKind::MessageBox);
        ASSERT_EQ(boxes.size(), 1u) << chosen;
        EXPECT_EQ(boxes[0].Text, "This is no file the program can read (a folder, a pipe or a device?): " + chosen);
        EXPECT_EQ(boxes[0].DlgType, mtError);
    }
    EXPECT_EQ(fifo.Unread(), fifo.Written());
}

// A 3 x 3 marker on the clip's icon: it stays until the icon is drawn again.
void MarkIcon(TClipInfo* Clip) {
    // The marker is 3 pixels wide, so IconMarked can tell whether the dialog drew the icon again.
    ASSERT_NE(Clip->SrtIcon, nullptr);
    std::unique_ptr<TBitmap> marker(testing_vcl::SolidBitmap(3, 3, clLime));
    Clip->SrtIcon->GetPicture()->SetBitmap(marker.get());
}
// A redrawn icon counts as unmarked only if its width differs from the 3-pixel marker.
bool IconMarked(TClipInfo* Clip) { return Clip->SrtIcon->GetPicture()->GetWidth() == 3; }

// Clear followed by OK empties the clip's subtitle path, and the icon is redrawn.
TEST_F(SetupSubtitleWindowTest, ClearThenOkRemovesTheFileAndDisablesTheIcon) {
    MarkIcon(m_clip.get());
    Edit([](TSetupSubtitleWindow* w) {
        Click(w->suiImageButton_Clear);
        Click(w->suiImageButton_Ok);
    });
    EXPECT_EQ(m_clip->s_SubtitleFile, "");
    EXPECT_FALSE(IconMarked(m_clip.get()));
}

// OK with an unchanged path does not redraw the icon, so the marker survives.
TEST_F(SetupSubtitleWindowTest, OkWithTheSamePathLeavesTheIconUndrawn) {
    MarkIcon(m_clip.get());
    Edit([](TSetupSubtitleWindow* w) { Click(w->suiImageButton_Ok); });
    EXPECT_TRUE(IconMarked(m_clip.get()));
    EXPECT_EQ(m_clip->s_SubtitleFile, m_srt);
}

TEST_F(SetupSubtitleWindowTest, OkWritesTheThreeKeysAndNothingElse) {
    Edit([](TSetupSubtitleWindow* w) {
        w->suiComboBox_SubtitleLanguage->SetItemIndex(1);
        // The first size the box lists is chosen, falling back to 0 if it lists none; a listed
        // value is needed because unlisted ones are kept rather than taken (see
        // ValuesMissingFromTheBoxesAreKept).
        w->suiFontSizeComboBox->SetFontSize(w->suiFontSizeComboBox->GetItems()->Count() > 0
                                                ? StrToInt(w->suiFontSizeComboBox->GetItems()->Strings(0))
                                                : 0);
        Click(w->suiImageButton_Ok);
    });
    TIniFile ini(OptionFileName());
    // Both SubtitleLanguage and MenuLanguage take the chosen index 1, and FontSize takes the
    // clip's new size; the two other keys keep their SetUp values.
    EXPECT_EQ(ini.ReadInteger("Option", "SubtitleLanguage", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Option", "MenuLanguage", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Option", "FontSize", -1), m_clip->i_SubtitleFontSize);
    EXPECT_EQ(ini.ReadString("Option", "OutputFolder", ""), "/tmp/out");
    EXPECT_EQ(ini.ReadInteger("Option", "DVDMenuDuration", 0), 7);
    EXPECT_EQ(i_SubTitleLanguageCodeIndex, 1);
    EXPECT_EQ(m_clip->i_SubtitleLanguageIndex, 1);
    EXPECT_GT(m_clip->i_SubtitleFontSize, 0);
}

// A size or face the boxes do not list answers none there: the clip keeps its own values.
TEST_F(SetupSubtitleWindowTest, ValuesMissingFromTheBoxesAreKept) {
    // 997 is in no size list, and "No Such Face" in no font list, so OK must leave the clip, the
    // global and the FontSize key at these values.
    m_clip->i_SubtitleFontSize = 997;
    m_clip->s_SubtitleFontName = "No Such Face";
    i_FontSize = 997;
    Edit([](TSetupSubtitleWindow* w) { Click(w->suiImageButton_Ok); });
    EXPECT_EQ(m_clip->i_SubtitleFontSize, 997);
    EXPECT_EQ(m_clip->s_SubtitleFontName, "No Such Face");
    EXPECT_EQ(i_FontSize, 997);
    EXPECT_EQ(TIniFile(OptionFileName()).ReadInteger("Option", "FontSize", 0), 997);
}

TEST_F(SetupSubtitleWindowTest, LanguageBeyondTheRegionsShowsNoneAndIsKept) {
    // Index 9 is past the three entries, so the box shows -1, and OK keeps 9 rather than writing
    // the -1 back.
    m_clip->i_SubtitleLanguageIndex = 9;
    Edit([](TSetupSubtitleWindow* w) {
        EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItemIndex(), -1);
        Click(w->suiImageButton_Ok);
    });
    EXPECT_EQ(m_clip->i_SubtitleLanguageIndex, 9);
}

TEST_F(SetupSubtitleWindowTest, AFailedSettingsWriteIsReportedAndTheClipKeepsItsChoice) {
    // A folder named Option.ini makes the settings write fail. The clip still takes index 1, and
    // one message box reports the failure.
    std::filesystem::remove(m_dir["Option.ini"]);
    std::filesystem::create_directory(m_dir["Option.ini"]);
    Edit([](TSetupSubtitleWindow* w) {
        w->suiComboBox_SubtitleLanguage->SetItemIndex(1);
        Click(w->suiImageButton_Ok);
    });
    EXPECT_EQ(m_clip->i_SubtitleLanguageIndex, 1);
    EXPECT_EQ(m_ask.Of(TQuestionKind::MessageBox).size(), 1u);
}

// The settings file is there but cannot be read: OK keeps the clip's choice, says the settings
// were not saved, and leaves every byte of the file (the output folder, disc type, language).
TEST_F(SetupSubtitleWindowTest, AnUnreadableSettingsFileIsLeftByteForByte) {
    // The bytes are taken before the file is made unreadable, so they can be compared once read
    // access is restored after the dialog.
    const String before = ReadText(m_dir["Option.ini"]);
    testing_vcl::MakeUnreadableInOpenFolder(m_dir["Option.ini"].c_str());
    Edit([](TSetupSubtitleWindow* w) {
        w->suiComboBox_SubtitleLanguage->SetItemIndex(1);
        // The OK click runs inside the TAsOrdinaryUser scope, whose Ok() must hold first.
        testing_vcl::TAsOrdinaryUser user;
        ASSERT_TRUE(user.Ok());
        Click(w->suiImageButton_Ok);
    });
    ::chmod(m_dir["Option.ini"].c_str(), 0644);
    // The file must match its earlier bytes exactly, and the single message box must name
    // Option.ini.
    EXPECT_EQ(ReadText(m_dir["Option.ini"]), before);
    EXPECT_EQ(m_clip->i_SubtitleLanguageIndex, 1);
    ASSERT_EQ(m_ask.Of(TQuestionKind::MessageBox).size(), 1u);
    EXPECT_NE(m_ask.Of(TQuestionKind::MessageBox)[0].Text.find("Option.ini"), String::npos);
}

// Rows of the sample line in the 720 x 540 picture: white somewhere, none at or below 510.
void SampleRows(TBitmap* Picture, int& Top, int& Bottom) {
    // Top stays -1 if no pixel is white. Each row stops at its first white pixel, so Top is the
    // first row with any white and Bottom the last. For example, white in rows 480 to 495 gives
    // Top 480 and Bottom 495.
    Top = -1;
    Bottom = -1;
    for (int y = 0; y < Picture->GetHeight(); ++y)
        for (int x = 0; x < Picture->GetWidth(); x += 1)
            if (Picture->GetCanvas()->GetPixels(x, y) == clWhite) {
                if (Top < 0) Top = y;
                Bottom = y;
                break;
            }
}

// The sample is drawn at sizes 16 and 40. Its lowest white row must be above
// SubtitlePreviewBaseline by no more than the size, and SampleBottom must equal the baseline. The
// larger size must start higher, so tops[1] < tops[0].
TEST_F(SetupSubtitleWindowTest, TheSampleBottomStaysAt510ForTwoSizes) {
    int tops[2] = {};
    int index = 0;
    for (int size : {16, 40}) {
        m_clip->i_SubtitleFontSize = size;
        // The face name is cleared for both sizes, so only the size differs between the two
        // renders.
        m_clip->s_SubtitleFontName = "";
        Edit([&](TSetupSubtitleWindow* w) {
            ASSERT_NE(w->PreviewBitmap, nullptr);
            int top = 0, bottom = 0;
            SampleRows(w->PreviewBitmap, top, bottom);
            EXPECT_GE(top, 0);
            EXPECT_LT(bottom, SubtitlePreviewBaseline);
            EXPECT_GE(bottom, SubtitlePreviewBaseline - size);
            EXPECT_EQ(w->SampleBottom, SubtitlePreviewBaseline);
            tops[index] = top;
            if (size == 40) {
                // Only the size-40 render is saved as an image.
                testing_vcl::SaveRender(w, "app", "subtitle_dialog.png");
            }
            w->SetModalResult(mrCancel);
        });
        ++index;
    }
    EXPECT_LT(tops[1], tops[0]);
}

}  // namespace
