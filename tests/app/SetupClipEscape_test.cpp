// Escape in the clip editor as a person meets it: a time edit holding a changed, unusable time
// takes Escape back to what it held; Escape never closes an editor that holds clips.
#include "app/SetupClip_Window.h"

#include <gtest/gtest.h>

#include "app/Main_Window.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "platform/vcl/Forms.h"
#include "platform/win32/Windows.h"
#include "skin/controls/SUIEdit.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/StartUpFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

using testing_vcl::TQuestionKind;

namespace {

struct Clip : testing_vcl::TTempFolder {
    bool made = false;
    Clip() : TTempFolder("clipescape_clip") {
        made = !Path().empty() &&
               testing_vcl::Ffmpeg("-f lavfi -i testsrc=s=160x120:r=25:d=20 -c:v mpeg2video -aspect 4:3 -f vob",
                                   (*this)["twenty.mpg"]);
    }
};

class SetupClipEscapeTest : public testing_vcl::TStartUpTest {
protected:
    SetupClipEscapeTest() : TStartUpTest("clipescape") {}
    testing_vcl::TScratchHome scratch;
    Clip clip;

    void SetUp() override {
        ASSERT_TRUE(clip.made);
        OpenProgramFolder("[Option]\nDVD5Size=46080\nUseDefault=0\nOpenDialogFilter=Video|*.mpg;*.avi\n");
        MakeStartUpWindows();
        SetupClipWindow->Grabber()->WaitPauseMs = 5;
        SetupClipWindow->Grabber()->TimeoutMs = 2000;
    }
    void TearDown() override {
        FreeStartUpWindows();
        Win32_UnregisterModule(MediaLibraryName);
    }
    TSetupClipWindow* W() const { return SetupClipWindow; }
    bool WaitIdle() { return testing_vcl::RunUntil([&] { return !W()->IsSeeking(); }, 20000); }
};

TEST_F(SetupClipEscapeTest, EscapeInAnEditWithAnUnusableTimeAbandonsTheEntryNotTheClips) {
    W()->SetBuilderMode();
    W()->Show();
    ask.AnswerFiles({clip["twenty.mpg"]});
    testing_vcl::Click(W()->suiImageButton_AddFile);
    ASSERT_EQ(ClipInfo.size(), 1u);
    ASSERT_TRUE(WaitIdle());
    TsuiMaskEdit* start = W()->suiEdit_Start;
    const String before = start->GetEditText();

    // The person goes into the start time, clears it and tabs on: the time left is no time, the
    // warning says so and the start edit keeps the keyboard.
    start->SetFocus();
    ASSERT_TRUE(testing_vcl::RunUntil([&] { return start->Focused(); }, 3000));
    start->SelectAll();
    testing_vcl::PressKey(W(), VK_DELETE);
    ASSERT_EQ(start->GetEditText(), "__:__:__");
    testing_vcl::PressKey(W(), VK_TAB);
    testing_vcl::RunUntil([&] { return !ask.Of(TQuestionKind::MessageBox).empty(); }, 3000);
    const auto warnings = ask.Of(TQuestionKind::MessageBox);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Text, "Invalid input value.  Use escape key to abandon changes.");
    ASSERT_TRUE(start->Focused());
    testing_vcl::SaveRender(W(), "app", "clip_editor_invalid_time.png");

    // Escape as told: the entry goes back to what it was; the editor and its clip stay.
    testing_vcl::PressKey(W(), VK_ESCAPE);
    testing_vcl::RunUntil([] { return false; }, 200);
    EXPECT_TRUE(W()->GetVisible());
    EXPECT_EQ(ClipInfo.size(), 1u);
    EXPECT_EQ(start->GetEditText(), before);
    EXPECT_FALSE(start->GetModified());
    testing_vcl::SaveRender(W(), "app", "clip_editor_escape_abandoned_entry.png");

    // Nor does a second Escape throw the list away: closing would discard it, so only the close
    // button, clicked, does that.
    testing_vcl::PressKey(W(), VK_ESCAPE);
    testing_vcl::RunUntil([] { return false; }, 200);
    EXPECT_TRUE(W()->GetVisible());
    EXPECT_EQ(ClipInfo.size(), 1u);
    testing_vcl::Click(W()->suiImageButton_Close);
    EXPECT_TRUE(testing_vcl::RunUntil([&] { return !W()->GetVisible(); }, 3000));
    EXPECT_TRUE(ClipInfo.empty()) << "closing discards the project";
}

}  // namespace
