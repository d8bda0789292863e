// The Converter mode as a person runs it: the main window's Converter button, the clip editor,
// Next, Start in the convert window; playable VOBs land in the output folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "model/CustomClass.h"
#include "core/Language.h"
#include "app/Main_Window.h"
#include "forms/Option_Window.h"
#include "core/Pubfunction.h"
#include "app/SetupClip_Window.h"
#include "platform/win32/Windows.h"
#include "productionwindows/Convert_Window.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/Shell.h"
#include "tests/support/StartUpFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace fs = std::filesystem;

namespace {

// Builds on the start-up fixture, which supplies the scripted interaction `ask` used below. Each
// test gets a 3-second clip in its own clips folder and an empty output folder; the global output
// setting is saved here and put back in TearDown.
class productionConverterFromMainWindow : public testing_vcl::TStartUpTest {
protected:
    productionConverterFromMainWindow() : TStartUpTest("convertmain") {}
    // The settings window chooses a work folder on a first run: in a scratch home, never the real one.
    testing_vcl::TScratchHome scratch;
    testing_vcl::TTempFolder out{"convertmain_out"};
    testing_vcl::TTempFolder clips{"convertmain_clips"};
    // Read when the fixture is constructed, before SetUp points the setting at the scratch output
    // folder, so TearDown can restore whatever the program held before.
    String savedOutput = g_s_OutputFolder;
    // Every target the program asks the system to open, in order; the test expects exactly one,
    // the output folder.
    std::vector<std::string> opened;

    void SetUp() override {
        // A 320x240, 25 fps picture with a 440 Hz tone, both 3 seconds long; -shortest keeps the
        // audio from outrunning the video. The file dialog filter set just below lists only *.mp4
        // files.
        ASSERT_TRUE(testing_vcl::Ffmpeg("-f lavfi -i testsrc2=s=320x240:r=25:d=3 -f lavfi -i sine=f=440:d=3 "
                                        "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest",
                                        clips["holiday.mp4"]));
        OpenProgramFolder("[Option]\nUseDefault=0\nOpenDialogFilter=Video|*.mp4\n");
        // Records each open request instead of launching anything, and reports success so the run
        // goes on as if the folder had opened.
        Win32_SetOpener([this](const std::string& target) { opened.push_back(target); return true; });
        MakeStartUpWindows();
        ConvertWindow = new TConvertWindow(nullptr);
        ConvertWindow->AfterConstruction();
        // Set after the windows exist, with a trailing slash. The test compares the opened target
        // against this exact string.
        g_s_OutputFolder = out.Path() + "/";
    }
    void TearDown() override {
        // The convert window is freed here, before the start-up windows that created the run
        // around it.
        delete ConvertWindow;
        ConvertWindow = nullptr;
        FreeStartUpWindows();
        Win32_SetOpener(nullptr);
        g_s_OutputFolder = savedOutput;
    }
};

TEST_F(productionConverterFromMainWindow, AClipBecomesAPlayableVobInTheOutputFolder) {
    String lastLine;
    // The first modal shown must be the clip editor: one file is added through the scripted file
    // answer, then the Menu button moves the run on and the editor closes.
    ask.ModalActions.push_back([&](TCustomForm* Form) {
        ASSERT_EQ(Form, SetupClipWindow);
        ask.AnswerFiles({clips["holiday.mp4"]});
        testing_vcl::Click(SetupClipWindow->suiImageButton_AddFile);
        ASSERT_EQ(ClipInfo.size(), 1u);
        testing_vcl::Click(SetupClipWindow->suiImageButton_Menu);
        Form->Close();
    });
    // The second modal must be the convert window. Start runs the whole conversion before it
    // returns, so the memo's last line is already final when it is read.
    ask.ModalActions.push_back([&](TCustomForm* Form) {
        ASSERT_EQ(Form, ConvertWindow);
        ConvertWindow->suiImageButton_StartClick(nullptr);
        TStrings* lines = ConvertWindow->Memo_Msg->GetLines();
        // An empty memo leaves lastLine empty, so the expectation below fails rather than reading
        // out of range.
        if (lines->Count() > 0) lastLine = lines->Strings(lines->Count() - 1);
        Form->Close();
    });
    testing_vcl::Click(MainWindow->suiImageButton_Converter);

    EXPECT_EQ(lastLine, "<<< Process finish");
    ASSERT_EQ(opened.size(), 1u) << "the run ends by opening the output folder";
    EXPECT_EQ(opened[0], g_s_OutputFolder);
    const fs::path vob = fs::path(out.Path()) / "OutputVOB_0.vob";
    ASSERT_TRUE(fs::exists(vob));
    const std::string codecs = testing_vcl::Ffprobe("-show_entries stream=codec_name -of default=nw=1:nk=1", vob.string());
    EXPECT_NE(codecs.find("mpeg2video"), std::string::npos) << codecs;
    EXPECT_NE(codecs.find("ac3"), std::string::npos) << codecs;
    const double seconds =
        std::atof(testing_vcl::Ffprobe("-show_entries format=duration -of default=nw=1:nk=1", vob.string()).c_str());
    // The output should last about as long as the 3-second source, within 0.2 s.
    EXPECT_NEAR(seconds, 3.0, 0.2);
    EXPECT_TRUE(ask.Failures.empty());
}

}  // namespace
