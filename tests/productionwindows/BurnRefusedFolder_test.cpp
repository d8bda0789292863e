// A DVD folder the burn refuses leaves a rewritable disc as it was: every check that can refuse
// the folder runs before the question to erase the disc, and the box names why in the person's
// words. The burner is the scripted one; its written DVD+RW keeps its data unless erased.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "core/ChosenName.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Starburn_control.h"
#include "platform/vcl/Dialogs.h"
#include "productionwindows/Burn_Window.h"
#include "tests/disc/FakeSdkFixture.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace {

namespace fs = std::filesystem;
using testing_vcl::TQuestionKind;

constexpr std::uint32_t kDvdPlusRW = 9, kDvdRWSequential = 8;
constexpr std::uint8_t kWritten = 2;

String Msg(int n) { return Language::GetMessageText(n); }

class BurnRefusedFolder : public FakeSdkTest {
protected:
    void SetUp() override {
        FakeSdkTest::SetUp();
        ExePath = program.Path();
        installed = std::make_unique<testing_vcl::TInstallInteraction>(ask);
        g_i_BurnerIndex = -1;
        ASSERT_FALSE(folder.Path().empty());
        video = folder["dvd/VIDEO_TS"];
        fs::create_directories(video);
        fs::permissions(folder["dvd"], fs::perms(0755));
        fs::permissions(video, fs::perms(0755));
        std::ofstream(video + "/VIDEO_TS.IFO") << "ifo";
        std::ofstream(video + "/VTS_01_1.VOB") << "vob";
        window = new TBurnWindow(nullptr);
        BurnWindow = window;
        window->SetBurnMode();
        window->SetBurnSource(true, video + "/", 0);
        // A DVD+RW that holds a disc of holidays: only an erase takes them away.
        fake_starburn::FakeDrive& drive = AddDrive("CdRom0");
        drive.mediaType = kDvdPlusRW;
        drive.discStatus = kWritten;
        drive.volumeLabel = "HOLIDAY";
        drive.tocBlocks = {0, 51200};
        drive.nwaValid = false;
        drive.nwa = 100;
    }
    void TearDown() override {
        BurnWindow = nullptr;
        delete window;
        Pubfunction::ClearClipInfo();
        installed.reset();
        ExePath = savedExePath;
        FakeSdkTest::TearDown();
    }

    std::vector<String> Log() const {
        std::vector<String> lines;
        for (int i = 0; i < window->Memo_Msg->GetLines()->Count(); ++i)
            lines.push_back(window->Memo_Msg->GetLines()->Strings(i));
        return lines;
    }
    std::vector<String> Boxes() const {
        std::vector<String> texts;
        for (const auto& q : ask.Of(TQuestionKind::MessageBox)) texts.push_back(q.Text);
        return texts;
    }
    // Start, as the person clicks it; the answers are given to the boxes in order.
    void Start(std::vector<TModalResult> Answers) {
        window->Show();
        ask.MessageAnswers.assign(Answers.begin(), Answers.end());
        window->suiImageButton_StartClick(nullptr);
    }
    // The disc still holds what it held: no erase was tried and no write reached it.
    void ExpectDiscAsItWas() {
        const fake_starburn::FakeDrive& drive = Drive(0);
        EXPECT_EQ(drive.discStatus, kWritten);
        EXPECT_EQ(drive.formats, 0);
        EXPECT_EQ(drive.blanks, 0);
        EXPECT_EQ(drive.writes, 0);
        for (const String& box : Boxes()) EXPECT_EQ(box.find(Msg(Language::kMsgEraseWarning)), String::npos) << box;
    }

    String savedExePath = ExePath;
    testing_vcl::TPrivateProgramFolder program;
    testing_vcl::TTempFolder folder{"burnrefused"};
    std::string video;
    testing_vcl::TScriptedInteraction ask;
    std::unique_ptr<testing_vcl::TInstallInteraction> installed;
    TBurnWindow* window = nullptr;
};

const String Check = "Check DVD disc >>>", Wrong = "<<< Burning process wrong",
             Cancelled = "<<< User cancels burning process";

struct RefusalCase {
    const char* Name;
    // Spoils the folder; returns the entry the box must name ("" when it names none).
    std::function<std::string(BurnRefusedFolder&, const std::string& Video, const std::string& Outside)> Spoil;
    int Message;
};

TEST_F(BurnRefusedFolder, ARefusedFolderIsToldBeforeTheEraseQuestionAndTheDiscKeepsItsData) {
    const std::string outside = folder["private.txt"];
    std::ofstream(outside) << "my own secrets";
    const std::vector<RefusalCase> cases = {
        {"a link leading out of the folder",
         [](BurnRefusedFolder&, const std::string& v, const std::string& out) {
             fs::remove(v + "/VTS_01_1.VOB");
             fs::create_symlink(out, v + "/VTS_01_1.VOB");
             return v + "/VTS_01_1.VOB";
         },
         Language::kMsgBurnLinkLeadsOut},
        {"a link leading nowhere",
         [](BurnRefusedFolder&, const std::string& v, const std::string&) {
             fs::create_symlink(v + "/gone.VOB", v + "/VTS_01_2.VOB");
             return v + "/VTS_01_2.VOB";
         },
         Language::kMsgBurnLinkLeadsOut},
        {"a name that is not UTF-8",
         [](BurnRefusedFolder&, const std::string& v, const std::string&) {
             const std::string name = v + "/caf\xE9.VOB";
             std::ofstream(name) << "x";
             return name;
         },
         Language::kMsgUnusableName},
        {"a folder others may write in",
         [](BurnRefusedFolder&, const std::string& v, const std::string&) {
             fs::permissions(v, fs::perms(0777));
             return v;
         },
         Language::kMsgBurnFolderNotPrivate},
        {"a folder above it that its group may write in",
         [](BurnRefusedFolder&, const std::string& v, const std::string&) {
             const std::string above = fs::path(v).parent_path().string();
             fs::permissions(above, fs::perms(0775));
             return above;
         },
         Language::kMsgBurnFolderNotPrivate},
        {"a folder inside owned by another user",
         [](BurnRefusedFolder&, const std::string& v, const std::string&) {
             const std::string inner = v + "/EXTRA";
             fs::create_directory(inner);
             fs::permissions(inner, fs::perms(0755));
             EXPECT_EQ(::chown(inner.c_str(), 65534, 65534), 0);
             return inner;
         },
         Language::kMsgBurnFolderNotPrivate},
        // The module's own checks and its image maker's dry run: its words go to the log.
        {"the image maker refusing the folder",
         [](BurnRefusedFolder&, const std::string& v, const std::string&) {
             fake_starburn::State().badFolders.insert(v);
             return std::string();
         },
         Language::kMsgBurnImageFailed},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string named = c.Spoil(*this, video, outside);
        ask.Questions.clear();
        Start({mrYes, mrYes});   // were the erase asked, it would be agreed to
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], Msg(c.Message) + ChosenName::Readable(named));
        // The program's own checks refuse at Start: the run does not begin. The image maker's
        // dry run comes before the erase question.
        const bool dryRun = c.Message == Language::kMsgBurnImageFailed;
        EXPECT_EQ(ask.Of(TQuestionKind::MessageBox)[0].DlgType, dryRun ? mtError : mtInformation);
        EXPECT_EQ(Log(), dryRun ? (std::vector<String>{Check, Msg(Language::kMsgReason) + "no VIDEO_TS folder", Wrong})
                                : std::vector<String>{});
        ExpectDiscAsItWas();
        EXPECT_FALSE(window->IsBusy());
        // Put right for the next case.
        fs::remove_all(folder["dvd"]);
        fs::create_directories(video);
        fs::permissions(folder["dvd"], fs::perms(0755));
        fs::permissions(video, fs::perms(0755));
        std::ofstream(video + "/VTS_01_1.VOB") << "vob";
        fake_starburn::State().badFolders.clear();
        window->Hide();
    }
}

// A folder larger than the whole disc asks for another disc before any erase: the written
// DVD+RW counts its whole capacity as room, a closed DVD-RW its own size.
TEST_F(BurnRefusedFolder, AFolderLargerThanTheWholeDiscAsksForAnotherDiscWithoutErasing) {
    struct Case {
        const char* Name;
        std::uint32_t Media;
        std::uint32_t FreeBlocks;
        std::int64_t FolderBytes;
        bool Fits;
    };
    constexpr std::int64_t kHeadroom = 52428800;
    const std::int64_t dvdRw = std::int64_t{2298496} * 2048;
    const std::vector<Case> cases = {
        {"DVD+RW, one byte over", kDvdPlusRW, 40000, std::int64_t{40000} * 2048 - kHeadroom + 1, false},
        {"DVD+RW, exactly its room", kDvdPlusRW, 40000, std::int64_t{40000} * 2048 - kHeadroom, true},
        {"closed DVD-RW, over its size", kDvdRWSequential, 0, dvdRw - kHeadroom + 1, false},
        {"closed DVD-RW, within its size", kDvdRWSequential, 0, dvdRw - kHeadroom, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fake_starburn::FakeDrive& drive = Drive(0);
        drive.mediaType = c.Media;
        drive.discStatus = kWritten;
        drive.freeBlocks = c.FreeBlocks;
        drive.formats = drive.blanks = drive.writes = 0;
        // The VOB makes the folder's bytes up, beside the manager's IFO.
        const auto ifo = static_cast<std::int64_t>(fs::file_size(video + "/VIDEO_TS.IFO"));
        fs::resize_file(video + "/VTS_01_1.VOB", static_cast<std::uintmax_t>(c.FolderBytes - ifo));
        ask.Questions.clear();
        Start({c.Fits ? mrNo : mrCancel});
        ASSERT_EQ(Boxes().size(), 1u);
        if (c.Fits) {
            EXPECT_NE(Boxes()[0].find(Msg(Language::kMsgEraseWarning)), String::npos) << Boxes()[0];
        } else {
            EXPECT_EQ(Boxes()[0], Msg(Language::kMsgCannotCreateBurning) + Msg(Language::kMsgDiscTooSmall));
        }
        EXPECT_EQ(Log(), (std::vector<String>{Check, Cancelled}));
        EXPECT_EQ(drive.discStatus, kWritten);
        EXPECT_EQ(drive.formats + drive.blanks + drive.writes, 0);
        window->Hide();
    }
}

// The person reads why in their language: a refused folder and a disc that could not be written,
// in German and French; the drive's own words go to the log only.
TEST_F(BurnRefusedFolder, TheReasonsComeInThePersonsLanguage) {
    struct Case {
        const char* Language;
        const char* LinkRefusal;    // the start of the box for a link leading out
        const char* NotWritten;     // the box for a failed write
        const char* Reason;         // the log's "Reason: "
    };
    const std::vector<Case> cases = {
        {"Deutsch.ini", "Diese Verknüpfung führt aus dem DVD-Ordner hinaus (oder ins Leere), der Ordner wird nicht gebrannt: ",
         "Die Disc konnte nicht beschrieben werden. Das Protokoll nennt den Grund.", "Grund: "},
        {"Francais.ini", "Ce lien mène hors du dossier DVD (ou nulle part), le dossier n'est pas gravé : ",
         "Le disque n'a pas pu être écrit. Le journal en donne la raison.", "Raison : "},
        {"English.ini", "This link leads out of the DVD folder (or nowhere), the folder is not burned: ",
         "The disc could not be written. The log tells why.", "Reason: "},
    };
    TIniFile* const savedIni = LanguageIni;
    const String savedLanguage = UILanguage;
    LanguageIni = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Language);
        ExePath = savedExePath;   // the shipped language files lie beside the test programs
        ASSERT_TRUE(Language::LoadLanguageFile(c.Language));
        ExePath = program.Path();

        // A link leading out of the folder.
        const std::string link = video + "/NOTES.TXT";
        fs::create_symlink("/etc/hostname", link);
        ask.Questions.clear();
        Start({});
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], c.LinkRefusal + link);
        fs::remove(link);
        window->Hide();

        // A blank disc the drive fails to write.
        fake_starburn::FakeDrive& drive = Drive(0);
        drive.mediaType = 5;
        drive.discStatus = 0;
        drive.trayOpen = false;   // the last burn's eject
        drive.failing = {"TrackAtOnceFromTree"};
        ask.Questions.clear();
        Start({});
        ASSERT_EQ(Boxes().size(), 1u) << Boxes()[0];
        EXPECT_EQ(Boxes()[0], c.NotWritten);
        const std::vector<String> log = Log();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], String(c.Reason) + "fake TrackAtOnceFromTree failed");
        EXPECT_EQ(log.back(), Msg(Language::kMsgBurnProcessWrong));
        window->Hide();
        drive.mediaType = kDvdPlusRW;
        drive.discStatus = kWritten;
        drive.failing.clear();
        delete LanguageIni;
        LanguageIni = nullptr;
    }
    LanguageIni = savedIni;
    UILanguage = savedLanguage;
    SetMsgDlgWords(TMsgDlgWords{});
}

}  // namespace
