#include "app/Main_Window.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "model/CustomClass.h"
#include "core/Language.h"
#include "forms/Option_Window.h"
#include "core/Pubfunction.h"
#include "app/SetupDVDFile_Window.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Windows.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/StartUpFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace fs = std::filesystem;

using testing_vcl::ReadText;
using testing_vcl::WriteText;

namespace {

const fs::path kDistRes = fs::path(TEST_PEER_DIR) / ".." / ".." / "dist" / "RES";

// A program folder of its own: the drawn pictures and a few language files; a scratch home and
// current directory, since the settings window it opens chooses a work folder on a first run.
class MainWindowTest : public ::testing::Test {
protected:
    testing_vcl::TScratchHome scratch;
    testing_vcl::TTempFolder dir{"mainwin"};
    String savedExePath = ExePath;
    std::unique_ptr<TMainWindow> window;

    void SetUp() override {
        ExePath = dir.Path() + "/";
        fs::copy(kDistRes, dir["RES"], fs::copy_options::recursive);
        fs::create_directory(dir["Lang"]);
        WriteText(dir["Lang/Zulu.ini"], "[Text]\n154=Zulu builder\n");
        WriteText(dir["Lang/deutsch.INI"], "[Text]\n154=Deutscher Builder\n140=Hilfe\n");
        WriteText(dir["Lang/English.ini"], "[Text]\n");
        WriteText(dir["Lang/Readme.txt"], "not a language\n");
        fs::create_directory(dir["Lang/Old.ini"]);
        UILanguage = "English.ini";
    }
    void TearDown() override {
        window.reset();
        Pubfunction::FreeSharedBitmaps();
        ExePath = savedExePath;
        UILanguage.clear();
    }

    void Create() {
        window = std::make_unique<TMainWindow>(nullptr);
        window->AfterConstruction();
    }

    std::vector<String> Captions() const {
        std::vector<String> out;
        TMenuItem* root = window->GetHelpPopupMenu()->GetItems();
        for (int i = 0; i < root->Count(); ++i) out.push_back(root->Items(i)->GetCaption());
        return out;
    }
    TMenuItem* Item(const String& Name) const {
        TMenuItem* root = window->GetHelpPopupMenu()->GetItems();
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->GetName() == Name) return root->Items(i);
        return nullptr;
    }
};

TEST_F(MainWindowTest, CreationLoadsTheSharedBitmaps) {
    Create();
    EXPECT_EQ(window->GetResPath(), ExePath + "RES/");
    EXPECT_EQ(window->GetClientWidth(), 581);
    EXPECT_EQ(window->GetClientHeight(), 394);
    for (TBitmap* b : {SrtEnabledBmp, SrtDisabledBmp}) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->GetTransparent());
    }
    for (TBitmap* b : {SetupClipSelectBmp, SetupClipSelectBmpOn, SetupClipUnSelectBmp, SetupClipUnSelectBmpOn,
                       MenuClipSelectBmp, MenuClipSelectBmpOn, MenuClipUnSelectBmp, MenuClipUnSelectBmpOn}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->GetTransparent());
        EXPECT_EQ(b->GetTransparentColor(), static_cast<TColor>(0x797571));
    }
    EXPECT_EQ(SetupClipSelectBmp->GetWidth(), 409);
    EXPECT_EQ(MenuClipSelectBmp->GetWidth(), 92);
    for (TImage* image : {window->Image_Builder, window->Image_Vob, window->Image_Menu, window->Image_Burn}) {
        EXPECT_FALSE(image->GetVisible());
        EXPECT_EQ(image->GetPicture()->GetWidth(), 340);
        EXPECT_EQ(image->GetPicture()->GetHeight(), 65);
    }
    // The skin's outline is see-through, its body is not.
    TBitmap* skin = window->suiSkinForm1->GetGlyph();
    EXPECT_EQ(skin->GetCanvas()->GetPixels(0, 0), clFuchsia);
    EXPECT_NE(skin->GetCanvas()->GetPixels(290, 200), clFuchsia);
    EXPECT_EQ(window->suiImageButton_Min->GetHint(), "Minimiaze");
    EXPECT_EQ(window->suiImageButton_Exit->GetHint(), "Close");
}

TEST_F(MainWindowTest, MissingPictureStopsWithItsName) {
    fs::remove(dir["RES/menu_select.bmp"]);
    try {
        Create();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(String(e.what()).find("menu_select.bmp"), String::npos) << e.what();
    }
    // Nothing is left half-loaded.
    EXPECT_EQ(SrtEnabledBmp, nullptr);
    EXPECT_EQ(SetupClipSelectBmp, nullptr);
}

TEST_F(MainWindowTest, HelpPopupListsTheLanguageFiles) {
    UILanguage = "ENGLISH.ini";
    Create();
    ASSERT_TRUE(window->BuildHelpMenu());
    const std::vector<String> expected = {Language::GetMessageText(140), Language::GetMessageText(34),
                                          Language::GetMessageText(141), Language::GetMessageText(34), "-",
                                          "deutsch", "English", "Zulu"};
    EXPECT_EQ(Captions(), expected);
    EXPECT_NE(Item("Help"), nullptr);
    EXPECT_NE(Item("About"), nullptr);
    EXPECT_EQ(Item("Lang0")->GetCaption(), "deutsch");
    EXPECT_EQ(Item("Lang2")->GetCaption(), "Zulu");
    EXPECT_FALSE(window->GetHelpPopupMenu()->UsesAutomaticHotkeys());
    for (const char* name : {"Lang0", "Lang1", "Lang2"}) {
        const bool current = String(name) == "Lang1";  // matched without case
        EXPECT_EQ(Item(name)->GetChecked(), current) << name;
        EXPECT_EQ(Item(name)->GetDefault(), current) << name;
    }
    // Rebuilt at each use: no doubled items, and the tick follows the language.
    UILanguage = "Zulu.ini";
    ASSERT_TRUE(window->BuildHelpMenu());
    EXPECT_EQ(Captions().size(), expected.size());
    EXPECT_TRUE(Item("Lang2")->GetChecked());
    EXPECT_FALSE(Item("Lang1")->GetChecked());
}

// The Help item opens the shipped help document with the desktop's opener; without the file
// the person is told which file is missing and nothing is opened.
TEST_F(MainWindowTest, HelpOpensTheShippedHelpDocument) {
    std::vector<std::string> opened;
    Win32_SetOpener([&](const std::string& target) { opened.push_back(target); return true; });
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    Create();
    ASSERT_TRUE(window->BuildHelpMenu());
    window->HelpMenuItemClick(Item("Help"));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(ask.Of(testing_vcl::TQuestionKind::MessageBox).size(), 1u);
    EXPECT_EQ(ask.Questions[0].Text, Language::GetMessageText(169) + ExePath + HelpFileName);

    fs::create_directories(dir["Help"]);
    fs::copy_file(fs::path(TEST_PEER_DIR) / HelpFileName, dir[HelpFileName]);
    window->HelpMenuItemClick(Item("Help"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], ExePath + HelpFileName);
    EXPECT_EQ(ask.Questions.size(), 1u);
    Win32_SetOpener(nullptr);
}

// With the desktop's own opener: when it is missing, or ends saying it found no browser, the
// person is told that no browser could show the help, and which file it is; an opener that
// hands the page on shows nothing more.
TEST_F(MainWindowTest, HelpWithoutABrowserSaysSoNamingTheFile) {
    struct Case {
        const char* name;
        const char* opener;   // the xdg-open found on the path, none when null
        bool told;
    };
    const Case cases[] = {{"no opener at all", nullptr, true},
                          {"the opener finds no browser", "#!/bin/sh\nexit 3\n", true},
                          {"the opener hands the page on", "#!/bin/sh\nexit 0\n", false}};
    Create();
    fs::create_directories(dir["Help"]);
    fs::copy_file(fs::path(TEST_PEER_DIR) / HelpFileName, dir[HelpFileName]);
    const char* path = std::getenv("PATH");
    const std::string savedPath = path != nullptr ? path : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_vcl::TTempFolder bin("help_opener");
        if (c.opener != nullptr) {
            testing_vcl::WriteText(bin["xdg-open"], c.opener);
            ::chmod(bin["xdg-open"].c_str(), 0755);
        }
        ::setenv("PATH", bin.Path().c_str(), 1);
        testing_vcl::TScriptedInteraction ask;
        testing_vcl::TInstallInteraction installed(ask);
        ASSERT_TRUE(window->BuildHelpMenu());
        window->HelpMenuItemClick(Item("Help"));
        ::setenv("PATH", savedPath.c_str(), 1);
        const auto told = ask.Of(testing_vcl::TQuestionKind::MessageBox);
        if (!c.told) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].Text, "No web browser could be started to show the help file: " + ExePath + HelpFileName);
    }
}

// While the opener is waited for, the window's thread goes on with its messages: a timer on it
// ticks, and a second click on Help then opens nothing more.
TEST_F(MainWindowTest, HelpKeepsTheWindowsMessagesFlowingWhileTheOpenerAnswers) {
    std::atomic<int> opened{0};
    Win32_SetOpener([&](const std::string&) {
        ++opened;
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return true;
    });
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    Create();
    fs::create_directories(dir["Help"]);
    fs::copy_file(fs::path(TEST_PEER_DIR) / HelpFileName, dir[HelpFileName]);
    ASSERT_TRUE(window->BuildHelpMenu());
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 3) window->HelpMenuItemClick(Item("Help"));
    };
    window->HelpMenuItemClick(Item("Help"));
    timer.SetEnabled(false);
    Win32_SetOpener(nullptr);
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(opened.load(), 1);
    EXPECT_TRUE(ask.Of(testing_vcl::TQuestionKind::MessageBox).empty());
}

// The shipped document covers what a new user meets: the four modes and the settings.
TEST(ShippedHelp, TheDocumentExplainsEveryModeAndSetting) {
    std::ifstream in(fs::path(TEST_PEER_DIR) / HelpFileName);
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    ASSERT_FALSE(html.empty());
    EXPECT_NE(html.find("<title>Quellox DOZ Ezedav Help</title>"), std::string::npos);
    for (const char* topic : {"Builder", "Converter", "Compiler", "Burner", "Output Folder", "Delete Temp Files",
                              "Image Ratio", "Video Format", "DVD Type", "DVD Menu Safe Distance", "DVD Menu Duration",
                              "DVD Language", "Subtitle Default Font Size", "SPTI"})
        EXPECT_NE(html.find(topic), std::string::npos) << topic;
}

TEST_F(MainWindowTest, EmptyLangFolderGivesOnlyTheFixedItems) {
    fs::remove_all(dir["Lang"]);
    Create();
    ASSERT_TRUE(window->BuildHelpMenu());
    EXPECT_EQ(Captions().size(), 5u);
}

TEST_F(MainWindowTest, ChoosingALanguageItemLoadsThatFile) {
    Create();
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    ask.PopupAnswers.push_back([this](TPopupMenu* menu) {
        EXPECT_EQ(menu, window->GetHelpPopupMenu());
        return Item("Lang0");
    });
    window->suiImageButton_HelpClick(window->suiImageButton_Help);
    Application->ProcessMessages();
    EXPECT_TRUE(ask.AllAnswersUsed());
    EXPECT_EQ(UILanguage, "deutsch.INI");  // the file's own name, case kept
    EXPECT_EQ(Language::GetMessageText(154), "Deutscher Builder");
    // A file gone since the popup was built leaves the language as it is.
    ASSERT_TRUE(window->BuildHelpMenu());
    fs::remove(dir["Lang/Zulu.ini"]);
    window->LanguageMenuItemClick(Item("Lang2"));
    EXPECT_EQ(UILanguage, "deutsch.INI");
}

TEST_F(MainWindowTest, EnglishShowsTheDescriptionPictures) {
    Create();
    TImage* none = nullptr;
    struct Step { TControl* hovered; TImage* shown; };
    const Step steps[] = {{window->Image_Builder, window->Image_Builder}, {window->Image_Builder, window->Image_Builder},
                          {window->Image_Burn, window->Image_Burn}, {nullptr, none}, {window->Image_Vob, window->Image_Vob}};
    for (const Step& s : steps) {
        window->ShowModeDescription(s.hovered);
        EXPECT_EQ(window->GetShownDescription(), s.shown);
        for (TImage* image : {window->Image_Builder, window->Image_Vob, window->Image_Menu, window->Image_Burn})
            EXPECT_EQ(image->GetVisible(), image == s.shown) << image->GetName();
        EXPECT_EQ(window->Label_Description->GetCaption(), "");
    }
}

TEST_F(MainWindowTest, OtherLanguagesFillTheLabel) {
    Create();
    ASSERT_TRUE(Language::LoadLanguageFile("deutsch.INI"));
    const std::pair<TControl*, String> steps[] = {{window->Image_Builder, "Deutscher Builder"},
                                                  {window->Image_Menu, Language::GetMessageText(156)},
                                                  {window->Image_Burn, Language::GetMessageText(157)},
                                                  {nullptr, ""}};
    for (const auto& [hovered, text] : steps) {
        window->ShowModeDescription(hovered);
        EXPECT_EQ(window->Label_Description->GetCaption(), text);
        for (TImage* image : {window->Image_Builder, window->Image_Vob, window->Image_Menu, window->Image_Burn})
            EXPECT_FALSE(image->GetVisible());
    }
}

TEST_F(MainWindowTest, AChangeOfLanguageLeavesOneDescription) {
    Create();
    window->ShowModeDescription(window->Image_Burn);
    ASSERT_TRUE(window->Image_Burn->GetVisible());
    ASSERT_TRUE(Language::LoadLanguageFile("deutsch.INI"));
    window->ShowModeDescription(window->Image_Vob);
    EXPECT_FALSE(window->Image_Burn->GetVisible()) << "the English picture would stay under the text";
    EXPECT_EQ(window->Label_Description->GetCaption(), Language::GetMessageText(155));

    UILanguage = "English.ini";
    window->ShowModeDescription(window->Image_Menu);
    EXPECT_TRUE(window->Image_Menu->GetVisible());
    EXPECT_EQ(window->Label_Description->GetCaption(), "") << "the German text would stay over the picture";
}

// Choosing another language while a mode's description is on show rewrites it in that language
// at once, without waiting for the mouse to move.
TEST_F(MainWindowTest, ChoosingALanguageRewritesTheDescriptionOnShow) {
    Create();
    ASSERT_TRUE(window->BuildHelpMenu());
    window->ShowModeDescription(window->Image_Builder);
    ASSERT_TRUE(window->Image_Builder->GetVisible());
    struct Step {
        const char* item;
        String label;
        bool picture;
    };
    // Lang0 deutsch.INI, Lang1 English.ini, Lang2 Zulu.ini: the order the popup lists them in.
    const Step steps[] = {{"Lang0", "Deutscher Builder", false}, {"Lang2", "Zulu builder", false}, {"Lang1", "", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item);
        TMenuItem* item = Item(s.item);
        ASSERT_NE(item, nullptr);
        window->LanguageMenuItemClick(item);
        EXPECT_EQ(window->Label_Description->GetCaption(), s.label);
        EXPECT_EQ(window->Image_Builder->GetVisible(), s.picture);
        EXPECT_EQ(window->GetShownDescription(), window->Image_Builder);
    }
}

// The height of the first line of light letters in a dark area: from the first row holding
// a light pixel to the next row without one.
int FirstLineInkHeight(TBitmap* Shot, const TRect& Area) {
    const auto light = [&](int y) {
        for (int x = Area.Left; x < Area.Right; ++x) {
            const COLORREF c = ColorToRGB(Shot->GetCanvas()->GetPixels(x, y));
            if (std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) > 160) return true;
        }
        return false;
    };
    int y = Area.Top;
    while (y < Area.Bottom && !light(y)) ++y;
    const int top = y;
    while (y < Area.Bottom && light(y)) ++y;
    return y - top;
}

// In another language the description's words are as large as those of the English picture.
TEST_F(MainWindowTest, ADescriptionInWordsIsAsLargeAsThePictures) {
    Create();
    window->Show();
    window->ShowModeDescription(window->Image_Builder);
    TBitmap english;
    testing_vcl::Snapshot(window.get(), &english);
    TImage* picture = window->Image_Builder;
    // The picture's first body line, under its title.
    const int pictureLine = FirstLineInkHeight(
        &english, TRect{picture->GetLeft() + 14, picture->GetTop() + 24, picture->GetLeft() + picture->GetWidth(),
                        picture->GetTop() + picture->GetHeight()});
    window->ShowModeDescription(nullptr);
    // The picture's own first line, as another language would give its words.
    WriteText(dir["Lang/Words.ini"], "[Text]\n154=Turn your video clips into a DVD with menus,\n");
    ASSERT_TRUE(Language::LoadLanguageFile("Words.ini"));
    window->ShowModeDescription(window->Image_Builder);
    TBitmap german;
    testing_vcl::Snapshot(window.get(), &german);
    testing_vcl::SaveRender(window.get(), "app", "main_description_words.png");
    TLabel* label = window->Label_Description;
    const int wordsLine = FirstLineInkHeight(&german, label->GetBoundsRect());
    EXPECT_GT(pictureLine, 5);
    EXPECT_EQ(wordsLine, pictureLine);
    window->Hide();
}

TEST_F(MainWindowTest, EnglishInOtherCaseUsesTheLabel) {
    UILanguage = "english.ini";
    Create();
    window->ShowModeDescription(window->Image_Vob);
    EXPECT_FALSE(window->Image_Vob->GetVisible());
    EXPECT_EQ(window->Label_Description->GetCaption(), Language::GetMessageText(155));
}

TEST_F(MainWindowTest, FirstShowLoadsTheLanguageOnce) {
    UILanguage = "deutsch.INI";
    Create();
    window->FormShow(window.get());
    EXPECT_EQ(Language::GetMessageText(140), "Hilfe");
    ASSERT_TRUE(Language::LoadLanguageFile("Zulu.ini"));
    window->FormShow(window.get());
    EXPECT_EQ(UILanguage, "Zulu.ini");
}

TEST_F(MainWindowTest, ClosingTwiceFreesOnce) {
    Create();
    ASSERT_TRUE(window->BuildHelpMenu());
    ClipInfo.push_back(new TClipInfo());
    TCloseAction action = caFree;
    window->FormClose(window.get(), action);
    EXPECT_EQ(window->GetHelpPopupMenu(), nullptr);
    EXPECT_EQ(SrtEnabledBmp, nullptr);
    EXPECT_EQ(MenuClipUnSelectBmpOn, nullptr);
    EXPECT_TRUE(ClipInfo.empty());
    window->FormClose(window.get(), action);
    EXPECT_EQ(SetupClipSelectBmp, nullptr);
}

TEST_F(MainWindowTest, OptionShowsTheSettingsModallyAndModesWithoutWindowsDoNothing) {
    Create();
    auto settings = std::make_unique<TOptionWindow>(nullptr);
    settings->AfterConstruction();
    settings->OnDestroy = nullptr;
    OptionWindow = settings.get();
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    window->Show();
    for (TsuiImageButton* mode : {window->suiImageButton_Builder, window->suiImageButton_Converter,
                                  window->suiImageButton_Compiler, window->suiImageButton_Burner})
        mode->OnClick(mode);
    EXPECT_TRUE(ask.Questions.empty());
    EXPECT_TRUE(window->GetVisible());
    ask.AnswerModal(mrCancel);
    window->suiImageButton_Option->OnClick(window->suiImageButton_Option);
    const auto shown = ask.Of(testing_vcl::TQuestionKind::ShowModal);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Form, OptionWindow);
    OptionWindow = nullptr;
}

// A mode window that raises as it opens leaves nobody stranded: the main window comes back and
// the error is told.
TEST_F(MainWindowTest, AModeWindowThatRaisesBringsTheMainWindowBack) {
    Create();
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    auto page = std::make_unique<TSetupDVDFileWindow>(nullptr);
    page->AfterConstruction();
    SetupDVDFileWindow = page.get();
    window->Show();
    const TNotifyEvent own = page->OnShow;
    page->OnShow = [](TObject*) { throw Exception("The source page could not be shown"); };
    // The result is set at once: nothing is queued that could outlive the page.
    ask.ModalActions.push_back([](TCustomForm* Form) { Form->SetModalResult(mrCancel); });
    testing_vcl::Click(window->suiImageButton_Burner);
    EXPECT_TRUE(window->GetVisible());
    EXPECT_FALSE(page->GetVisible());
    auto boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find("The source page could not be shown"), String::npos) << boxes[0].Text;

    // A window already on the screen cannot be made modal: ShowModal itself raises.
    page->OnShow = own;
    page->Show();
    testing_vcl::Click(window->suiImageButton_Burner);
    EXPECT_TRUE(window->GetVisible());
    boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
    EXPECT_EQ(boxes.size(), 2u);
    Application->ProcessMessages();
    SetupDVDFileWindow = nullptr;
}

// Exit ends the loop without the close event, so it frees the same things itself.
TEST_F(MainWindowTest, ExitFreesAsClosingDoes) {
    Create();
    ASSERT_TRUE(window->BuildHelpMenu());
    ClipInfo.push_back(new TClipInfo());
    window->suiImageButton_Exit->OnClick(window->suiImageButton_Exit);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(window->GetHelpPopupMenu(), nullptr);
    EXPECT_EQ(SrtDisabledBmp, nullptr);
    EXPECT_EQ(MenuClipSelectBmp, nullptr);
    EXPECT_TRUE(ClipInfo.empty());
    TCloseAction action = caFree;
    window->FormClose(window.get(), action);
    EXPECT_EQ(SetupClipUnSelectBmp, nullptr);
}

// The keyboard meets the four mode buttons first, and a mode button it reaches describes its
// mode as hovering over it does (in English the picture, in another language the words).
TEST_F(MainWindowTest, TheModeButtonsComeFirstAndDescribeThemselvesWhenFocused) {
    Create();
    std::vector<TWinControl*> order;
    window->GetTabOrderList(order);
    std::vector<String> stops;
    for (TWinControl* c : order)
        if (c->GetTabStop() && c->GetVisible() && c->GetEnabled()) stops.push_back(c->GetName());
    ASSERT_GE(stops.size(), 4u);
    EXPECT_EQ(std::vector<String>(stops.begin(), stops.begin() + 4),
              (std::vector<String>{"suiImageButton_Builder", "suiImageButton_Converter", "suiImageButton_Compiler",
                                   "suiImageButton_Burner"}));
    window->Show();
    const std::pair<TsuiImageButton*, TImage*> modes[] = {{window->suiImageButton_Converter, window->Image_Vob},
                                                          {window->suiImageButton_Burner, window->Image_Burn},
                                                          {window->suiImageButton_Builder, window->Image_Builder}};
    for (const auto& [button, picture] : modes) {
        button->SetFocus();
        for (TImage* image : {window->Image_Builder, window->Image_Vob, window->Image_Menu, window->Image_Burn})
            EXPECT_EQ(image->GetVisible(), image == picture) << button->GetName() << " " << image->GetName();
    }
    ASSERT_TRUE(Language::LoadLanguageFile("deutsch.INI"));
    window->suiImageButton_Converter->SetFocus();
    window->suiImageButton_Builder->SetFocus();
    EXPECT_EQ(window->Label_Description->GetCaption(), "Deutscher Builder");
    window->Hide();
}

// The program as it starts: the main window, the settings window and the clip editor.
class MainWindowStartUpTest : public testing_vcl::TStartUpTest {
protected:
    MainWindowStartUpTest() : TStartUpTest("mainwin_startup") {}
    void TearDown() override { FreeStartUpWindows(); }
};

// A settings file that cannot be read is named when the program starts, at the main window's
// first show, and not again when the main window comes back after a mode.
TEST_F(MainWindowStartUpTest, AnUnreadableSettingsFileIsNamedAtStartOnce) {
    OpenProgramFolder("");
    fs::remove(dir["Option.ini"]);
    fs::create_directory(dir["Option.ini"]);
    MakeStartUpWindows();
    EXPECT_TRUE(ask.Questions.empty()) << "nothing is said while the windows are made";
    MainWindow->Show();
    const auto boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find(OptionFileName()), String::npos) << boxes[0].Text;
    MainWindow->Hide();
    MainWindow->Show();
    EXPECT_EQ(ask.Questions.size(), 1u);
    MainWindow->Hide();
}

}  // namespace
