// The language files that come with the program, checked against the forms the program makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>

#include "app/About_Window.h"
#include "core/Language.h"
#include "core/LanguageMessages.h"
#include "app/Main_Window.h"
#include "forms/Option_Window.h"
#include "core/Pubfunction.h"
#include "menu/SetupChapter_Window.h"
#include "app/SetupClip_Window.h"
#include "app/SetupDVDFile_Window.h"
#include "app/SetupSubtitle_Window.h"
#include "discwindows/Device_Window.h"
#include "menu/SetupImage_Window.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupText_Window.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/PngWriter.h"
#include "platform/vcl/QtDialogs.h"
#include "platform/vcl/SysUtils.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Burn_Window.h"
#include "productionwindows/Compiler_Window.h"
#include "productionwindows/Convert_Window.h"
#include "skin/controls/SUIGroupBox.h"
#include "tests/support/TestHelpers.h"

namespace fs = std::filesystem;

namespace {

class ShippedLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { m_savedIni = LanguageIni; LanguageIni = nullptr; m_savedName = UILanguage; }
    void TearDown() override {
        delete LanguageIni;
        LanguageIni = m_savedIni;
        UILanguage = m_savedName;
        SetMsgDlgWords(TMsgDlgWords{});
    }
    // The language files as copied beside the test programs.
    static std::vector<String> Files() {
        std::vector<String> names;
        for (const auto& e : fs::directory_iterator(ExePath + "Lang"))
            if (e.path().extension() == ".ini") names.push_back(e.path().filename().string());
        return names;
    }
    // "section/key" for every key of a file.
    static std::set<String> Keys(const String& Name) {
        TIniFile ini(ExePath + "Lang/" + Name);
        TStringList sections, keys;
        ini.ReadSections(&sections);
        std::set<String> all;
        for (int s = 0; s < sections.Count(); ++s) {
            ini.ReadSection(sections[s], &keys);
            for (int k = 0; k < keys.Count(); ++k) all.insert(sections[s] + "/" + keys[k]);
        }
        return all;
    }

private:
    TIniFile* m_savedIni = nullptr;
    String m_savedName;
};

bool HasWord(const String& Text) {
    return std::any_of(Text.begin(), Text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

String CaptionOf(TControl* Control) {
    if (auto* group = dynamic_cast<TsuiCustomGroupBox*>(Control)) return group->GetCaption();
    return Control->GetCaption();
}

// Labels whose text the window itself sets (a drive's type, a message of the table) or that
// show a name: a caption from the language file would overwrite them.
const std::set<String> kValueLabels = {"AboutWindow/Label8", "DeviceWindow/lblType", "SetupImageWindow/Label_Text",
                                       "SetupMenuWindow/Label_BackgroundMusic"};

// A word the window takes from the program's own message texts (a picture button's "Browse", the
// clip editor's "Clip list"): the message table translates it, not a caption key.
bool IsMessageWord(const String& Caption) {
    for (int n = 158; n < Language::MessageCount; ++n)
        if (!Caption.empty() && Caption == Language::GetMessageText(n)) return true;
    return false;
}

// "Form/component-Caption" for every caption a language replaces and "-Hint" for every picture
// button's hint, as the program's forms make them; numbers and times are values, not words.
std::set<String> FormKeys(TCustomForm* Form) {
    std::set<String> keys;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Form->Components(i));
        if (control == nullptr || control->GetName().empty()) continue;
        if (kValueLabels.count(Form->GetName() + "/" + control->GetName()) != 0) continue;
        const String cls = control->ClassName();
        const bool captioned = cls == "TLabel" || cls == "TsuiGroupBox" || cls == "TsuiCheckBox" || cls == "TsuiRadioButton";
        if (captioned && HasWord(CaptionOf(control)) && !IsMessageWord(CaptionOf(control))) keys.insert(Form->GetName() + "/" + control->GetName() + "-Caption");
        if (cls == "TsuiImageButton" && HasWord(control->GetHint()))
            keys.insert(Form->GetName() + "/" + control->GetName() + "-Hint");
        // A button that shows its hint as its word is translated through its hint.
        if (cls == "TsuiImageButton" && HasWord(control->GetCaption()) && !IsMessageWord(control->GetCaption()) &&
            control->GetCaption() != control->GetHint())
            keys.insert(Form->GetName() + "/" + control->GetName() + "-Caption");
    }
    return keys;
}

template <class T>
void AddFormKeys(std::set<String>& Keys) {
    auto form = std::make_unique<T>(nullptr);
    const std::set<String> keys = FormKeys(form.get());
    Keys.insert(keys.begin(), keys.end());
}

// Every form of the program, in the order the program makes them.
std::set<String> EveryFormKey() {
    std::set<String> keys;
    AddFormKeys<TMainWindow>(keys);
    AddFormKeys<TOptionWindow>(keys);
    AddFormKeys<TSetupClipWindow>(keys);
    AddFormKeys<TSetupSubtitleWindow>(keys);
    AddFormKeys<TSetupMenuWindow>(keys);
    AddFormKeys<TSetupChapterWindow>(keys);
    AddFormKeys<TSetupTextWindow>(keys);
    AddFormKeys<TSetupImageWindow>(keys);
    AddFormKeys<TAboutWindow>(keys);
    AddFormKeys<TSetupDVDFileWindow>(keys);
    AddFormKeys<TCompilerWindow>(keys);
    AddFormKeys<TConvertWindow>(keys);
    AddFormKeys<TBurnWindow>(keys);
    AddFormKeys<TBuilderWindow>(keys);
    AddFormKeys<TDeviceWindow>(keys);
    return keys;
}

}  // namespace

TEST_F(ShippedLanguageTest, EnglishFileGivesTheBuiltInTexts) {
    std::vector<String> builtIn;
    for (int n = 0; n < Language::MessageCount; ++n) builtIn.push_back(Language::GetMessageText(n));
    ASSERT_TRUE(Language::LoadLanguageFile("English.ini"));
    for (int n = 0; n < Language::MessageCount; ++n) EXPECT_EQ(Language::GetMessageText(n), builtIn[static_cast<size_t>(n)]) << n;
}

// Each shipped language names every caption and hint the forms really have, and every message
// of the table, so no window mixes two languages.
TEST_F(ShippedLanguageTest, EveryLanguageIsComplete) {
    const std::set<String> wanted = EveryFormKey();
    ASSERT_GT(wanted.size(), 150u);
    // The words drawn on picture buttons are captions too.
    EXPECT_EQ(wanted.count("BuilderWindow/suiImageButton_Start-Caption"), 1u);
    EXPECT_EQ(wanted.count("DeviceWindow/suiImageButton_Start-Caption"), 1u);
    std::vector<String> files = Files();
    ASSERT_GE(files.size(), 3u);
    for (const String& name : files) {
        const std::set<String> keys = Keys(name);
        for (const String& key : wanted) EXPECT_TRUE(keys.count(key) == 1) << name << " lacks " << key;
        EXPECT_EQ(keys, Keys("English.ini")) << name;
        ASSERT_TRUE(Language::LoadLanguageFile(name)) << name;
        for (int n = 0; n < Language::MessageCount; ++n) {
            bool hasText = LanguageIni->ValueExists("Text", IntToStr(n));
            EXPECT_EQ(hasText, !String(Language::GetMessageText(n)).empty()) << name << " " << n;
        }
    }
}

// The translations are translations: beyond names and symbols, a caption or message that reads
// the same as the English one is a sign of a line left untranslated.
TEST_F(ShippedLanguageTest, TranslatedFilesDifferFromEnglish) {
    TIniFile english(ExePath + "Lang/English.ini");
    for (const String& name : {String("Deutsch.ini"), String("Francais.ini")}) {
        TIniFile other(ExePath + "Lang/" + name);
        int same = 0, words = 0;
        TStringList sections, keys;
        english.ReadSections(&sections);
        for (int s = 0; s < sections.Count(); ++s) {
            english.ReadSection(sections[s], &keys);
            for (int k = 0; k < keys.Count(); ++k) {
                const String text = english.ReadString(sections[s], keys[k], "");
                if (keys[k].find("-Font") != String::npos || Trim(text).size() < 12) continue;
                ++words;
                if (other.ReadString(sections[s], keys[k], "") == text) ++same;
            }
        }
        EXPECT_GT(words, 100) << name;
        EXPECT_LT(same * 20, words) << name << ": " << same << " of " << words << " long texts are the English ones";
    }
}

// A window in German shows German words on its buttons as well as on its labels.
TEST_F(ShippedLanguageTest, PictureButtonsTakeTheirWordsFromTheLanguage) {
    ASSERT_TRUE(Language::LoadLanguageFile("Deutsch.ini"));
    auto builder = std::make_unique<TBuilderWindow>(nullptr);
    builder->ApplyLanguage();  // as the main window applies a language to each form
    EXPECT_EQ(builder->suiImageButton_Start->GetCaption(), "Starten");
    EXPECT_EQ(builder->suiImageButton_Stop->GetCaption(), "Stopp");
    EXPECT_EQ(builder->suiImageButton_Start->GetHint(), "Starten");
}

// Message boxes speak the interface language: their titles and the words on their buttons, the
// very words the questions tell the person to click ("Abbrechen", "Annuler").
TEST_F(ShippedLanguageTest, MessageBoxesSpeakTheInterfaceLanguage) {
    struct Case {
        const char* file;
        std::vector<String> confirmYesNoCancel;   // the title, then the buttons
        const char* information;
    };
    const Case cases[] = {
        {"Deutsch.ini", {"Bestätigen", "&Ja", "&Nein", "Abbrechen"}, "Information"},
        {"Francais.ini", {"Confirmation", "&Oui", "&Non", "Annuler"}, "Information"},
        {"English.ini", {"Confirm", "&Yes", "&No", "Cancel"}, "Information"},
    };
    const fs::path renders = fs::path(TEST_PEER_DIR) / ".." / ".." / "renders" / "MessageBoxes";
    fs::create_directories(renders);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Language::LoadLanguageFile(c.file));
        EXPECT_EQ(QtDialogs_DescribeMessageBox(MessageDlgCaption(mtConfirmation), mbYesNoCancel), c.confirmYesNoCancel);
        EXPECT_EQ(MessageDlgCaption(mtInformation), c.information);
        // Each word in quotes that a burn question asks the person to click is on a button.
        const TMsgDlgButtons okCancel{mbOK, mbCancel};
        std::vector<String> words = QtDialogs_DescribeMessageBox(MessageDlgCaption(mtConfirmation), okCancel);
        for (String& w : words) w.erase(std::remove(w.begin(), w.end(), '&'), w.end());
        for (int n : {Language::kMsgUnusableDisc, Language::kMsgDiscTooSmall, Language::kMsgNoWritableBurner,
                      Language::kMsgInsertBlankDisc}) {
            const String text = Language::GetMessageText(n);
            for (size_t open = text.find('"'); open != String::npos;) {
                const size_t close = text.find('"', open + 1);
                if (close == String::npos) break;
                const String quoted = text.substr(open + 1, close - open - 1);
                EXPECT_NE(std::find(words.begin() + 1, words.end(), quoted), words.end()) << n << ": \"" << quoted << "\"";
                open = text.find('"', close + 1);
            }
        }
        TBitmap shot;
        QtDialogs_RenderMessageBox(Language::GetMessageText(Language::kMsgCannotCreateBurning) +
                                       Language::GetMessageText(Language::kMsgDiscTooSmall),
                                   MessageDlgCaption(mtConfirmation), mtConfirmation, okCancel, &shot);
        SaveBitmapToPng(shot, (renders / (fs::path(c.file).stem().string() + "_DiscTooSmall.png")).string());
    }
}

// The toolkit's own file dialog speaks the interface language too: its labels and its buttons
// ("Look in:", "Cancel") come in the words of the language file's toolkit code.
TEST_F(ShippedLanguageTest, FileDialogsSpeakTheInterfaceLanguage) {
    struct Case {
        const char* file;
        std::vector<String> words;   // among the dialog's labels and buttons
    };
    const Case cases[] = {
        {"Deutsch.ini", {"Suchen in:", "Datei&name:", "Abbrechen", "&Öffnen"}},
        {"Francais.ini", {"Voir dans :", "&Nom de fichier :", "Annuler", "&Ouvrir"}},
        {"English.ini", {"Look in:", "File &name:", "Cancel", "&Open"}},
    };
    const fs::path renders = fs::path(TEST_PEER_DIR) / ".." / ".." / "renders" / "FileDialogs";
    fs::create_directories(renders);
    TFileDialogRequest request;
    request.Title = "Add Clip(s)...";
    request.Filter = "Video|*.mpg;*.avi|All|*.*";
    request.InitialDir = ExePath + "Lang";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Language::LoadLanguageFile(c.file));
        const std::vector<String> shown = QtDialogs_DescribeFileDialog(request);
        for (const String& word : c.words)
            EXPECT_NE(std::find(shown.begin(), shown.end(), word), shown.end())
                << "\"" << word << "\" is not among: " << testing::PrintToString(shown);
        TBitmap shot;
        QtDialogs_RenderFileDialog(request, &shot);
        EXPECT_GT(shot.GetWidth(), 0);
        SaveBitmapToPng(shot, (renders / (fs::path(c.file).stem().string() + "_Open.png")).string());
    }
}

// The DVD-9 mark over the disc-size bars writes its size as the language does: in English it
// is its artwork, in French ("8,5 Go") it is not.
TEST_F(ShippedLanguageTest, TheDvd9MarkWritesItsSizeInTheLanguage) {
    const String savedExePath = ExePath;
    ExePath = (fs::path(TEST_PEER_DIR) / ".." / ".." / "dist").string() + "/";   // the drawn pictures
    auto clips = std::make_unique<TSetupClipWindow>(nullptr);
    auto source = std::make_unique<TSetupDVDFileWindow>(nullptr);
    auto menu = std::make_unique<TSetupMenuWindow>(nullptr);
    const std::vector<TImage*> marks{clips->Image8500, source->Image8500, menu->Image8500};
    const auto pixels = [](TImage* Mark) {
        std::vector<COLORREF> all;
        TBitmap* b = Mark->GetPicture()->GetBitmap();
        for (int y = 0; y < b->GetHeight(); ++y)
            for (int x = 0; x < b->GetWidth(); ++x) all.push_back(b->GetPixelColor(x, y));
        return all;
    };
    std::vector<std::vector<COLORREF>> artwork;
    for (TImage* mark : marks) artwork.push_back(pixels(mark));
    const auto apply = [&] {
        clips->ApplyLanguage();
        source->ApplyLanguage();
        menu->ApplyLanguage();
    };
    const fs::path renders = fs::path(TEST_PEER_DIR) / ".." / ".." / "renders" / "SizeMarks";
    fs::create_directories(renders);
    for (const char* file : {"English.ini", "Francais.ini"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(Language::LoadLanguageFile(file));
        apply();
        for (size_t i = 0; i < marks.size(); ++i) {
            ASSERT_FALSE(artwork[i].empty());
            EXPECT_EQ(pixels(marks[i]) == artwork[i], String(file) == "English.ini") << i;
            SaveBitmapToPng(*marks[i]->GetPicture()->GetBitmap(),
                            (renders / (fs::path(file).stem().string() + "_" + std::to_string(i) + ".png")).string());
        }
    }
    ExePath = savedExePath;
}

// Every word stands whole at its language's size, in its place, whichever languages were
// chosen before: boxes keep their neighbours' room, values stand after their captions, the
// chapter list's caption lies below the title band, and Browse keeps its size.
TEST_F(ShippedLanguageTest, EveryWordFitsItsPlaceInEachLanguage) {
    auto clips = std::make_unique<TSetupClipWindow>(nullptr);
    auto device = std::make_unique<TDeviceWindow>(nullptr);
    auto chapter = std::make_unique<TSetupChapterWindow>(nullptr);
    auto builder = std::make_unique<TBuilderWindow>(nullptr);
    auto compiler = std::make_unique<TCompilerWindow>(nullptr);
    auto convert = std::make_unique<TConvertWindow>(nullptr);
    TBitmap shot;
    for (const char* file : {"English.ini", "Deutsch.ini", "Francais.ini", "Deutsch.ini", "English.ini"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(Language::LoadLanguageFile(file));
        clips->ApplyLanguage();
        testing_vcl::Snapshot(clips.get(), &shot);   // the boxes size themselves as they paint
        const auto right = [](TControl* c) { return c->GetLeft() + c->GetWidth(); };
        for (TControl* box : std::initializer_list<TControl*>{clips->suiCheckBox_4_3, clips->suiCheckBox_16_9,
                                                              clips->CheckBox_AddLetterBox, clips->suiCheckBox_AddDVDMenu})
            EXPECT_EQ(box->GetFont()->GetSize(), 8) << box->GetName() << " \"" << box->GetCaption() << "\"";
        EXPECT_LE(right(clips->suiCheckBox_4_3), clips->suiCheckBox_16_9->GetLeft());
        EXPECT_LE(right(clips->suiCheckBox_16_9), clips->suiGroupBox1->GetWidth() - 2);
        EXPECT_LE(right(clips->CheckBox_AddLetterBox), clips->suiCheckBox_AddDVDMenu->GetLeft());
        EXPECT_LE(right(clips->suiCheckBox_AddDVDMenu), clips->suiGroupBox1->GetLeft() + clips->suiGroupBox1->GetWidth());
        // The words of the skin (under the picture buttons, over the panes) are a whole line high
        // and inside the window.
        for (const char* name : {"Label_SkinAdd", "Label_SkinRemove", "Label_SkinUp", "Label_SkinDown", "Label_SkinOptions",
                                 "Label_SkinNext", "Label_SkinTitle", "Label_SkinPreview", "Label_SkinClips",
                                 "Label_SkinDiscSize"}) {
            auto* word = static_cast<TControl*>(clips->FindComponent(name));
            ASSERT_NE(word, nullptr) << name;
            TCanvas measure;
            measure.SetFont(word->GetFont());
            EXPECT_GE(word->GetHeight(), measure.TextHeight(word->GetCaption())) << name;
            EXPECT_LE(word->GetTop() + word->GetHeight(), clips->GetClientHeight()) << name;
        }

        device->ApplyLanguage();
        const std::pair<TLabel*, TLabel*> values[] = {{device->Label3, device->lblMaxRead}, {device->Label4, device->lblMaxWrite},
                                                      {device->Label11, device->lblSessions}, {device->Label7, device->lblAvailableSize}};
        for (const auto& [caption, value] : values)
            EXPECT_GT(value->GetLeft(), right(caption)) << caption->GetCaption();

        chapter->ApplyLanguage();
        EXPECT_GE(chapter->Label1->GetTop(), 32) << "below the title band and the body's edge";
        EXPECT_LE(chapter->Label1->GetTop() + chapter->Label1->GetHeight(), chapter->suiListBox_Time->GetTop());

        for (TProductionWindow* w : {static_cast<TProductionWindow*>(builder.get()), static_cast<TProductionWindow*>(compiler.get()),
                                     static_cast<TProductionWindow*>(convert.get())}) {
            w->ApplyLanguage();
            EXPECT_EQ(w->suiImageButton_Browse->GetFont()->GetSize(), 8) << w->GetName();
        }
    }
}

// The colour box names its colours in the interface language, and a colour stays chosen across
// a change of language.
TEST_F(ShippedLanguageTest, ColourNamesSpeakTheInterfaceLanguage) {
    auto text = std::make_unique<TSetupTextWindow>(nullptr);
    text->Show();
    text->suiColorBox->SetSelected(clWhite);
    struct Case {
        const char* file;
        const char* white;
        const char* navy;
    };
    for (const Case& c : {Case{"Deutsch.ini", "Weiß", "Marineblau"}, Case{"Francais.ini", "Blanc", "Bleu marine"},
                          Case{"English.ini", "White", "Navy"}}) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Language::LoadLanguageFile(c.file));
        text->ApplyLanguage();
        TStrings* items = text->suiColorBox->GetItems();
        std::vector<String> names;
        for (int i = 0; i < items->Count(); ++i) names.push_back(items->Strings(i));
        EXPECT_NE(std::find(names.begin(), names.end(), c.white), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), c.navy), names.end());
        EXPECT_EQ(text->suiColorBox->GetSelected(), clWhite);
        EXPECT_EQ(text->suiColorBox->GetText(), c.white);
    }
    text->Hide();
}
