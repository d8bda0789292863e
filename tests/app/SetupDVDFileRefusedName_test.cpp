// The Burner mode's source page refuses a DVD folder that holds a name the disc image cannot
// carry when the folder is chosen, naming the file, so no disc is erased for it later.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/SetupDVDFile_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "productionwindows/Burn_Window.h"
#include "productionwindows/Compiler_Window.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace {

namespace fs = std::filesystem;
using testing_vcl::TQuestionKind;

class SourcePageNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.Path().empty());
        installed = std::make_unique<testing_vcl::TInstallInteraction>(ask);
        burn = new TBurnWindow(nullptr);
        BurnWindow = burn;
        compiler = new TCompilerWindow(nullptr);
        CompilerWindow = compiler;
        SetupDVDFileWindow = new TSetupDVDFileWindow(nullptr);
        SetupDVDFileWindow->AfterConstruction();
        SetupDVDFileWindow->Show();
    }
    void TearDown() override {
        delete SetupDVDFileWindow;
        SetupDVDFileWindow = nullptr;
        BurnWindow = nullptr;
        delete burn;
        CompilerWindow = nullptr;
        delete compiler;
        Pubfunction::ClearClipInfo();
        installed.reset();
    }
    // A DVD folder's structure: the manager's IFO with its backup, and one title's VOB.
    std::string MakeDvd(const std::string& Name) {
        const std::string video = dir[Name + "/VIDEO_TS"];
        fs::create_directories(video);
        for (const char* file : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_1.VOB"}) std::ofstream(video + "/" + file) << "x";
        return video;
    }
    void ChooseFolder(const String& Folder) {
        ask.DirectoryAnswers.push_back(Folder);
        testing_vcl::Click(SetupDVDFileWindow->suiImageButton_Folder);
    }

    testing_vcl::TTempFolder dir{"source_names"};
    testing_vcl::TScriptedInteraction ask;
    std::unique_ptr<testing_vcl::TInstallInteraction> installed;
    TBurnWindow* burn = nullptr;
    TCompilerWindow* compiler = nullptr;
};

TEST_F(SourcePageNames, ADvdFolderHoldingANameThatIsNotUtf8IsRefusedNamingTheFile) {
    struct Case {
        const char* Name;
        std::string Inside;    // the refused entry, below VIDEO_TS
        std::string Readable;  // as the box shows it
    };
    const std::vector<Case> cases = {
        {"a file", "caf\xE9.VOB", "caf\\xE9.VOB"},
        {"a folder's file", "EXTRA/\xC9t\xE9.txt", "EXTRA/\\xC9t\\xE9.txt"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string video = MakeDvd("dvd" + std::to_string(n++));
        fs::create_directories(fs::path(video + "/" + c.Inside).parent_path());
        std::ofstream(video + "/" + c.Inside) << "x";
        ask.Questions.clear();
        ChooseFolder(fs::path(video).parent_path().string());
        EXPECT_FALSE(SetupDVDFileWindow->b_FolderMode);
        EXPECT_TRUE(SetupDVDFileWindow->s_DVDFolder.empty());
        EXPECT_TRUE(ClipInfo.empty()) << "its VOB files were not taken as clips either";
        const auto boxes = ask.Of(TQuestionKind::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, Language::GetMessageText(Language::kMsgUnusableName) + "\n" + video + "/" + c.Readable);
        EXPECT_EQ(boxes[0].DlgType, mtError);
    }
    // The same folder with its names put right loads.
    const std::string good = MakeDvd("good");
    ask.Questions.clear();
    ChooseFolder(good);
    EXPECT_TRUE(SetupDVDFileWindow->b_FolderMode);
    EXPECT_TRUE(ask.Of(TQuestionKind::MessageBox).empty());
}

}  // namespace
