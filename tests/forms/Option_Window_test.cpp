/*
 * Checks how the option window fills the global settings when it is made: from Option.ini, the
 * registry and the two region files, keeping each value in range or falling back to a default. It
 * also checks that a save writes a fixed, byte-exact file or changes nothing, and that an
 * unreadable settings file is reported once. Each case runs in a fresh program folder with a
 * scratch registry file and a fake volume list with a fixed drive D, so folder choices stay inside
 * the case's folder. Create builds a window as start-up does, but without the save on destruction.
 * OptionDialogTest adds fuller region files and a scripted interaction for the whole case, and its
 * Show runs an action from inside the modal loop.
 */
#include "forms/Option_Window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "core/Pubfunction.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Registry.h"
#include "platform/win32/Windows.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"
#include "core/Language.h"
#include "platform/vcl/PngWriter.h"

#include <sys/stat.h>

using testing_vcl::ReadText;
using testing_vcl::WriteText;

namespace {

// One fixed drive D, in the case's own folder: no folder is chosen outside it.
class TScratchVolumes : public Win32VolumeService {
public:
    // The volumes that Volumes reports, filled by SetUp; each call returns a copy of this list.
    std::vector<Win32Volume> list;
    std::vector<Win32Volume> Volumes() override { return list; }
};

// Each case runs in its own program folder with its own registry file, a scratch home and a
// scratch current directory.
class OptionWindowTest : public ::testing::Test {
protected:
    testing_vcl::TScratchHome scratch;
    testing_vcl::TTempFolder dir{"optionwin"};
    // savedExePath and savedStore are read when the fixture is constructed, before SetUp changes
    // ExePath and the store file, so TearDown can put back the values the process had.
    String savedExePath = ExePath;
    String savedStore = TRegistry::StoreFile();
    TScratchVolumes volumes;
    String drive;  // the mount point of drive D, with its trailing '/'

    void SetUp() override {
        // dir["drive"] is a folder inside the case's folder, so folders the program creates on D
        // stay within it.
        drive = dir["drive"] + "/";
        std::filesystem::create_directories(drive);
        Win32Volume d;
        d.letter = 'D';
        d.mountPoint = drive;
        d.driveType = DRIVE_FIXED;
        d.bytesPerSector = 512;
        d.sectorsPerCluster = 8;
        // 50000 MiB free and twice that in total: a fixed drive with room, which is where the
        // cases expect the output folder to be chosen.
        d.freeBytes = 50000ULL * 1048576;
        d.totalBytes = d.freeBytes * 2;
        Win32Volume root = d;  // the rest of the file system, as drive C
        root.letter = 'C';
        root.mountPoint = "/";
        // C is listed first, with the same type and room, and the cases still expect the output
        // folder on D.
        volumes.list = {root, d};
        Win32_SetVolumeService(&volumes);
        g_s_OutputFolder.clear();
        // The window's Option.ini, Language.ini and Subtitle.ini are the files in this folder,
        // which is why the cases write them through dir[...].
        ExePath = dir.Path() + "/";
        TRegistry::SetStoreFile(dir["registry.ini"]);
        // Loading keeps a UILanguage that is already set (see ChosenLanguageIsNotReadAgain), so it
        // is cleared here to let creation choose it.
        UILanguage.clear();
        // Three regions for the menu language list; Subtitle.ini's regions are numbered after
        // them, from 3.
        WriteText(dir["Language.ini"],
                  "[RegionCount]\nRegion=3\n[RegionLanguage]\nRegion0=English\nRegion1=French\nRegion2=German\n");
    }
    void TearDown() override {
        // A case that turned a relative folder name into a folder would leave it in the scratch
        // current directory.
        EXPECT_TRUE(scratch.CwdEntries().empty()) << "a folder was made in the current directory";
        // Removes the fake volume list before volumes, a member, is destroyed.
        Win32_SetVolumeService(nullptr);
        ExePath = savedExePath;
        TRegistry::SetStoreFile(savedStore);
        UILanguage.clear();
        g_s_OutputFolder.clear();
    }

    // A window created as start-up creates it, without saving when it goes.
    std::unique_ptr<TOptionWindow> Create() {
        auto w = std::make_unique<TOptionWindow>(nullptr);
        // AfterConstruction runs the creation steps that start-up runs, which load the settings
        // into the globals.
        w->AfterConstruction();
        // With OnDestroy cleared, a case's Option.ini is not rewritten when the window goes, so
        // the next Create reads exactly what the case wrote.
        w->OnDestroy = nullptr;
        return w;
    }

    void SetRegistryLanguage(const String& Value) {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        // OpenKey with true creates the key if it is absent, and the value lands in the scratch
        // registry file that SetUp named; a failed open ends this helper and fails the case.
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\ZQDVD", true));
        reg.WriteString("UILanguage", Value);
    }
};

TEST_F(OptionWindowTest, FirstRunTakesTheDefaults) {
    WriteText(dir["Subtitle.ini"], "[RegionCount]\nRegion=2\n[RegionLanguage]\nRegion0=Klingon\nRegion1=Elvish\n");
    // Each flag is set to the opposite of what creation should give, so every expectation shows
    // that creation wrote it.
    b_4_3 = false;
    b_VideoForamt = false;
    b_DVD5 = false;
    b_DeleteTempFile = true;
    auto w = Create();
    EXPECT_EQ(i_DiscSizePerMin, 30720);
    EXPECT_EQ(i_DVD5Size, 4403200);
    EXPECT_EQ(i_DVD9Size, 8704000);
    EXPECT_EQ(i_CreateMenuSafeDistance, 10);
    EXPECT_EQ(i_MenuDuration, 5);
    EXPECT_EQ(i_FontSize, 20);
    EXPECT_EQ(g_i_OutputQuality, 1);
    EXPECT_EQ(UILanguage, "English.ini");
    EXPECT_TRUE(b_UseSTPI);  // an NT-family system
    EXPECT_FALSE(b_DeleteTempFile);
    EXPECT_TRUE(b_4_3);
    EXPECT_TRUE(b_VideoForamt);
    EXPECT_TRUE(b_DVD5);
    EXPECT_EQ(g_s_OutputFolder, drive + TempSubFolder);  // the fixed drive with room
    EXPECT_TRUE(DirectoryExists(drive + TempSubFolder));
    // Three menu items come from Language.ini and two subtitle items from Subtitle.ini.
    EXPECT_EQ(w->suiComboBox_MenuLanguage->GetItems()->Count(), 3);
    EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItems()->Count(), 2);
    // No subtitle region is the user's language: the first item of both lists.
    EXPECT_EQ(w->suiComboBox_MenuLanguage->GetItemIndex(), 0);
    EXPECT_EQ(i_MenuLanguageCodeIndex, 0);
    EXPECT_EQ(i_SubTitleLanguageCodeIndex, 0);
    EXPECT_EQ(w->suiFontSizeComboBox->GetFontSize(), 20);
}

TEST_F(OptionWindowTest, FirstRunSelectsTheUsersLanguage) {
    char name[30] = {};
    // The buffer receives the English name of the user's language; an empty result leaves nothing
    // to look for.
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, name, sizeof name);
    if (name[0] == '\0') GTEST_SKIP() << "the system names no user language";
    // The user's language is looked up among the DVD languages, whose positions are regions.
    WriteText(dir["Language.ini"], std::string("[RegionCount]\nRegion=3\n[RegionLanguage]\nRegion0=Klingon\nRegion1=") +
                                       name + "\nRegion2=Elvish\n");
    // Subtitle.ini holds one region, numbered 3 after Language.ini's three, so region 1 has no
    // subtitle item and that list falls back to its first item.
    WriteText(dir["Subtitle.ini"], "[RegionCount]\nRegion=1\n[RegionLanguage]\nRegion0=Vulcan\n");
    auto w = Create();
    // The name is Region1, so the menu list selects index 1 and both code indexes become 1.
    EXPECT_EQ(w->suiComboBox_MenuLanguage->GetItemIndex(), 1);
    EXPECT_EQ(i_MenuLanguageCodeIndex, 1);
    EXPECT_EQ(i_SubTitleLanguageCodeIndex, 1);
    EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItemIndex(), 0) << "region 1 is not in the subtitle list";
}

TEST_F(OptionWindowTest, StoredFileIsReadAndChecked) {
    WriteText(dir["Subtitle.ini"], "[RegionCount]\nRegion=2\n[RegionLanguage]\nRegion0=Klingon\nRegion1=Elvish\n");
    // The values mix out-of-range numbers, zeros, a bad output folder and flags opposite to the
    // defaults, so each expectation shows one rule of the load.
    WriteText(dir["Option.ini"],
              "[Option]\nOpenDialogFilter=Clips|*.mpg\nDiscSizePerMin=0\nDVD5Size=-4\nDVD9Size=9000000\n"
              "DVDMenuSafeDistance=80\nDVDMenuDuration=2\nFontSize=28\nOutputQuality=7\nUILanguage=German.ini\n"
              "UseDefault=0\nUseSPTI=0\nOutputFolder=nodef\nDeleteTempFiles=1\nImageRatio=0\nVideoFormat=0\n"
              "DVDType=0\nSubtitleLanguage=4\nMenuLanguage=2\n");
    auto w = Create();
    EXPECT_EQ(OpenDialogFilter, "Clips|*.mpg");
    // A key that is absent from the file reads as empty.
    EXPECT_EQ(OpenDialogMusicFilter, "");
    EXPECT_EQ(i_DiscSizePerMin, 30720);  // a capacity of zero or less takes its default
    EXPECT_EQ(i_DVD5Size, 4403200);
    EXPECT_EQ(i_DVD9Size, 9000000);
    EXPECT_EQ(i_CreateMenuSafeDistance, 50);  // kept within the spin edits' ranges
    // A stored DVDMenuDuration of 2 comes back as 5.
    EXPECT_EQ(i_MenuDuration, 5);
    EXPECT_EQ(i_FontSize, 28);
    EXPECT_EQ(g_i_OutputQuality, 1);  // outside 0..2
    EXPECT_EQ(UILanguage, "German.ini");
    EXPECT_FALSE(b_UseSTPI);
    // A stored 0 for a pair unticks its first box and ticks its partner: ASPI, 16:9, PAL and D9.
    EXPECT_TRUE(w->suiCheckBox_ASPI->GetChecked());
    EXPECT_TRUE(b_DeleteTempFile);
    EXPECT_FALSE(b_4_3);
    EXPECT_TRUE(w->suiCheckBox_16_9->GetChecked());
    EXPECT_FALSE(b_VideoForamt);
    EXPECT_TRUE(w->suiCheckBox_PAL->GetChecked());
    EXPECT_FALSE(b_DVD5);
    EXPECT_TRUE(w->suiCheckBox_D9->GetChecked());
    EXPECT_EQ(g_s_OutputFolder, drive + TempSubFolder);  // "nodef" names no folder: the work folder's choice
    // SubtitleLanguage=4 is Subtitle.ini's second region, because its regions start at 3, after
    // Language.ini's three.
    EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItemIndex(), 1);
    EXPECT_EQ(i_MenuLanguageCodeIndex, 2);
    // The subtitle code index is 2, the menu language's value, and not the stored 4.
    EXPECT_EQ(i_SubTitleLanguageCodeIndex, 2);
    EXPECT_EQ(w->suiFontSizeComboBox->GetFontSize(), 28);
}

// A stored folder on a fixed drive is kept; a missing or relative one becomes the folder the
// work-folder choice gives, never a folder named after the word in the current directory.
TEST_F(OptionWindowTest, StoredOutputFolderFallsBackByTheRule) {
    // Films exists on D, so the bare word Films is refused for being relative, not for being
    // absent.
    std::filesystem::create_directories(drive + "Films");
    struct Case { const char* line; String expected; };
    // Only a full D: path is kept: its backslash form is mapped onto D's mount point and gets a
    // trailing '/'.
    const Case cases[] = {
        {"OutputFolder=nodef\n", drive + TempSubFolder},
        {"", drive + TempSubFolder},
        {"OutputFolder=relative/dir\n", drive + TempSubFolder},
        {"OutputFolder=Films\n", drive + TempSubFolder},
        {"OutputFolder=D:\\Films\n", drive + "Films/"},
    };
    for (const Case& c : cases) {
        // Every file has UseDefault=0 and only the folder line varies; the empty line leaves the
        // key out.
        WriteText(dir["Option.ini"], std::string("[Option]\nUseDefault=0\n") + c.line);
        g_s_OutputFolder.clear();
        auto w = Create();
        EXPECT_EQ(g_s_OutputFolder, c.expected) << c.line;
        // The edit shows the same folder that the global holds.
        EXPECT_EQ(w->suiEdit_OutputFolder->GetText(), c.expected) << c.line;
        // Neither the current directory nor the program folder gets a folder named after the word.
        EXPECT_FALSE(DirectoryExists(scratch.Cwd() + "/nodef")) << c.line;
        EXPECT_FALSE(DirectoryExists(ExePath + "nodef")) << c.line;
    }
}

// A save that cannot be done whole is not done at all: the file keeps every key it had.
TEST_F(OptionWindowTest, SaveIsAllOrNothing) {
    const std::string before =
        "[Option]\nUseSPTI=0\nOutputFolder=/srv/old/\nUseDefault=0\nDVDMenuDuration=9\nUILanguage=Deutsch.ini\n";
    WriteText(dir["Option.ini"], before);
    auto w = Create();
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    b_UseSTPI = true;
    // A newline in the folder cannot be written as one ini line, so this save must fail; the other
    // changed values show that none of the save is written.
    g_s_OutputFolder = "/srv/two\nlines/";
    i_MenuDuration = 30;
    EXPECT_FALSE(w->SaveOptions());
    EXPECT_EQ(ReadText(dir["Option.ini"]), before);
    const auto boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].DlgType, mtError);
    // The error box text starts with message 158, followed by the file's path.
    EXPECT_EQ(boxes[0].Text.rfind(Language::GetMessageText(158) + dir["Option.ini"], 0), 0u) << boxes[0].Text;
    // The next start is no first run: the stored settings still answer.
    UILanguage.clear();
    // UILanguage was cleared, so this window reads it from the file, which still holds the old
    // values 9 and Deutsch.ini.
    auto again = Create();
    EXPECT_EQ(i_MenuDuration, 9);
    EXPECT_EQ(UILanguage, "Deutsch.ini");
}

TEST_F(OptionWindowTest, ListIndexesBeyondTheListsSelectTheFirstItem) {
    WriteText(dir["Subtitle.ini"], "[RegionCount]\nRegion=1\n[RegionLanguage]\nRegion0=Klingon\n");
    // With Language.ini's three regions, stored subtitle region 1 lies before Subtitle.ini's first
    // region, and menu index -3 is below zero; both lists fall back to index 0.
    WriteText(dir["Option.ini"], "[Option]\nUseDefault=0\nSubtitleLanguage=1\nMenuLanguage=-3\n");
    auto w = Create();
    EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItemIndex(), 0);
    EXPECT_EQ(w->suiComboBox_MenuLanguage->GetItemIndex(), 0);
    EXPECT_EQ(i_MenuLanguageCodeIndex, 0);
}

TEST_F(OptionWindowTest, UILanguageChain) {
    struct Case {
        const char* file;      // "UILanguage" in Option.ini, nullptr for none
        const char* registry;  // the registry value, nullptr for none
        const char* expected;
    };
    // A file value that passes wins over the registry; "Nodef" or no key in the file falls through
    // to the registry; a registry value such as "a.i" or "Nodef", or no value at all, ends at
    // English.ini, as does "abc" in the file.
    for (const Case& c : {Case{"German.ini", "French.ini", "German.ini"}, Case{nullptr, "French.ini", "French.ini"},
                          Case{"Nodef", "French.ini", "French.ini"}, Case{nullptr, "a.i", "English.ini"},
                          Case{nullptr, nullptr, "English.ini"}, Case{"abc", nullptr, "English.ini"},
                          Case{nullptr, "Nodef", "English.ini"}}) {
        // Removing the registry file clears any value an earlier case wrote; a case with a nullptr
        // file writes an empty Option.ini.
        std::filesystem::remove(dir["registry.ini"]);
        WriteText(dir["Option.ini"], c.file ? std::string("[Option]\nUILanguage=") + c.file + "\n" : "");
        if (c.registry) SetRegistryLanguage(c.registry);
        UILanguage.clear();
        auto w = Create();
        EXPECT_EQ(UILanguage, c.expected) << (c.file ? c.file : "-") << " / " << (c.registry ? c.registry : "-");
    }
}

TEST_F(OptionWindowTest, ChosenLanguageIsNotReadAgain) {
    WriteText(dir["Option.ini"], "[Option]\nUILanguage=German.ini\n");
    auto w = Create();
    // A language chosen after creation is not replaced by the file's German.ini when the settings
    // are loaded again.
    UILanguage = "French.ini";
    w->LoadOptions();
    EXPECT_EQ(UILanguage, "French.ini");
}

TEST_F(OptionWindowTest, SavedFileIsByteExact) {
    auto w = Create();
    // Each value shows one key's written form: b_4_3 false writes ImageRatio=0 and b_DVD5 false
    // writes DVDType=0.
    b_UseSTPI = true;
    g_s_OutputFolder = "/srv/dvd/DVDTemp/";
    b_DeleteTempFile = true;
    b_4_3 = false;
    b_VideoForamt = true;
    b_DVD5 = false;
    i_SubTitleLanguageCodeIndex = 3;
    i_MenuLanguageCodeIndex = 1;  // both keys are written from the subtitle index
    i_CreateMenuSafeDistance = 12;
    i_MenuDuration = 30;
    i_FontSize = 24;
    g_i_OutputQuality = 2;
    UILanguage = "Deutsch.ini";
    // With no file left, the text below is everything the save writes.
    std::filesystem::remove(dir["Option.ini"]);
    ASSERT_TRUE(w->SaveOptions());
    // The keys come in this fixed order, with UseDefault=0 after MenuLanguage, and both language
    // keys hold 3.
    EXPECT_EQ(ReadText(dir["Option.ini"]),
              "[Option]\nUseSPTI=1\nOutputFolder=/srv/dvd/DVDTemp/\nDeleteTempFiles=1\nImageRatio=0\nVideoFormat=1\n"
              "DVDType=0\nSubtitleLanguage=3\nMenuLanguage=3\nUseDefault=0\nDVDMenuSafeDistance=12\n"
              "DVDMenuDuration=30\nFontSize=24\nOutputQuality=2\nUILanguage=Deutsch.ini\n");
}

TEST_F(OptionWindowTest, SavedSettingsReadBackAsTheyWereAndDestroyingSaves) {
    {
        // Made without Create, so OnDestroy is kept and leaving the block saves the two values set
        // below.
        auto w = std::make_unique<TOptionWindow>(nullptr);
        w->AfterConstruction();
        b_DVD5 = false;
        i_MenuDuration = 77;
    }  // destroying the window saves
    // Clearing UILanguage and setting other values means the next window's values can come only
    // from the saved file.
    UILanguage.clear();
    b_DVD5 = true;
    i_MenuDuration = 5;
    auto w = Create();
    EXPECT_FALSE(b_DVD5);
    EXPECT_EQ(i_MenuDuration, 77);
    // The saved UILanguage is the English.ini that the first window chose.
    EXPECT_EQ(UILanguage, "English.ini");
}

TEST_F(OptionWindowTest, UnwritableFileIsReportedNotThrown) {
    auto w = Create();
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    std::filesystem::create_directory(dir["Option.ini"]);  // no file can take its place
    bool saved = true;
    // The failure comes back as a false result and one error box, not as an exception.
    EXPECT_NO_THROW(saved = w->SaveOptions());
    EXPECT_FALSE(saved);
    ASSERT_EQ(ask.Of(testing_vcl::TQuestionKind::MessageBox).size(), 1u);
    EXPECT_EQ(ask.Questions.at(0).DlgType, mtError);
}

// A settings file that is there but cannot be read (a folder or a pipe in its place) is named
// once, with its reason, when the program asks at start-up: the program runs with its defaults
// and ends without a second box, leaving the file as it was. A readable or missing file says
// nothing.
TEST_F(OptionWindowTest, AnUnreadableSettingsFileIsNamedOnceAndLeftAlone) {
    const struct {
        const char* name;
        std::function<void(const String&)> make;
        // The errno whose system message the box should include, or 0 for a case that shows
        // nothing.
        int error;
    } cases[] = {
        {"folder", [](const String& p) { std::filesystem::create_directory(p); }, EISDIR},
        {"pipe", [](const String& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, EINVAL},
        {"missing", [](const String&) {}, 0},
        {"readable", [](const String& p) { WriteText(p, "[Option]\nUseDefault=0\n"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all also takes away a folder that the previous case made.
        std::filesystem::remove_all(OptionFileName());
        c.make(OptionFileName());
        UILanguage.clear();
        testing_vcl::TScriptedInteraction ask;
        testing_vcl::TInstallInteraction installed(ask);
        // Made without Create, so OnDestroy is kept, and the reset below saves as the program does
        // when it ends.
        auto w = std::make_unique<TOptionWindow>(nullptr);
        w->AfterConstruction();
        EXPECT_TRUE(ask.Questions.empty()) << "the window says nothing while it is made";
        // Called twice to show that the second call adds no box.
        w->TellUnreadableSettings();
        w->TellUnreadableSettings();
        if (c.error == 0) {
            EXPECT_TRUE(ask.Questions.empty());
            continue;
        }
        ASSERT_EQ(ask.Questions.size(), 1u) << "named once";
        const String text = ask.Questions[0].Text;
        // The text starts with the not-read message followed by the path, and also holds the
        // system's reason and the left-alone message.
        EXPECT_EQ(text.rfind(Language::GetMessageText(Language::kMsgSettingsNotRead) + OptionFileName(), 0), 0u) << text;
        EXPECT_NE(text.find(SysErrorMessage(c.error)), String::npos) << text;
        EXPECT_NE(text.find(Language::GetMessageText(Language::kMsgSettingsLeftAlone)), String::npos) << text;
        EXPECT_EQ(ask.Questions[0].DlgType, mtWarning);
        w.reset();   // the program ends: the window saves what it can
        EXPECT_EQ(ask.Questions.size(), 1u) << "no second box at the end";
        EXPECT_FALSE(std::filesystem::is_regular_file(OptionFileName())) << "the file is left as it was";
        std::filesystem::remove_all(OptionFileName());
    }
}

// ---- the dialog, shown as the program shows it ------------------------------------------------------

class OptionDialogTest : public OptionWindowTest {
protected:
    // ask is declared before installed, so it outlives the installation that refers to it.
    testing_vcl::TScriptedInteraction ask;
    // Held by pointer so it can be installed after the base SetUp and removed before the base
    // TearDown.
    std::unique_ptr<testing_vcl::TInstallInteraction> installed;
    std::unique_ptr<TOptionWindow> w;
    void SetUp() override {
        OptionWindowTest::SetUp();
        // The RES folder from the source tree's dist folder is copied into the program folder as
        // RES for the shown dialog.
        std::filesystem::path res = std::filesystem::path(TEST_PEER_DIR) / ".." / ".." / "dist" / "RES";
        std::filesystem::copy(res, dir["RES"], std::filesystem::copy_options::recursive);
        // Two regions here, so Subtitle.ini's regions are numbered 2 and 3.
        WriteText(dir["Language.ini"], "[RegionCount]\nRegion=2\n[RegionLanguage]\nRegion0=English\nRegion1=French\n"
                                       "[RegionFontFileName]\nEnglish=arial.ttf\n[CharacterSet]\nEnglish=0\n[LanguageCode]\nEnglish=en\n");
        WriteText(dir["Subtitle.ini"], "[RegionCount]\nRegion=2\n[RegionLanguage]\nRegion0=Klingon\nRegion1=Elvish\n"
                                       "[RegionFontFileName]\nKlingon=klingon.ttf\nElvish=tengwar.ttf\n[CharacterSet]\nKlingon=1\nElvish=2\n"
                                       "[LanguageCode]\nKlingon=kl\nElvish=el\n");
        // SubtitleLanguage=3 is Subtitle.ini's second region, Elvish; the output folder is the
        // case's own folder.
        WriteText(dir["Option.ini"], "[Option]\nUseDefault=0\nSubtitleLanguage=3\nMenuLanguage=1\nFontSize=20\n"
                                     "OutputFolder=" + dir.Path() + "\n");
        // Installed before Create, so everything the window asks from its creation on goes to ask.
        installed = std::make_unique<testing_vcl::TInstallInteraction>(ask);
        w = Create();
    }
    void TearDown() override {
        // The window goes first, while the interaction is still installed, and the base TearDown
        // restores the globals last.
        w.reset();
        installed.reset();
        OptionWindowTest::TearDown();
    }
    // Shows the dialog modally and runs Act in it; Act ends it.
    TModalResult Show(std::function<void(TOptionWindow*)> Act) {
        // The person acts once the dialog shows, from within its loop.
        ask.ModalActions.push_back([this, Act](TCustomForm*) { Application->QueueCall([this, Act] { Act(w.get()); }); });
        // Returns once Act has ended the dialog, with a result such as mrOk or mrCancel.
        return w->ShowModal();
    }
};

// Browse takes a folder the settings can keep and the program will not empty; any other is
// refused with a message naming it, and the box keeps what it showed.
TEST_F(OptionDialogTest, BrowseRefusesFoldersThatCannotServe) {
    const String shown = w->suiEdit_OutputFolder->GetText();
    // The program's own work folder; it, a folder inside it and a Temp folder under the home's
    // .cache are all refused with message 164.
    const String work = ExePath + "Temp/";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(dir["two\nlines"]);
    std::filesystem::create_directories(dir["good"]);
    std::filesystem::create_directories(dir["caf\xE9"]);
    // named is the form the message shows when it differs from the chosen path; empty means the
    // chosen path itself.
    struct Case { String chosen; int message; String expected; String named = ""; };
    // A newline cannot be kept in the settings: the folder is refused with message 161, with the
    // newline shown as \x0A.
    const Case cases[] = {
        {dir["two\nlines"], 161, shown, dir["two\\x0Alines"]},
        // Latin-1 bytes, which the settings and the authoring project cannot carry: shown readably.
        {dir["caf\xE9"], 230, shown, dir["caf\\xE9"]},
        {work, 164, shown},
        {work + "inner", 164, shown},
        {scratch.Home() + "/.cache/QuelloxDOZEzedav/Temp/", 164, shown},
        {dir["good"], -1, dir["good"] + "/"},
    };
    for (const Case& c : cases) {
        // Each case starts from the same shown text and an empty record, with one folder answer
        // queued for the picker.
        w->suiEdit_OutputFolder->SetText(shown);
        ask.Questions.clear();
        ask.DirectoryAnswers.push_back(c.chosen);
        w->suiImageButton_BrowseClick(nullptr);
        // A refused folder leaves the edit as it was; an accepted one gains a trailing '/'.
        EXPECT_EQ(w->suiEdit_OutputFolder->GetText(), c.expected) << c.chosen;
        const auto boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
        if (c.message < 0) {
            EXPECT_TRUE(boxes.empty()) << c.chosen;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << c.chosen;
        // The box holds the case's message followed by the chosen path, or by its readable form.
        EXPECT_EQ(boxes[0].Text, Language::GetMessageText(c.message) + (c.named.empty() ? c.chosen : c.named));
    }
}

TEST_F(OptionDialogTest, EachPairActsAsTwoRadioButtons) {
    struct Pair {
        TsuiCheckBox* first;
        TsuiCheckBox* second;
        TsuiImageButton* firstPic;
        TsuiImageButton* secondPic;
    };
    // SPTI and ASPI have no picture buttons, so only their tick boxes are clicked.
    const Pair pairs[] = {{w->suiCheckBox_SPTI, w->suiCheckBox_ASPI, nullptr, nullptr},
                          {w->suiCheckBox_4_3, w->suiCheckBox_16_9, w->suiImageButton_4_3, w->suiImageButton_16_9},
                          {w->suiCheckBox_NTSC, w->suiCheckBox_PAL, w->suiImageButton_NTSC, w->suiImageButton_PAL},
                          {w->suiCheckBox_D5, w->suiCheckBox_D9, w->suiImageButton_D5, w->suiImageButton_9}};
    w->Show();
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.first->GetName());
        // Before each pair, the one page handler is called with each page button as the sender.
        for (TsuiImageButton* page : {w->suiImageButton_General, w->suiImageButton_Burner})
            w->suiImageButton_GeneralClick(page);
        p.first->SetChecked(true);
        p.second->Click();
        EXPECT_TRUE(p.second->GetChecked());
        EXPECT_FALSE(p.first->GetChecked());
        p.second->Click();  // unticking a box ticks its partner
        EXPECT_TRUE(p.first->GetChecked());
        EXPECT_FALSE(p.second->GetChecked());
        if (p.firstPic == nullptr) continue;
        // A pair's picture button ticks its own box and unticks the partner.
        p.secondPic->Click();
        EXPECT_TRUE(p.second->GetChecked());
        EXPECT_FALSE(p.first->GetChecked());
        p.firstPic->Click();
        EXPECT_TRUE(p.first->GetChecked());
        EXPECT_FALSE(p.second->GetChecked());
    }
}

TEST_F(OptionDialogTest, OnePageAtATimeWithItsButtonDisabled) {
    // Each page button paired with the panel it shows.
    const std::pair<TsuiImageButton*, TsuiImagePanel*> pages[] = {{w->suiImageButton_General, w->suiImagePanel_General},
                                                                  {w->suiImageButton_Language, w->suiImagePanel_Language},
                                                                  {w->suiImageButton_Burner, w->suiImagePanel_Burner}};
    const char* names[] = {"option_general.png", "option_language.png", "option_burner.png"};
    Show([&](TOptionWindow* d) {
        EXPECT_TRUE(d->suiImagePanel_General->GetVisible()) << "a show opens on the General page";
        int i = 0;
        for (const auto& [button, page] : pages) {
            // After each click only that page is visible and only its button is disabled.
            testing_vcl::Click(button);
            for (const auto& [b, p] : pages) {
                EXPECT_EQ(p->GetVisible(), p == page);
                EXPECT_EQ(b->GetEnabled(), b != button);
            }
            // SaveRender stores an image of the dialog on each page under the given name.
            testing_vcl::SaveRender(d, "app", names[i++]);
        }
        // Cancel ends the modal loop, so Show returns.
        testing_vcl::Click(d->suiImageButton_Cancel);
    });
    EXPECT_TRUE(ask.Failures.empty());
}

TEST_F(OptionDialogTest, CancelAndEscapeChangeNothingOkTakesTheControls) {
    const String stored = g_s_OutputFolder;
    testing_vcl::TTempFolder chosen("optionwin_chosen");
    // What a production window chose since the start stays: a show reads no file.
    g_i_OutputQuality = 2;
    ask.DirectoryAnswers.push_back(chosen.Path());
    TModalResult r = Show([&](TOptionWindow* d) {
        testing_vcl::Click(d->suiImageButton_Browse);
        // Browse puts GetTempFolder of the chosen path into the edit only; Cancel leaves the
        // global folder and b_4_3 as stored.
        EXPECT_EQ(d->suiEdit_OutputFolder->GetText(), Pubfunction::GetTempFolder(chosen.Path()));
        d->suiImageButton_16_9->Click();
        testing_vcl::Click(d->suiImageButton_Cancel);
    });
    EXPECT_EQ(r, mrCancel);
    EXPECT_FALSE(w->b_OkPressed);
    EXPECT_EQ(g_s_OutputFolder, stored) << "Browse then Cancel keeps the folder";
    EXPECT_TRUE(b_4_3);
    EXPECT_EQ(g_i_OutputQuality, 2);
    auto pickers = ask.Of(testing_vcl::TQuestionKind::SelectDirectory);
    ASSERT_EQ(pickers.size(), 1u);
    // The one folder picker that opened has message 67 as its caption and starts at MyComputer.
    EXPECT_EQ(pickers[0].Caption, Language::GetMessageText(67));
    EXPECT_EQ(pickers[0].Root, "MyComputer");

    r = Show([&](TOptionWindow* d) {
        d->suiImageButton_16_9->Click();
        // Escape alone ends the dialog with mrCancel, undoing the 16:9 click.
        testing_vcl::PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(r, mrCancel) << "Escape closes the dialog";
    EXPECT_TRUE(ask.Failures.empty()) << "closed by Escape, not by the guard";
    EXPECT_TRUE(b_4_3);

    ask.DirectoryAnswers.push_back(chosen.Path());
    r = Show([&](TOptionWindow* d) {
        EXPECT_TRUE(d->suiCheckBox_4_3->GetChecked()) << "a show starts from the settings in use";
        testing_vcl::Click(d->suiImageButton_Browse);
        d->suiImageButton_16_9->Click();
        d->suiImageButton_9->Click();
        d->suiSpinEdit_Duration->SetValue(30);
        // OK copies the controls into the globals and writes Option.ini at once; with OnDestroy
        // cleared, the file read below can come only from this write.
        testing_vcl::Click(d->suiImageButton_Ok);
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_TRUE(ask.Failures.empty()) << (ask.Failures.empty() ? String() : ask.Failures.back());
    EXPECT_TRUE(w->b_OkPressed);
    EXPECT_EQ(g_s_OutputFolder, Pubfunction::GetTempFolder(chosen.Path()));
    EXPECT_FALSE(b_4_3);
    EXPECT_FALSE(b_DVD5);
    EXPECT_EQ(i_MenuDuration, 30);
    TIniFile saved(OptionFileName());
    EXPECT_EQ(saved.ReadString("Option", "OutputFolder", ""), g_s_OutputFolder);
    EXPECT_EQ(saved.ReadInteger("Option", "DVDMenuDuration", 0), 30);
    // The OutputQuality of 2 set before the shows reaches the file, because no show read it back.
    EXPECT_EQ(saved.ReadInteger("Option", "OutputQuality", 0), 2);
}

TEST_F(OptionDialogTest, OkWithoutAFontSizeKeepsTheSizeInUse) {
    struct Case {
        int chosen;  // -1: no item selected
        int expected;
    };
    // A size box with no item selected keeps 20, while choosing 12 stores 12; i_FontSize is reset
    // to 20 before each show.
    for (const Case c : {Case{-1, 20}, Case{12, 12}}) {
        i_FontSize = 20;
        Show([&](TOptionWindow* d) {
            if (c.chosen < 0) d->suiFontSizeComboBox->SetItemIndex(-1);
            else d->suiFontSizeComboBox->SetFontSize(c.chosen);
            testing_vcl::Click(d->suiImageButton_Ok);
        });
        EXPECT_EQ(i_FontSize, c.expected) << c.chosen;
    }
}

TEST_F(OptionDialogTest, SubtitleListPositionsAreRegionsAfterLanguageIni) {
    // Stored region 3 is Subtitle.ini's second region (Language.ini has two).
    EXPECT_EQ(w->GetLanguageIniCount(), 2);
    EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItemIndex(), 1);
    // Stored region 3 minus Language.ini's 2 regions gives position 1, Elvish, whose font file is
    // tengwar.ttf; GetRegionFontFileName and GetRegionLanguageCode of 3 give the same values.
    EXPECT_EQ(w->suiComboBox_FontFile->GetText(), "tengwar.ttf");
    EXPECT_EQ(w->suiComboBox_FontFile->GetText(), Language::GetRegionFontFileName(3));
    EXPECT_EQ(w->suiComboBox_LanguageCode->GetText(), Language::GetRegionLanguageCode(3));
    EXPECT_EQ(i_MenuLanguageCodeIndex, 1) << "the DVD list's position is its region";
}

TEST_F(OptionDialogTest, LoadAddsOrOverridesAUserLanguage) {
    struct Case {
        const char* name;
        bool grows;         // Subtitle.ini's list gets the name
        bool writes;        // the attributes are written under the name
        int message;        // the message shown
    };
    // Names are trimmed; a new one is added and counted; Klingon, a Subtitle.ini name, and
    // English, a Language.ini name, only get their attributes rewritten; Others, a name with '='
    // and a bracketed name are refused with message 58. Each success shows message 148.
    const Case cases[] = {{"  Sindarin ", true, true, 148},
                          {"Klingon", false, true, 148},
                          {"English", false, true, 148},
                          {"Others", false, false, 58},
                          {"bad=name", false, false, 58},
                          {"[x]", false, false, 58}};
    // The count Subtitle.ini should hold, carried from case to case because the window and the
    // file persist.
    int expectedCount = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = ReadText(dir["Subtitle.ini"]);
        const int items = w->suiComboBox_SubtitleLanguage->GetItems()->Count();
        ask.Questions.clear();
        // The four fields that the Load button reads are filled for each case.
        w->suiComboBox_SubtitleLanguage->SetText(c.name);
        w->suiComboBox_FontFile->SetText("new.ttf");
        w->suiComboBox_CharSet->SetText("7");
        w->suiComboBox_LanguageCode->SetText("xx");
        w->suiImageButton_Load->Click();
        auto boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text.rfind(Language::GetMessageText(c.message), 0), 0u);
        if (!c.writes) {
            EXPECT_EQ(ReadText(dir["Subtitle.ini"]), before) << "nothing is written";
            continue;
        }
        String name = c.name;
        name = Trim(name);
        TIniFile sub(dir["Subtitle.ini"]);
        EXPECT_EQ(sub.ReadString("RegionFontFileName", name, ""), "new.ttf");
        EXPECT_EQ(sub.ReadString("LanguageCode", name, ""), "xx");
        const int count = sub.ReadInteger("RegionCount", "Region", 0);
        if (c.grows) ++expectedCount;
        EXPECT_EQ(count, expectedCount);
        // The list grows along with the file only when a name is added.
        EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItems()->Count(), items + (c.grows ? 1 : 0));
        if (c.grows) EXPECT_EQ(sub.ReadString("RegionLanguage", "Region" + IntToStr(count - 1), ""), name);
    }
    // An empty field: nothing at all.
    ask.Questions.clear();
    w->suiComboBox_SubtitleLanguage->SetText("Quenya");
    w->suiComboBox_CharSet->SetText("");
    w->suiImageButton_Load->Click();
    EXPECT_TRUE(ask.Questions.empty());
}

// A region file whose count is damaged lists the entries it holds: the window is made at once
// (a count of 2147483647 once kept the program from starting), and a language the person adds
// goes after the last entry, with a count that says so.
TEST_F(OptionDialogTest, DamagedRegionCountsListTheEntriesTheFileHolds) {
    struct Case {
        const char* count;
        int listed;   // Subtitle.ini's regions in the list
    };
    // A huge count lists the two entries present; a negative count lists none; a count of 3 lists
    // the two present; a count of 1 lists only Region0.
    for (const Case c : {Case{"2147483647", 2}, Case{"-1", 0}, Case{"-2147483648", 0}, Case{"3", 2}, Case{"1", 1}}) {
        SCOPED_TRACE(c.count);
        const String entries = "[RegionLanguage]\nRegion0=Klingon\nRegion1=Elvish\n";
        WriteText(dir["Subtitle.ini"], "[RegionCount]\nRegion=" + String(c.count) + "\n" + entries);
        // Language.ini gets the same damaged count, so the menu list and GetLanguageIniCount
        // follow the same rule.
        WriteText(dir["Language.ini"], "[RegionCount]\nRegion=" + String(c.count) + "\n" + entries);
        // The old window goes first, without saving, so the new one reads the rewritten files.
        w.reset();
        w = Create();
        EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItems()->Count(), c.listed);
        EXPECT_EQ(w->suiComboBox_MenuLanguage->GetItems()->Count(), c.listed);
        EXPECT_EQ(w->GetLanguageIniCount(), c.listed);

        ask.Questions.clear();
        w->suiComboBox_SubtitleLanguage->SetText("Sindarin");
        w->suiComboBox_FontFile->SetText("new.ttf");
        w->suiComboBox_CharSet->SetText("7");
        w->suiComboBox_LanguageCode->SetText("xx");
        w->suiImageButton_Load->Click();
        TIniFile sub(dir["Subtitle.ini"]);
        // Sindarin goes to Region<listed> with a count of listed + 1: for count "1" it is written
        // as Region1, where Elvish was, and the count becomes 2.
        EXPECT_EQ(sub.ReadInteger("RegionCount", "Region", 0), c.listed + 1);
        EXPECT_EQ(sub.ReadString("RegionLanguage", "Region" + IntToStr(c.listed), ""), "Sindarin");
        EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItems()->Count(), c.listed + 1);
    }
}

// A person picks a font size, then types a language name of their own: the size stays theirs.
TEST_F(OptionDialogTest, TypingALanguageNameKeepsTheChosenFontSize) {
    i_FontSize = 20;
    int chosen = 0;
    Show([&](TOptionWindow* d) {
        testing_vcl::Click(d->suiImageButton_Language);
        d->suiFontSizeComboBox->SetFocus();
        // With focus in the size box, two Down presses move the selection two items.
        testing_vcl::PressKey(d, VK_DOWN);
        testing_vcl::PressKey(d, VK_DOWN);
        chosen = d->suiFontSizeComboBox->GetFontSize();
        testing_vcl::Click(d->suiComboBox_SubtitleLanguage);
        d->suiComboBox_SubtitleLanguage->SetFocus();
        // Typing into the language box must neither send keys to the size box nor reset it.
        testing_vcl::TypeText(d, "Sindarin");
        EXPECT_EQ(d->suiComboBox_SubtitleLanguage->GetText(), "Sindarin");
        EXPECT_EQ(d->suiFontSizeComboBox->GetFontSize(), chosen);
        testing_vcl::Click(d->suiImageButton_Ok);
    });
    EXPECT_NE(chosen, 20) << "the size box took the keys";
    // OK stores the size that was chosen with the keys.
    EXPECT_EQ(i_FontSize, chosen);
}

// The shipped regions are named in the interface language; a language loaded for one of them
// by its shown name goes under the region's own name, adding no region.
TEST_F(OptionDialogTest, ShippedRegionNamesSpeakTheInterfaceLanguage) {
    std::filesystem::create_directories(dir["Lang"]);
    // The [Regions] section gives interface names for the shipped English and French regions.
    WriteText(dir["Lang/Deutsch.ini"], "[Regions]\nEnglish=Englisch\nFrench=Franz\xC3\xB6sisch\n");
    ASSERT_TRUE(Language::LoadLanguageFile("Deutsch.ini"));
    const int chosen = w->suiComboBox_MenuLanguage->GetItemIndex();
    // ApplyLanguage renames the menu items but keeps their selection.
    w->ApplyLanguage();
    EXPECT_EQ(w->suiComboBox_MenuLanguage->GetItems()->Strings(0), "Englisch");
    EXPECT_EQ(w->suiComboBox_MenuLanguage->GetItems()->Strings(1), "Franz\xC3\xB6sisch");
    EXPECT_EQ(w->suiComboBox_SubtitleLanguage->GetItems()->Strings(0), "Klingon") << "the user's own names stay";
    EXPECT_EQ(w->suiComboBox_MenuLanguage->GetItemIndex(), chosen);

    const int regions = TIniFile(dir["Subtitle.ini"]).ReadInteger("RegionCount", "Region", 0);
    // Loading under the shown name writes under English and adds no region.
    w->suiComboBox_SubtitleLanguage->SetText("Englisch");
    w->suiComboBox_FontFile->SetText("fr.ttf");
    w->suiComboBox_CharSet->SetText("7");
    w->suiComboBox_LanguageCode->SetText("fr");
    w->suiImageButton_Load->Click();
    TIniFile sub(dir["Subtitle.ini"]);
    EXPECT_EQ(sub.ReadString("RegionFontFileName", "English", ""), "fr.ttf");
    EXPECT_EQ(sub.ReadString("RegionFontFileName", "Englisch", "none"), "none");
    EXPECT_EQ(sub.ReadInteger("RegionCount", "Region", 0), regions);
    // LoadLanguageFile left LanguageIni set; deleting it and resetting the dialog words undoes the
    // loaded language for the cases that follow.
    delete LanguageIni;
    LanguageIni = nullptr;
    SetMsgDlgWords(TMsgDlgWords{});
}

TEST_F(OptionDialogTest, AReadOnlySubtitleIniIsReportedAndKept) {
    ::chmod(dir["Subtitle.ini"].c_str(), 0444);
    // A process whose rights ignore the mode could still write the file, so the case cannot be
    // checked.
    if (::access(dir["Subtitle.ini"].c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore the mode";
    const std::string before = ReadText(dir["Subtitle.ini"]);
    w->suiComboBox_SubtitleLanguage->SetText("Sindarin");
    w->suiComboBox_FontFile->SetText("new.ttf");
    w->suiComboBox_CharSet->SetText("7");
    w->suiComboBox_LanguageCode->SetText("xx");
    w->suiImageButton_Load->Click();
    // The Load fails on the read-only file: one error box, the file unchanged, and no
    // Subtitle.ini.new left behind.
    auto boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].DlgType, mtError);
    EXPECT_EQ(ReadText(dir["Subtitle.ini"]), before);
    EXPECT_FALSE(std::filesystem::exists(dir["Subtitle.ini.new"]));
    ::chmod(dir["Subtitle.ini"].c_str(), 0644);
}

}  // namespace
