// The Compiler flow's VOB intake on the real media library, with VOBs made here: NTSC and PAL
// material, files that are no VOBs, the disc limit and the first 12.
#include "menu/SetupMenu_Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model/CustomClass.h"
#include "forms/Progress_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "menu/SetupMenu_WindowViews.h"
#include "platform/vcl/PngWriter.h"
#include "productionwindows/Compiler_Window.h"
#include "tests/support/Fifo.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace fs = std::filesystem;
using testing_vcl::TQuestionKind;
using testing_vcl::TRecordedQuestion;

using testing_vcl::ReadText;
using testing_vcl::WriteText;

namespace {

// ExePath is pointed here in SetUp and restored in TearDown.
fs::path DistDir() { return fs::path(TEST_PEER_DIR) / ".." / ".." / "dist"; }

// Two NTSC VOBs and one PAL VOB of a few seconds, and files named .vob that are none.
struct Fixtures : testing_vcl::TTempFolder {
    bool made = false;
    Fixtures() : TTempFolder("designer_vobs") {
        if (Path().empty()) return;
        // NTSC material is 720x480 at 30000/1001 frames a second and PAL is 720x576 at 25, both
        // MPEG-2 in a VOB container at 4:3.
        const std::string ntsc = " -c:v mpeg2video -r 30000/1001 -aspect 4:3 -f vob";
        const std::string pal = " -c:v mpeg2video -r 25 -aspect 4:3 -f vob";
        // made depends only on the three ffmpeg runs; the two text files are written whether or
        // not those succeed.
        made = testing_vcl::Ffmpeg("-f lavfi -i color=c=red:s=720x480:d=3" + ntsc, (*this)["ntsc_red.vob"]) &&
               testing_vcl::Ffmpeg("-f lavfi -i color=c=blue:s=720x480:d=3" + ntsc, (*this)["ntsc_blue.vob"]) &&
               testing_vcl::Ffmpeg("-f lavfi -i color=c=lime:s=720x576:d=3" + pal, (*this)["pal_green.vob"]);
        // Two files named .vob that are no video: one empty, one plain text.
        WriteText((*this)["empty.vob"], "");
        WriteText((*this)["notes.vob"], "these are my notes, not a film\n");
        if (made) {
            // Copies only the first 2048 bytes of a real VOB, so the file starts like one but
            // holds just that fragment of the three-second stream.
            std::ifstream in((*this)["ntsc_red.vob"], std::ios::binary);
            std::string head(2048, '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            WriteText((*this)["truncated.vob"], head);
        }
    }
};

// Built on first use and shared by all tests in the process.
const Fixtures& Vobs() {
    static Fixtures f;
    return f;
}

// A stand-in that notes, for every file asked about, the progress window's maximum (or -1 when
// none is open) and reads no file.
std::vector<int> g_progressSeen;
// Records one entry per query and returns -1. Any file handled through it is therefore refused,
// and no clip comes of it.
extern "C" int NotingInfo(const char*, int, std::int32_t*) {
    g_progressSeen.push_back(ProgressWindow != nullptr ? ProgressWindow->GetMax() : -1);
    return -1;
}
extern "C" int NoFrame(int, int, const char*, std::uint8_t**, std::int32_t*) { return -1; }

class DesignerIntakeTest : public ::testing::Test {
protected:
    testing_vcl::TScriptedInteraction ask;
    std::unique_ptr<testing_vcl::TInstallInteraction> installed;
    TSetupMenuWindow* window = nullptr;
    String savedExePath = ExePath;

    // Puts the window into the Compiler flow with DVD-5 and 4:3 selected, then shows it and fires
    // the menu timer, so each test starts from an empty, shown designer.
    void SetUp() override {
        ASSERT_TRUE(Vobs().made);
        ExePath = DistDir().string() + "/";
        i_CreateMenuSafeDistance = 10;
        // The disc sizes and per-minute figure are set here, so the capacity checks start from the
        // same values in every test.
        i_DVD5Size = 4480000;
        i_DVD9Size = 8704000;
        i_DiscSizePerMin = 60000;
        s_BackgroundSrcFile.clear();
        s_BackgroundMusicFile.clear();
        b_DVD5 = true;
        b_4_3 = true;
        installed = std::make_unique<testing_vcl::TInstallInteraction>(ask);
        window = new TSetupMenuWindow(nullptr);
        SetupMenuWindow = window;
        window->Grabber()->WaitPauseMs = 5;
        window->SetupForCompiler();
        window->FormShow(window);
        window->Timer_CreateMenuTimer(window);
    }
    void TearDown() override {
        delete window;
        Pubfunction::ClearTitleMenuLabel();
        Pubfunction::ClearClipInfo();
        Win32_UnregisterModule(MediaLibraryName);
        installed.reset();
        ExePath = savedExePath;
        Pubfunction::FreeSharedBitmaps();
    }
    // Answers the next file dialog with these fixture paths, then clicks the add-file button, as a
    // user choosing them would.
    void Add(const std::vector<std::string>& Names) {
        std::vector<String> files;
        for (const std::string& n : Names) files.push_back(Vobs()[n]);
        ask.AnswerFiles(files);
        testing_vcl::Click(window->suiImageButton_AddFile);
    }
    std::vector<TRecordedQuestion> Boxes() const { return ask.Of(TQuestionKind::MessageBox); }
};

TEST_F(DesignerIntakeTest, VobsBecomeClipsWithTitleButtonsAndChapterMenus) {
    // Two NTSC clips: each is expected to get a title button and a one-chapter menu, with no
    // message box and the busy and adding flags cleared afterwards.
    Add({"ntsc_red.vob", "ntsc_blue.vob"});
    const auto dialogs = ask.Of(TQuestionKind::FileDialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].File.Filter, "VOB File (*.vob,*.VOB)|*.vob");
    ASSERT_EQ(ClipInfo.size(), 2u);
    for (TClipInfo* clip : ClipInfo) {
        EXPECT_EQ(clip->s_VobFile, clip->s_FileName);
        EXPECT_TRUE(clip->b_AddLetterBox);
        EXPECT_EQ(clip->i_SourceHeight, 480);
        EXPECT_NE(clip->TitleButton, nullptr);
        ASSERT_NE(clip->ChapterMenu, nullptr);
        EXPECT_EQ(clip->ChapterMenu->Buttons.size(), 1u) << "3 seconds: one chapter";
    }
    EXPECT_EQ(ClipInfo[1]->MenuTile->GetLeft(), 102);
    EXPECT_EQ(window->SelectedClipItem, ClipInfo[0]->MenuTile) << "the first clip is selected";
    EXPECT_TRUE(window->b_TitleView);
    EXPECT_TRUE(Boxes().empty()) << "one standard, within the disc";
    EXPECT_FALSE(window->b_Busy);
    EXPECT_FALSE(window->b_AddingFiles);

    // Renders the filled designer to a PNG for inspection.
    window->Show();
    testing_vcl::RunFor(50);
    testing_vcl::SaveRender(window, "designer", "menu_designer_compiler.png");
}

TEST_F(DesignerIntakeTest, MixedStandardsAreNamedOnePerLineAndStopNext) {
    Add({"ntsc_red.vob", "ntsc_blue.vob"});
    // Adding a PAL clip to NTSC ones shows one box that lists each standard's files, one path per
    // line.
    Add({"pal_green.vob"});
    ASSERT_EQ(ClipInfo.size(), 3u);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, "Unmatched video format clips added.\nThe following clip(s) is(are) NTSC : \n" +
                                   Vobs()["ntsc_red.vob"] + "\n" + Vobs()["ntsc_blue.vob"] + "\n" +
                                   "The following clip(s) is(are) PAL : \n" + Vobs()["pal_green.vob"] + "\n");
    // Next refuses and repeats the box while the standards differ, and opens no dialog.
    EXPECT_FALSE(window->Next()) << "the designer stays while the standards are mixed";
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(ask.Of(TQuestionKind::ShowModal).empty());
    // With the PAL clip removed, Next opens the compiler window modally (the queued action cancels
    // it) and sets its title-menu and root-menu flags.
    window->Views().SelectClipItem(ClipInfo[2]->MenuTile);
    window->Views().RemoveSelectedClip();
    CompilerWindow = new TCompilerWindow(nullptr);
    CompilerWindow->b_TitleMenu = false;
    CompilerWindow->b_RootMenu = false;
    ask.ModalActions.push_back([](TCustomForm* Form) { Form->SetModalResult(mrCancel); });
    EXPECT_TRUE(window->Next());
    EXPECT_EQ(Boxes().size(), 2u);
    ASSERT_EQ(ask.Of(TQuestionKind::ShowModal).size(), 1u);
    EXPECT_EQ(ask.Of(TQuestionKind::ShowModal)[0].Form, CompilerWindow);
    EXPECT_TRUE(CompilerWindow->b_TitleMenu);
    EXPECT_TRUE(CompilerWindow->b_RootMenu);
    EXPECT_EQ(CompilerWindow->i_Aspect, 0) << "written by the aspect calls, none since it exists";
    // i_Aspect stays 0 until an aspect call writes it; SetAspect16x9 makes it 2.
    window->SetAspect16x9();
    EXPECT_EQ(CompilerWindow->i_Aspect, 2);
    delete CompilerWindow;
    CompilerWindow = nullptr;
}

TEST_F(DesignerIntakeTest, FilesThatAreNoVobsAreSkipped) {
    // Only the real VOB becomes a clip. The empty, text and 2048-byte files are dropped silently,
    // and the progress window is gone afterwards.
    Add({"empty.vob", "ntsc_red.vob", "notes.vob", "truncated.vob"});
    ASSERT_EQ(ClipInfo.size(), 1u);
    EXPECT_EQ(ClipInfo[0]->s_FileName, Vobs()["ntsc_red.vob"]);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ProgressWindow, nullptr);
}

// A pipe named like a VOB (its first bytes those of one) and a folder so named are skipped as
// the other files that are no VOBs; the intake does not stop to wait on the pipe, never reads
// it, and the VOB chosen with them is added.
TEST_F(DesignerIntakeTest, APipeOrAFolderIsSkippedUnread) {
    // The FIFO is written with a program-stream head, so its name and first bytes look like a
    // VOB's.
    testing_vcl::TTempFolder dir("designer_pipe");
    testing_vcl::TFifo fifo(dir["pipe.vob"], testing_vcl::ProgramStreamHead());
    ASSERT_TRUE(fifo.Made());
    ASSERT_TRUE(fs::create_directory(dir["folder.vob"]));
    ask.AnswerFiles({fifo.Path(), dir["folder.vob"], Vobs()["ntsc_red.vob"]});
    testing_vcl::Click(window->suiImageButton_AddFile);
    ASSERT_EQ(ClipInfo.size(), 1u);
    EXPECT_EQ(ClipInfo[0]->s_FileName, Vobs()["ntsc_red.vob"]);
    EXPECT_TRUE(Boxes().empty());
    // Unread equal to Written shows that the intake read nothing from the pipe.
    EXPECT_EQ(fifo.Unread(), fifo.Written());
}

// A VOB whose name the authoring project cannot carry (Latin-1 bytes) is refused when chosen,
// shown readably, before the run could fail late; the VOB chosen with it is added.
TEST_F(DesignerIntakeTest, ALatin1NameIsRefusedWhenChosen) {
    testing_vcl::TTempFolder dir("designer_latin1");
    // Copies a real VOB under a name with a byte outside ASCII, so only the name can cause the
    // refusal.
    fs::copy_file(Vobs()["ntsc_blue.vob"], dir["caf\xE9.vob"]);
    ask.AnswerFiles({dir["caf\xE9.vob"], Vobs()["ntsc_red.vob"]});
    testing_vcl::Click(window->suiImageButton_AddFile);
    ASSERT_EQ(ClipInfo.size(), 1u);
    EXPECT_EQ(ClipInfo[0]->s_FileName, Vobs()["ntsc_red.vob"]);
    ASSERT_EQ(Boxes().size(), 1u);
    // The error box gives message 230, then the path with that byte written as a backslash escape,
    // as the expected text has it.
    EXPECT_EQ(Boxes()[0].Text, Language::GetMessageText(230) + "\n" + dir["caf\\xE9.vob"]);
    EXPECT_EQ(Boxes()[0].DlgType, mtError);
}

TEST_F(DesignerIntakeTest, OverTheDiscLimitTellsWhichDiscToTake) {
    struct Case { bool dvd9; const char* message; };
    const Case cases[] = {
        {false, "Exceeding the DVD-5 disc media limite size. Please select DVD-9 to continue!"},
        {true, "Exceeding the DVD-9 disc media limite size. Please remove some clips to continue!"},
    };
    for (const Case& c : cases) {
        // Capacities of 1 make any clip exceed the limit. The DVD-5 message asks for DVD-9, and
        // the DVD-9 message asks for clips to be removed.
        window->i_DVD5Capacity = 1;
        window->i_DVD9Capacity = 1;
        if (c.dvd9) window->SelectDVD9(); else window->SelectDVD5();
        const size_t before = Boxes().size();
        Add({"ntsc_red.vob"});
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back().Text, c.message);
    }
    // Each case adds its clip despite the warning, so two remain.
    EXPECT_EQ(ClipInfo.size(), 2u) << "the clips stay";
}

TEST_F(DesignerIntakeTest, TheThirteenthClipHasNoTitleButtonAndNoChapterMenu) {
    // Thirteen copies of one VOB: the first 12 get title buttons and chapter menus, the thirteenth
    // neither.
    Add(std::vector<std::string>(13, "ntsc_red.vob"));
    ASSERT_EQ(ClipInfo.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_NE(ClipInfo[i]->TitleButton, nullptr) << i;
        EXPECT_NE(ClipInfo[i]->ChapterMenu, nullptr) << i;
    }
    EXPECT_EQ(ClipInfo[12]->TitleButton, nullptr);
    EXPECT_EQ(ClipInfo[12]->ChapterMenu, nullptr);
    // The strip's scroll thumb stays at the start.
    EXPECT_EQ(window->suiImagePanel_InfoMove->GetLeft(), 0) << "the thumb at the start shows the first six";
}

TEST_F(DesignerIntakeTest, SeveralFilesShowTheProgressAndOneDoesNot) {
    // Registers only the file-info and frame entry points, so the queries can be observed without
    // any file being read.
    Win32_RegisterModule(MediaLibraryName, {{"X_GetFileinfo_GetPic", reinterpret_cast<FARPROC>(&NotingInfo)},
                                            {"X_Get_Frame", reinterpret_cast<FARPROC>(&NoFrame)}});
    g_progressSeen.clear();
    Add({"ntsc_red.vob"});
    // One file runs with no progress window (-1). Three files each see a progress window whose
    // maximum is 3, and it is closed afterwards.
    EXPECT_EQ(g_progressSeen, (std::vector<int>{-1}));
    g_progressSeen.clear();
    Add({"ntsc_red.vob", "ntsc_blue.vob", "pal_green.vob"});
    EXPECT_EQ(g_progressSeen, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(ProgressWindow, nullptr);
    EXPECT_TRUE(ClipInfo.empty()) << "the stand-in reads no file";
}

TEST_F(DesignerIntakeTest, CancellingTheDialogAddsNothing) {
    // A cancelled file dialog adds no clip and leaves b_AddingFiles cleared.
    ask.CancelFile();
    testing_vcl::Click(window->suiImageButton_AddFile);
    EXPECT_TRUE(ClipInfo.empty());
    EXPECT_FALSE(window->b_AddingFiles);
}

}  // namespace
