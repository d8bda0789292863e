// The desktop ends the session while a Converter run is under way: SIGTERM stops the run as Stop
// would, leaves no part of the clip in the output folder, closes the windows as their Cancel
// does, and the settings changed in the run window are in Option.ini afterwards.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/Main_Window.h"
#include "app/ProgramForms.h"
#include "app/SetupClip_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "forms/Option_Window.h"
#include "model/CustomClass.h"
#include "platform/vcl/Forms.h"
#include "platform/win32/Windows.h"
#include "productionwindows/Convert_Window.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/StartUpFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace fs = std::filesystem;

namespace {

bool HoldsAnything(const std::string& Folder) {
    std::error_code ec;
    return fs::exists(Folder, ec) && !fs::is_empty(Folder, ec);
}

class QuitSignalRun : public testing_vcl::TStartUpTest {
protected:
    QuitSignalRun() : TStartUpTest("quitrun") {}
    testing_vcl::TScratchHome scratch;
    testing_vcl::TTempFolder first{"quitrun_first"};
    testing_vcl::TTempFolder chosen{"quitrun_chosen"};
    testing_vcl::TTempFolder clips{"quitrun_clips"};
    String savedOutput = g_s_OutputFolder;

    void SetUp() override {
        // Long enough that the run is still converting when the signal comes.
        ASSERT_TRUE(testing_vcl::Ffmpeg("-f lavfi -i testsrc2=s=720x576:r=25:d=60 -f lavfi -i sine=f=440:d=60 "
                                        "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest",
                                        clips["long.mp4"]));
        OpenProgramFolder("[Option]\nUseDefault=0\nOpenDialogFilter=Video|*.mp4\nOutputQuality=0\n");
        MakeStartUpWindows();
        ConvertWindow = new TConvertWindow(nullptr);
        ConvertWindow->AfterConstruction();
        g_s_OutputFolder = first.Path() + "/";
        ASSERT_TRUE(Win32_StartQuitSignalWatch(QuitAsTheCloseButton));
    }
    void TearDown() override {
        Win32_StopQuitSignalWatch();
        delete ConvertWindow;
        ConvertWindow = nullptr;
        FreeStartUpWindows();
        g_s_OutputFolder = savedOutput;
    }
};

TEST_F(QuitSignalRun, SigtermStopsTheRunRemovesItsPartAndSavesTheSessionsSettings) {
    String lastLine;
    bool runWindowClosed = false;
    std::atomic<bool> signalled{false};
    ask.ModalActions.push_back([&](TCustomForm* Form) {
        ASSERT_EQ(Form, SetupClipWindow);
        ask.AnswerFiles({clips["long.mp4"]});
        testing_vcl::Click(SetupClipWindow->suiImageButton_AddFile);
        ASSERT_EQ(ClipInfo.size(), 1u);
        testing_vcl::Click(SetupClipWindow->suiImageButton_Menu);
        // Left to the signal: the editor is not closed here.
    });
    ask.ModalActions.push_back([&](TCustomForm* Form) {
        ASSERT_EQ(Form, ConvertWindow);
        // The person picks another output folder and another quality in the run window.
        ask.DirectoryAnswers.push_back(String(chosen.Path()));
        testing_vcl::Click(ConvertWindow->suiImageButton_Browse);
        ASSERT_EQ(ConvertWindow->suiEdit_OutputFolder->GetText(), chosen.Path() + "/");
        ConvertWindow->suiComboBox_OutputQuality->SetItemIndex(2);
        // The session ends once the clip is being written.
        std::thread desktop([&] {
            for (int i = 0; i < 3000 && !signalled; ++i) {
                for (const auto& entry : fs::directory_iterator(chosen.Path()))
                    if (entry.path().extension() == ".part" || entry.path().extension() == ".vob") signalled = true;
                if (!signalled) ::usleep(10000);
            }
            if (signalled) ::kill(::getpid(), SIGTERM);
        });
        ConvertWindow->suiImageButton_StartClick(nullptr);
        desktop.join();
        TStrings* lines = ConvertWindow->Memo_Msg->GetLines();
        if (lines->Count() > 0) lastLine = lines->Strings(lines->Count() - 1);
        testing_vcl::SaveRender(ConvertWindow, "app", "convert_window_quit_by_signal.png");
    });
    testing_vcl::Click(MainWindow->suiImageButton_Converter);
    runWindowClosed = !ConvertWindow->GetVisible();
    CloseMainWindowAfterQuit();

    ASSERT_TRUE(signalled) << "the run never wrote the clip";
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(lastLine, Language::GetMessageText(Language::kMsgUserAbort));
    EXPECT_TRUE(runWindowClosed);
    EXPECT_FALSE(SetupClipWindow->GetVisible());
    EXPECT_FALSE(HoldsAnything(chosen.Path())) << "the clip's part is gone";
    EXPECT_TRUE(ask.Of(testing_vcl::TQuestionKind::MessageBox).empty()) << "no question on the way out";

    // The program ends: freeing the settings form writes Option.ini (the fixture's form keeps
    // the test's file as it is, so its destroy handler is called here as the program's is).
    OptionWindow->FormDestroy(OptionWindow);
    const std::string ini = testing_vcl::ReadText(ExePath + "Option.ini");
    EXPECT_NE(ini.find("OutputFolder=" + chosen.Path() + "/"), std::string::npos) << ini;
    EXPECT_NE(ini.find("OutputQuality=2"), std::string::npos) << ini;
}

}  // namespace
