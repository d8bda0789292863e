// The clip list editor adding files from a slow disk: the media library's reads are slowed, and
// while the files are read the window goes on repainting, its rows appear one by one and the
// progress window moves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "app/SetupClip_Window.h"
#include "core/MediaLibrary.h"
#include "core/Pubfunction.h"
#include "forms/Progress_Window.h"
#include "model/ClipRow.h"
#include "model/CustomClass.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win32/Win32Typed.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/StartUpFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace {

// Every read of the media library sleeps this long: a disk far slower than the test's own, so
// each file takes about a second to read.
constexpr const char* kReadDelayUs = "20000";

// Set before the library first reads in this program, since it takes the delay once.
const bool kSlowDisk = [] {
    setenv("CORVANE_TEST_READ_DELAY_US", kReadDelayUs, 1);
    return true;
}();

struct SlowClips : testing_vcl::TTempFolder {
    bool made = false;
    SlowClips() : TTempFolder("setupclip_slow") {
        if (Path().empty()) return;
        made = true;
        for (const char* name : {"one.mpg", "two.mpg", "three.mpg"}) {
            made = made && testing_vcl::Ffmpeg("-f lavfi -i testsrc=s=160x120:r=25:d=6 -c:v mpeg2video -aspect 4:3 -f vob",
                                               (*this)[name]);
        }
    }
};

const SlowClips& Clips() {
    static SlowClips f;
    return f;
}

// What a timer on the window's thread saw at each tick while the files were added.
struct TTickLog {
    int Ticks = 0;
    int Repaints = 0;               // ticks after which the window had painted what was asked
    std::set<int> ProgressSeen;     // the progress window's positions
    std::set<std::size_t> RowsSeen; // the number of clips in the list
};

class SetupClipSlowReadTest : public testing_vcl::TStartUpTest {
protected:
    SetupClipSlowReadTest() : TStartUpTest("setupclip_slow") {}
    testing_vcl::TScratchHome scratch;

    void SetUp() override {
        ASSERT_TRUE(kSlowDisk);
        ASSERT_TRUE(Clips().made);
        OpenProgramFolder("[Option]\nUseDefault=0\nOpenDialogFilter=Video|*.mpg\n");
        MakeStartUpWindows();
    }
    void TearDown() override {
        FreeStartUpWindows();
        Win32_UnregisterModule(MediaLibraryName);
    }
};

TEST_F(SetupClipSlowReadTest, TheWindowRepaintsAndTheProgressMovesWhileSlowFilesAreRead) {
    TSetupClipWindow* w = SetupClipWindow;
    w->SetBuilderMode();
    w->Show();

    // A spot of the window that a timer asks to be painted again at every tick; it counts its
    // paints, so a tick can tell whether the window painted since the last one.
    auto* spot = new TPaintBox(w);
    spot->SetParent(w);
    spot->SetBounds(700, 40, 8, 8);
    int paints = 0;
    bool rendering = false;
    spot->OnPaint = [&](TObject*) {
        if (!rendering) ++paints;
        spot->GetCanvas()->GetBrush()->SetColor(clBlack);
        spot->GetCanvas()->FillRect(TRect(0, 0, 8, 8));
    };
    TTickLog log;
    int paintsAtLastTick = -1;
    bool rendered = false;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject*) {
        ++log.Ticks;
        if (paintsAtLastTick >= 0 && paints > paintsAtLastTick) ++log.Repaints;
        paintsAtLastTick = paints;
        spot->Invalidate();
        if (ProgressWindow != nullptr) log.ProgressSeen.insert(ProgressWindow->GetProgressPosition());
        log.RowsSeen.insert(ClipInfo.size());
        // The window and its progress window halfway, as a person sees them.
        if (!rendered && ProgressWindow != nullptr && ProgressWindow->GetProgressPosition() == 1) {
            rendered = true;
            rendering = true;
            testing_vcl::SaveRender(w, "app", "clip_editor_adding_slow_files.png");
            testing_vcl::SaveRender(ProgressWindow, "app", "clip_editor_adding_slow_files_progress.png");
            rendering = false;
        }
    };

    ask.AnswerFiles({Clips()["one.mpg"], Clips()["two.mpg"], Clips()["three.mpg"]});
    testing_vcl::Click(w->suiImageButton_AddFile);
    timer.SetEnabled(false);

    ASSERT_EQ(ClipInfo.size(), 3u);
    EXPECT_EQ(ProgressWindow, nullptr);
    // The window's thread went on with its messages all along: the timer ticked and the window
    // repainted tick after tick.
    EXPECT_GE(log.Ticks, 10);
    EXPECT_GE(log.Repaints, log.Ticks / 2);
    // The progress window was seen before the first file, between the files and before the last;
    // the rows appeared one after the other meanwhile.
    EXPECT_EQ(log.ProgressSeen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(log.RowsSeen, (std::set<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(rendered);
}

// Closing the window and its other commands wait while a file is read: the close is refused and
// the clips read so far stay.
TEST_F(SetupClipSlowReadTest, TheWindowStaysOpenWhileAFileIsRead) {
    TSetupClipWindow* w = SetupClipWindow;
    w->SetBuilderMode();
    w->Show();
    int tries = 0;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject*) {
        if (tries >= 3) return;
        ++tries;
        testing_vcl::Click(w->suiImageButton_Close);
        testing_vcl::Click(w->suiImageButton_RemoveFile);
    };
    ask.AnswerFiles({Clips()["one.mpg"], Clips()["two.mpg"]});
    testing_vcl::Click(w->suiImageButton_AddFile);
    timer.SetEnabled(false);

    EXPECT_EQ(tries, 3);
    EXPECT_TRUE(w->GetVisible());
    ASSERT_EQ(ClipInfo.size(), 2u);
    EXPECT_EQ(w->SelectedClip(), ClipInfo[0]);
}

// Choosing another clip while the preview still reads the first one's picture: the library lets
// that read finish before the preview ends, and the window goes on repainting meanwhile.
TEST_F(SetupClipSlowReadTest, TheWindowRepaintsWhileThePreviewOfTheLastClipEnds) {
    TSetupClipWindow* w = SetupClipWindow;
    w->SetBuilderMode();
    w->Show();
    ask.AnswerFiles({Clips()["one.mpg"], Clips()["two.mpg"]});
    testing_vcl::Click(w->suiImageButton_AddFile);
    ASSERT_EQ(ClipInfo.size(), 2u);
    ASSERT_EQ(w->SelectedClip(), ClipInfo[0]);

    auto* spot = new TPaintBox(w);
    spot->SetParent(w);
    spot->SetBounds(700, 40, 8, 8);
    int paints = 0;
    spot->OnPaint = [&](TObject*) { ++paints; };
    bool choosing = false;
    int ticksWhileChoosing = 0;
    int paintsWhileChoosing = 0;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject*) {
        if (!choosing) return;
        ++ticksWhileChoosing;
        paintsWhileChoosing = paints;
        spot->Invalidate();
    };

    // The first clip's preview seeks to its start, then the second clip is chosen at once.
    w->suiEdit_Start->SetText("00:00:03");  // a clip this short starts at 0 whatever is typed
    testing_vcl::Click(w->suiImageButton_ConfirmStart);
    ASSERT_TRUE(w->IsSeeking());
    choosing = true;
    paints = 0;
    testing_vcl::Click(ClipInfo[1]->ListRow);
    choosing = false;
    timer.SetEnabled(false);

    EXPECT_EQ(w->SelectedClip(), ClipInfo[1]);
    EXPECT_FALSE(w->IsSeeking());
    EXPECT_GE(ticksWhileChoosing, 3);
    EXPECT_GE(paintsWhileChoosing, 2);
}

}  // namespace
