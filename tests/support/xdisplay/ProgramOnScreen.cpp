/*
 * Builds a program folder of its own from the dist tree, points ExePath at it and creates every
 * form; destruction frees all forms and shared state and puts ExePath back. The folder, Option.ini
 * and ExePath are ready before CreateProgramForms runs. EveryProgramWindow's lambdas read the
 * global form pointers only when called, so they work only while such an object lives.
 */
#include "tests/support/xdisplay/ProgramOnScreen.h"

#include <filesystem>
#include <fstream>

#include "app/About_Window.h"
#include "app/Main_Window.h"
#include "app/ProgramForms.h"
#include "app/SetupClip_Window.h"
#include "app/SetupDVDFile_Window.h"
#include "app/SetupSubtitle_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "discwindows/Device_Window.h"
#include "forms/Option_Window.h"
#include "menu/SetupChapter_Window.h"
#include "menu/SetupImage_Window.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupText_Window.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Burn_Window.h"
#include "productionwindows/Compiler_Window.h"
#include "productionwindows/Convert_Window.h"
#include "skin/controls/SUIGroupBox.h"

namespace fs = std::filesystem;

namespace testing_x {

namespace {

// The dist tree sits two levels above TEST_PEER_DIR.
const fs::path kDist = fs::path(TEST_PEER_DIR) / ".." / ".." / "dist";

}  // namespace

TProgramOnScreen::TProgramOnScreen(const String& FolderName)
    : m_folder(FolderName), m_savedExePath(ExePath), m_installed(m_ask) {
    // skip_existing keeps any file the folder already has rather than failing on it.
    fs::copy(kDist, Path(), fs::copy_options::recursive | fs::copy_options::skip_existing);
    fs::create_directories(Path() + "/Output");
    // The output folder is written ending in a slash, as ExePath is below.
    std::ofstream(Path() + "/Option.ini") << "[Option]\nUseDefault=0\nOutputFolder=" << Path() << "/Output/\n";
    ExePath = Path() + "/";
    // Installed before CreateProgramForms, so it is in place for any caption the forms set.
    Language::SetGroupBoxCaptionSetter(&SUISetGroupBoxCaption);
    CreateProgramForms();
    // The settings of this folder are not saved over when the forms go.
    OptionWindow->OnDestroy = nullptr;
}

// Forms go first, deleted from the last Application component back; the loop ends only as each
// deletion leaves Application's list. Then clip and bitmap state, ExePath last.
TProgramOnScreen::~TProgramOnScreen() {
    // As the main window's close frees them: the title menu's labels outlive the designer.
    Pubfunction::ClearTitleMenuLabel();
    while (Application->ComponentCount() > 0) delete Application->Components(Application->ComponentCount() - 1);
    Pubfunction::ClearClipInfo();
    Pubfunction::FreeSharedBitmaps();
    ExePath = m_savedExePath;
}

// SetupClipWindow is listed twice, each entry setting its own mode before handing the window over.
std::vector<TShownWindow> EveryProgramWindow() {
    return {
        {"main", [] { return static_cast<TForm*>(MainWindow); }},
        {"options", [] { return static_cast<TForm*>(OptionWindow); }},
        {"cliplist_builder", [] { SetupClipWindow->SetBuilderMode(); return static_cast<TForm*>(SetupClipWindow); }},
        {"cliplist_converter", [] { SetupClipWindow->SetConverterMode(); return static_cast<TForm*>(SetupClipWindow); }},
        {"subtitle", [] { return static_cast<TForm*>(SetupSubtitleWindow); }},
        {"menudesigner", [] { SetupMenuWindow->SetupForCompiler(); return static_cast<TForm*>(SetupMenuWindow); }},
        {"chapter", [] { return static_cast<TForm*>(SetupChapterWindow); }},
        {"textstyle", [] { return static_cast<TForm*>(SetupTextWindow); }},
        {"framechooser", [] { return static_cast<TForm*>(SetupImageWindow); }},
        {"about", [] { return static_cast<TForm*>(AboutWindow); }},
        {"burnersource", [] { return static_cast<TForm*>(SetupDVDFileWindow); }},
        {"compiler", [] { CompilerWindow->SetCompileMode(); return static_cast<TForm*>(CompilerWindow); }},
        {"convert", [] { ConvertWindow->SetConvertMode(); return static_cast<TForm*>(ConvertWindow); }},
        {"burn", [] { BurnWindow->SetBurnMode(); return static_cast<TForm*>(BurnWindow); }},
        {"builder", [] { BuilderWindow->SetBuildMode(); return static_cast<TForm*>(BuilderWindow); }},
        {"device", [] { return static_cast<TForm*>(DeviceWindow); }},
    };
}

}  // namespace testing_x
