/*
 * Runs each dialog entry point against a scripted interaction service instead of the toolkit's
 * windows. The fixture installs a TScriptedInteraction for the length of each test, so MessageDlg,
 * ShowMessage, SelectDirectory, the file and colour dialogs and ShowModal all record a question in
 * `ask.Questions` and take the next queued answer of their kind. A question with no answer queued
 * is cancelled at once and counted in `Unanswered`, and a modal form whose action never ends its
 * loop is cancelled by a timeout and reported in `Failures`. Two plain tests check how interaction
 * services nest and how filter strings are converted for the toolkit.
 */
#include "platform/vcl/Dialogs.h"

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/QtDialogs.h"
#include "platform/vcl/StringList.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestHelpers.h"

namespace {

using testing_vcl::TInstallInteraction;
using testing_vcl::TQuestionKind;
using testing_vcl::TScriptedInteraction;

// Members are built in declaration order, so `ask` exists before `installed` takes a reference to
// it. Destruction runs in reverse, so the previous service is restored before `ask` goes away.
class DialogsTest : public ::testing::Test {
protected:
    TScriptedInteraction ask;
    TInstallInteraction installed{ask};
};

// ---- message boxes ----------------------------------------------------------------------------

TEST_F(DialogsTest, MessageDlgAsksWithTypeCaptionAndButtonsAndReturnsTheAnswer) {
    // The title is the expected caption of the mtCustom case. Application is shared by every test,
    // so each test that checks a title sets it itself.
    Application->SetTitle("DVD Maker");
    struct Case {
        TMsgDlgType type;
        const char* caption;
    };
    const Case cases[] = {
        {mtWarning, "Warning"}, {mtError, "Error"}, {mtInformation, "Information"},
        {mtConfirmation, "Confirm"}, {mtCustom, "DVD Maker"},
    };
    // One mrNo is queued for each case and each call uses one, so the check at the end finds no
    // question left unanswered.
    ask.MessageAnswers.assign(std::size(cases), mrNo);
    for (const Case& c : cases) {
        EXPECT_EQ(MessageDlg("Save the project?", c.type, mbYesNoCancel, 0), mrNo);
        // Each call appends exactly one question, so back() is the one this call just asked.
        const auto& q = ask.Questions.back();
        EXPECT_EQ(q.Kind, TQuestionKind::MessageBox);
        EXPECT_EQ(q.Text, "Save the project?");
        EXPECT_EQ(q.Caption, c.caption);
        EXPECT_EQ(q.DlgType, c.type);
        EXPECT_EQ(q.Buttons, mbYesNoCancel);
    }
    EXPECT_EQ(ask.Unanswered, 0);
}

// The words a program sets (its interface language's) are the boxes' titles and buttons; the
// toolkit's own English words never show.
TEST_F(DialogsTest, TitlesAndButtonsTakeTheWordsSet) {
    // Before any words are set, the boxes use the default English words, with '&' marking the
    // accelerator letter.
    EXPECT_EQ(QtDialogs_DescribeMessageBox("Confirm", mbYesNoCancel), (std::vector<String>{"Confirm", "&Yes", "&No", "Cancel"}));
    TMsgDlgWords words;
    words.Confirm = "Bestätigen";
    words.Warning = "Warnung";
    words.Yes = "&Ja";
    words.No = "&Nein";
    words.Cancel = "Abbrechen";
    words.All = "&Alle";
    // The words are global state, so the test puts the defaults back before it ends; later tests
    // then see English captions again.
    SetMsgDlgWords(words);
    EXPECT_EQ(QtDialogs_DescribeMessageBox(MessageDlgCaption(mtConfirmation), mbYesNoCancel),
              (std::vector<String>{"Bestätigen", "&Ja", "&Nein", "Abbrechen"}));
    // No word is set for OK, so it keeps its default, while All takes the word that was set.
    EXPECT_EQ(QtDialogs_DescribeMessageBox("t", TMsgDlgButtons{mbOK, mbAll}), (std::vector<String>{"t", "OK", "&Alle"}));
    ask.MessageAnswers.push_back(mrYes);
    EXPECT_EQ(MessageDlg("Weiter?", mtWarning, mbYesNoCancel, 0), mrYes);
    EXPECT_EQ(ask.Questions.back().Caption, "Warnung");
    EXPECT_EQ(MessageDlgButtonCaption(TMsgDlgBtn::mbCancel), "Abbrechen");
    // An empty TMsgDlgWords brings back the defaults, as the Confirm caption checked next shows.
    SetMsgDlgWords(TMsgDlgWords{});
    EXPECT_EQ(MessageDlgCaption(mtConfirmation), "Confirm");
}

TEST_F(DialogsTest, UnscriptedQuestionsAreCancelledAtOnceAndCounted) {
    // Nothing is queued, so the box answers mrCancel at once instead of waiting on a window.
    EXPECT_EQ(MessageDlg("Really?", mtConfirmation, mbYesNo, 0), mrCancel);
    EXPECT_EQ(MessageDlg("Really?", mtWarning, {}, 0), mrCancel);
    // An empty button set reaches the service as a single OK button.
    EXPECT_EQ(ask.Questions.back().Buttons, (TMsgDlgButtons{mbOK}));  // no buttons means OK
    String dir = "/start";
    // A cancelled folder choice returns false and leaves the caller's start folder untouched.
    EXPECT_FALSE(SelectDirectory("Pick", "MyComputer", dir));
    EXPECT_EQ(dir, "/start");
    // Three unanswered questions: the two message boxes and the folder choice.
    EXPECT_EQ(ask.Unanswered, 3);
}

TEST_F(DialogsTest, ShowMessageIsAnOkBoxWithTheApplicationTitle) {
    Application->SetTitle("Title here");
    ask.MessageAnswers.push_back(mrOk);
    ShowMessage("Done.");
    ASSERT_EQ(ask.Questions.size(), 1u);
    EXPECT_EQ(ask.Questions[0].Caption, "Title here");
    EXPECT_EQ(ask.Questions[0].Buttons, (TMsgDlgButtons{mbOK}));
    EXPECT_EQ(ask.Questions[0].Text, "Done.");
}

// A plain test with no fixture, so that the original service is still in place when it starts.
TEST(InstallInteraction, NestsAndRestoresThePreviousService) {
    TInteractionService* original = GetInteractionService();
    // With nothing installed, the service in use is the toolkit's own.
    EXPECT_EQ(original, QtInteractionService());
    TScriptedInteraction outer, inner;
    {
        TInstallInteraction a(outer);
        {
            TInstallInteraction b(inner);
            EXPECT_EQ(GetInteractionService(), &inner);
        }
        EXPECT_EQ(GetInteractionService(), &outer);
    }
    EXPECT_EQ(GetInteractionService(), original);
    // Setting nullptr falls back to the toolkit service and never leaves the service empty.
    SetInteractionService(&outer);
    SetInteractionService(nullptr);
    EXPECT_EQ(GetInteractionService(), QtInteractionService());
}

// ---- file dialogs -----------------------------------------------------------------------------

TEST_F(DialogsTest, OpenDialogSendsItsSettingsAndTakesTheFiles) {
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("Video|*.avi;*.mpg|All files|*.*");
    dialog.SetFilterIndex(2);
    dialog.SetTitle("Add clips");
    dialog.SetInitialDir("/videos");
    // Adding to GetOptions() keeps the options the dialog already has and adds the two flags.
    dialog.SetOptions(dialog.GetOptions() + TOpenOptions{ofAllowMultiSelect, ofFileMustExist});
    // The second argument is the filter the user picked. It is taken back into FilterIndex, which
    // is why 2 becomes 1 after Execute.
    ask.AnswerFiles({"/videos/a.avi", "/videos/b.mpg"}, 1);

    ASSERT_TRUE(dialog.Execute());
    ASSERT_EQ(ask.Questions.size(), 1u);
    const TFileDialogRequest& r = ask.Questions[0].File;
    EXPECT_FALSE(r.Save);
    EXPECT_EQ(r.Filter, "Video|*.avi;*.mpg|All files|*.*");
    EXPECT_EQ(r.FilterIndex, 2);
    EXPECT_EQ(r.Title, "Add clips");
    EXPECT_EQ(r.InitialDir, "/videos");
    EXPECT_TRUE(r.MultiSelect);
    EXPECT_TRUE(r.FileMustExist);
    EXPECT_FALSE(r.OverwritePrompt);
    // Every chosen file goes into Files, in order, and FileName is the first of them.
    ASSERT_EQ(dialog.GetFiles()->Count(), 2);
    EXPECT_EQ(dialog.GetFiles()->Strings(1), "/videos/b.mpg");
    EXPECT_EQ(dialog.GetFileName(), "/videos/a.avi");
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
}

TEST_F(DialogsTest, CancelledOpenDialogChangesNothing) {
    TOpenDialog dialog(nullptr);
    dialog.SetFileName("/old.avi");
    dialog.SetFilterIndex(3);
    ask.AnswerFiles({"/x.avi"});
    ASSERT_TRUE(dialog.Execute());
    // The second Execute is cancelled. It returns false and keeps the file, file list and filter
    // index from the first answer, not the values set before it.
    ask.CancelFile();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.GetFileName(), "/x.avi");
    EXPECT_EQ(dialog.GetFiles()->Count(), 1);
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    // The second request offers the previous choice as its file name. MultiSelect is off because
    // the options were never changed.
    EXPECT_EQ(ask.Questions[1].File.FileName, "/x.avi");  // the last choice is offered again
    EXPECT_FALSE(ask.Questions[1].File.MultiSelect);
}

TEST_F(DialogsTest, SaveDialogPromptsForOverwriteAndAddsTheDefaultExtension) {
    TSaveDialog dialog(nullptr);
    dialog.SetFilter("JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp");
    dialog.SetDefaultExt("jpg");
    dialog.SetOptions({ofOverwritePrompt, ofAllowMultiSelect});
    // Two answers are queued for the two Execute calls. The first names a file with no extension.
    ask.AnswerFiles({"/pics/shot"}, 2);
    ask.AnswerFiles({"/pics/shot.bmp"}, 2);
    ASSERT_TRUE(dialog.Execute());
    const TFileDialogRequest& r = ask.Questions[0].File;
    EXPECT_TRUE(r.Save);
    EXPECT_TRUE(r.OverwritePrompt);
    // ofAllowMultiSelect was set, but the request of a save dialog still asks for a single file.
    EXPECT_FALSE(r.MultiSelect);  // a save dialog names one file
    EXPECT_EQ(r.DefaultExt, "jpg");
    // DefaultExt is added to a name that has no extension. It is added even though the chosen
    // filter, 2, is the BMP one.
    EXPECT_EQ(dialog.GetFileName(), "/pics/shot.jpg");
    EXPECT_EQ(dialog.GetFilterIndex(), 2);
    ASSERT_TRUE(dialog.Execute());
    // A name that already has an extension keeps it.
    EXPECT_EQ(dialog.GetFileName(), "/pics/shot.bmp");
}

TEST(FilterConversion, VclFiltersBecomeToolkitNameFilters) {
    struct Case {
        const char* vcl;
        std::vector<String> qt;
    };
    // Each name|patterns pair becomes "name (patterns)", with ';' and blanks between patterns
    // turned into single spaces and "*.*" turned into "*". A trailing parenthesised list of the
    // same patterns is replaced, not repeated, while other parenthesised text stays. An empty
    // pattern part means "*", and text with no '|' gives no filter.
    const Case cases[] = {
        {"Video|*.avi;*.mpg|All files|*.*", {"Video (*.avi *.mpg)", "All files (*)"}},
        {"JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp", {"JPG (*.jpg)", "BMP (*.bmp)"}},
        {"Subtitles (*.srt, *.sub)|*.srt; *.sub", {"Subtitles (*.srt *.sub)"}},
        {"Video (AVI, MPG)|*.avi;*.mpg", {"Video (AVI, MPG) (*.avi *.mpg)"}},
        {"|*.txt", {"(*.txt)"}},
        {"Text|", {"Text (*)"}},
        {"Only a name", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(VclFilterToQtFilters(c.vcl), c.qt) << c.vcl;
    // The single-string form joins the converted filters with ";;".
    EXPECT_EQ(VclFilterToQt("Video|*.avi;*.mpg|All files|*.*"), "Video (*.avi *.mpg);;All files (*)");
}

// ---- folders and colours ----------------------------------------------------------------------

TEST_F(DialogsTest, SelectDirectoryPassesCaptionRootAndStartAndTakesTheAnswer) {
    // The second, empty answer cancels the second call.
    ask.DirectoryAnswers.push_back(String("/out"));
    ask.DirectoryAnswers.push_back(std::nullopt);
    String dir = "/home";
    ASSERT_TRUE(SelectDirectory("Please select output folder!", "MyComputer", dir));
    EXPECT_EQ(dir, "/out");
    const auto& q = ask.Questions[0];
    EXPECT_EQ(q.Kind, TQuestionKind::SelectDirectory);
    EXPECT_EQ(q.Caption, "Please select output folder!");
    EXPECT_EQ(q.Root, "MyComputer");
    EXPECT_EQ(q.Directory, "/home");
    // An empty root is passed through, and the cancelled call keeps the folder from the first
    // answer.
    EXPECT_FALSE(SelectDirectory("again", "", dir));
    EXPECT_EQ(dir, "/out");
}

TEST_F(DialogsTest, ColorDialogOffersItsColourAndTakesTheChoice) {
    TColorDialog dialog(nullptr);
    dialog.SetColor(0x00336699);
    ask.ColorAnswers.push_back(TColor{0x00FF0000});
    // The empty answer cancels the second Execute, which keeps the colour chosen the first time.
    ask.ColorAnswers.push_back(std::nullopt);
    ASSERT_TRUE(dialog.Execute());
    // The request carries the colour the dialog held before it ran.
    EXPECT_EQ(ask.Questions[0].Color, 0x00336699);
    EXPECT_EQ(dialog.GetColor(), 0x00FF0000);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.GetColor(), 0x00FF0000);
}

// ---- modal forms ------------------------------------------------------------------------------

TEST_F(DialogsTest, ScriptedModalActionEndsTheLoopWithItsResult) {
    TForm form(nullptr);
    form.SetCaption("Options");
    // The scripted action ends the form's modal loop with mrOk, and ShowModal returns that result.
    ask.AnswerModal(mrOk);
    EXPECT_EQ(form.ShowModal(), mrOk);
    // Of() keeps only the questions of one kind; a single modal question is expected here.
    ASSERT_EQ(ask.Of(TQuestionKind::ShowModal).size(), 1u);
    EXPECT_EQ(ask.Questions[0].Form, &form);
    EXPECT_EQ(ask.Questions[0].Caption, "Options");
    // The form is hidden again once its modal loop has ended.
    EXPECT_FALSE(form.GetVisible());
    EXPECT_TRUE(ask.Failures.empty());
}

TEST_F(DialogsTest, AModalFormWithoutAScriptIsNotRun) {
    TForm form(nullptr);
    // With no modal action queued, the form is not run: it returns mrCancel, stays hidden and is
    // counted as unanswered.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.GetVisible());
    EXPECT_EQ(ask.Unanswered, 1);
}

TEST_F(DialogsTest, TheGuardCancelsAModalLoopThatNeverEnds) {
    TForm form(nullptr);
    form.SetName("Stuck");
    // The queued action does nothing, so the loop would never end. After 50 ms the guard cancels
    // it and records a failure whose text contains the form's Name.
    ask.ModalTimeoutMs = 50;
    ask.ModalActions.push_back([](TCustomForm*) {});
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(ask.Failures.size(), 1u);
    EXPECT_NE(ask.Failures[0].find("Stuck"), String::npos);
}

}  // namespace
