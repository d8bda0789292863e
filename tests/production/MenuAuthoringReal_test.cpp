// The menu and authoring pieces end to end with the real parts: menu pictures and masks, the
// real menu encode, spumux with those masks, author.xml and dvdauthor; the folder is read back
// with libdvdread (titles, chapters, aspect and the buttons of every menu). The disc stays in
// build/e2e/builder/pieces/<test>/ for a person or a player to open.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/nav_read.h>

#include <filesystem>
#include <memory>

#include "model/CustomClass.h"
#include "core/Pubfunction.h"
#include "libs/corvane/CorvaneDLL.h"
#include "libs/dozezedav/Dozezedav.h"
#include "model/MenuObjects.h"
#include "production/AuthoredDisc.h"
#include "production/ClipConversion.h"
#include "production/AuthorXml.h"
#include "production/MenuEncode.h"
#include "production/MenuFiles.h"
#include "production/MenuPictures.h"
#include "production/MenuXml.h"
#include "production/RunParameters.h"
#include "tests/support/DozezedavFixture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const String kModules = TEST_PEER_DIR;
const String kDistRes = String(TEST_PEER_DIR) + "/../../dist/RES/";

// The member initialisers run in declaration order, so both modules are opened before their
// symbols are looked up; a module that fails to open leaves its symbols null.
struct Modules {
    void* media = dlopen((kModules + "/CorvaneDLL.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* author = dlopen((kModules + "/dozezedav.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    X_SetPar_BMP2VOB_fn encode = media ? reinterpret_cast<X_SetPar_BMP2VOB_fn>(dlsym(media, "X_SetPar_BMP2VOB")) : nullptr;
    spumux_main_fn mux = author ? reinterpret_cast<spumux_main_fn>(dlsym(author, "spumux_main")) : nullptr;
    author_main_fn authorMain = author ? reinterpret_cast<author_main_fn>(dlsym(author, "author_main")) : nullptr;
    Modules() = default;
    // Copying is forbidden because the destructor closes the handles, and a copy would close them
    // twice.
    Modules(const Modules&) = delete;
    Modules& operator=(const Modules&) = delete;
    ~Modules() {
        if (media) dlclose(media);
        if (author) dlclose(author);
    }
    // Bound is true only when all three entry points were found; SetUp stops the test otherwise.
    bool Bound() const { return encode && mux && authorMain; }
};

// The bitmap is returned with new and the caller owns it: the tests wrap it in unique_ptr or hand
// it to a clip.
TBitmap* Solid(int w, int h, TColor colour) {
    TBitmap* b = new TBitmap(w, h, pf24bit);
    b->GetCanvas()->GetBrush()->SetColor(colour);
    b->GetCanvas()->FillRect(TRect(0, 0, w, h));
    return b;
}

// The buttons of the first NAV pack of a menu cell.
int ButtonsAt(dvd_reader_t* dvd, int titleSet, uint32_t sector) {
    // -1 stands for a file that cannot be opened or a block that cannot be read, so it cannot be
    // mistaken for a menu with no buttons.
    dvd_file_t* file = DVDOpenFile(dvd, titleSet, DVD_READ_MENU_VOBS);
    if (file == nullptr) return -1;
    unsigned char block[DVD_VIDEO_LB_LEN];
    const ssize_t got = DVDReadBlocks(file, static_cast<int>(sector), 1, block);
    DVDCloseFile(file);
    if (got != 1) return -1;
    pci_t pci{};
    // In a NAV pack sector the PCI data starts at byte 0x2d, after the pack, system and PES
    // headers.
    navRead_PCI(&pci, block + 0x2d);
    // btn_ns is the number of highlight buttons the PCI declares for this menu cell.
    return pci.hli.hl_gi.btn_ns;
}

// Buttons of each menu PGC of the first language unit, in PGC order.
std::vector<int> MenuButtons(dvd_reader_t* dvd, int titleSet) {
    std::vector<int> buttons;
    ifo_handle_t* ifo = ifoOpen(dvd, titleSet);
    // An IFO that cannot be opened gives an empty list, which fails any expected button list.
    if (ifo == nullptr) return buttons;
    pgci_ut_t* ut = ifo->pgci_ut;
    // Only the first language unit is read; a menu PGC without cells is skipped, so a list index
    // need not equal the PGC number.
    if (ut != nullptr && ut->nr_of_lus > 0) {
        pgcit_t* pgcit = ut->lu[0].pgcit;
        for (int i = 0; pgcit && i < pgcit->nr_of_pgci_srp; ++i) {
            pgc_t* pgc = pgcit->pgci_srp[i].pgc;
            if (pgc == nullptr || pgc->nr_of_cells == 0 || pgc->cell_playback == nullptr) continue;
            buttons.push_back(ButtonsAt(dvd, titleSet, pgc->cell_playback[0].first_sector));
        }
    }
    ifoClose(ifo);
    return buttons;
}

// Decodes one byte of binary-coded decimal: 0x59 gives 59.
int Bcd(uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); }

double Seconds(const dvd_time_t& t) {
    // The top two bits of frame_u give the frame rate, 1 meaning 25 fps and anything else read as
    // 29.97; the low six bits are the frame count in BCD, so 00:00:08 with frame_u 0x52 gives 8 +
    // 12/25 = 8.48 s.
    const double fps = (t.frame_u >> 6) == 1 ? 25.0 : 29.97;
    return Bcd(t.hour) * 3600.0 + Bcd(t.minute) * 60.0 + Bcd(t.second) + Bcd(t.frame_u & 0x3F) / fps;
}

// The start of every chapter of the disc's title Title (from 1), in seconds from the title's start.
std::vector<double> ChapterStarts(dvd_reader_t* dvd, int title) {
    std::vector<double> starts;
    ifo_handle_t* vmg = ifoOpen(dvd, 0);
    if (vmg == nullptr) return starts;
    // Title is counted from 1; the VMG's title table gives the title set and the title's number
    // inside it, and info is copied out before the VMG is closed.
    const title_info_t info = vmg->tt_srpt->title[title - 1];
    ifoClose(vmg);
    ifo_handle_t* vts = ifoOpen(dvd, info.title_set_nr);
    if (vts == nullptr) return starts;
    const ttu_t& ttu = vts->vts_ptt_srpt->title[info.vts_ttn - 1];
    for (int c = 0; c < ttu.nr_of_ptts; ++c) {
        const pgc_t* pgc = vts->vts_pgcit->pgci_srp[ttu.ptt[c].pgcn - 1].pgc;
        // The part-of-title entry names a PGC and a program, both from 1; program_map gives that
        // program's first cell, also from 1.
        const int firstCell = pgc->program_map[ttu.ptt[c].pgn - 1];
        double at = 0;
        // The chapter starts at the sum of the cells before it: a first cell of 3 adds the
        // playback times of cells 0 and 1.
        for (int k = 0; k + 1 < firstCell; ++k) at += Seconds(pgc->cell_playback[k].playback_time);
        starts.push_back(at);
    }
    ifoClose(vts);
    return starts;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double within) {
    // ASSERT on the sizes stops the function before the loop could index past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], within) << "chapter " << i + 1;
}

class productionMenuAuthoringReal : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the three entry points nothing in these tests can run, so SetUp stops here.
        ASSERT_TRUE(modules.Bound()) << "the media and authoring modules beside the test program";
        std::error_code ec;
        // A folder of each test's own: ctest runs the tests of this file side by side.
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Each test gets its own folder under build/e2e/builder/pieces named after it, since ctest
        // runs this file's tests side by side.
        root = fs::weakly_canonical(fs::path(TEST_PEER_DIR) / "../../e2e/builder/pieces" / test).string();
        // Leftovers from an earlier run are removed first, and create_directories must then report
        // that it made the folders.
        fs::remove_all(root, ec);
        ASSERT_TRUE(fs::create_directories(root + "/Temp"));
        ASSERT_TRUE(fs::create_directories(root + "/program/RES"));
        temp = root + "/Temp/";
        program = root + "/program/";
        // The cursor pictures and the PAL 4:3 root-menu template come from the build's dist RES
        // folder; the root-menu check later depends on MainSubP.vob being present.
        for (const char* name : {"MouseOn.bmp", "MouseDown.bmp", "MainSubP.vob"}) {
            ASSERT_TRUE(fs::exists(kDistRes + name)) << name << " made by the build";
            fs::copy_file(kDistRes + name, program + "RES/" + name);
        }
        // The back button: 60 x 30, shown blue; its shape a bar on a white key.
        std::unique_ptr<TBitmap> back(Solid(60, 30, static_cast<TColor>(0xC06020)));
        back->SaveToFile(program + "RES/BackBmp.bmp");
        std::unique_ptr<TBitmap> shape(Solid(60, 30, clWhite));
        shape->GetCanvas()->GetBrush()->SetColor(clBlack);
        shape->GetCanvas()->FillRect(TRect(4, 4, 56, 26));
        shape->SaveToFile(program + "RES/BackPng.bmp");
    }
    // TearDown clears the global clip list, labels and background but leaves the test's folder, so
    // the authored disc stays for inspection.
    void TearDown() override {
        Pubfunction::ClearClipInfo();
        Pubfunction::ClearTitleMenuLabel();
        s_BackgroundSrcFile = "";
    }

    // AddClip sets the trim end to the whole length, a 576-line source and a title button at the
    // given bounds; the clip joins the global ClipInfo list, which TearDown clears.
    TClipInfo* AddClip(const String& vob, int seconds, const TRect& button, TColor colour) {
        auto* clip = new TClipInfo();
        clip->Picture = Solid(160, 120, colour);
        clip->i_Duration = seconds;
        clip->i_TrimEnd = seconds;
        clip->i_SourceHeight = 576;
        clip->i_AspectCode = 1;
        clip->s_VobFile = vob;
        clip->TitleButton = new TButtonImage(nullptr, clip);
        clip->TitleButton->SetBounds(button.Left, button.Top, button.Width(), button.Height());
        ClipInfo.push_back(clip);
        return clip;
    }

    // Encode and mux of one menu whose files are written, as the menu step does them.
    void EncodeAndMux(const TMenuFiles& files, int standard, const TAspectParameters& aspect) {
        const TStandardParameters std = StandardParameters(standard);
        // The standard's frame size is passed both as the menu frame size and as the frame size,
        // as in the menu step.
        TMenuVobInput in{standard, files.s_Bmp, files.s_Vob, "", 5, std.s_FrameSize, std.s_FrameSize, aspect.s_MenuAspect};
        const TMenuVobArguments a = MenuVobArguments(in);
        ASSERT_EQ(modules.encode(nullptr, a.i_VideoStandard, a.s_MenuBmp.c_str(), a.s_Length.c_str(),
                                 a.s_MenuFrameSize.c_str(), a.s_FrameSize.c_str(), a.s_MenuAspect.c_str(),
                                 a.s_MenuVob.c_str(), a.i_WithMusic, a.s_MenuMusic.c_str()),
                  0);
        // spumux needs the already encoded VOB, so the encode must come first; it writes the VOB
        // with the button masks to MuxOut.
        ASSERT_EQ(modules.mux(files.s_Xml.c_str(), files.s_Vob.c_str(), files.s_MuxOut.c_str()), DOZEZEDAV_OK);
        // The muxed file replaces the plain menu VOB, so authoring picks up the menu with its
        // buttons under the same name.
        fs::rename(files.s_MuxOut, files.s_Vob);
    }

    Modules modules;
    String root, temp, program;
    // Filesystem calls given ec_ report errors in it instead of throwing, so clean-up steps cannot
    // end the test.
    std::error_code ec_;
};

TEST_F(productionMenuAuthoringReal, MenusAndTitlesReadBackAsAuthored) {
    // One yellow picture serves as the face of every chapter button.
    std::unique_ptr<TBitmap> frame(Solid(80, 60, clYellow));
    // The three chapter buttons' bounds, each 100 by 75, the size SetBounds later gives them.
    const TRect chapterBounds[] = {TRect(40, 100, 140, 175), TRect(200, 100, 300, 175), TRect(360, 100, 460, 175)};
    const String clip0 = root + "/OutputVOB_0.vob";
    const String clip1 = root + "/OutputVOB_1.vob";
    // Three PAL clips of 8, 6 and 4 seconds, each with a GOP of 15 frames; their lengths become
    // the expected title lengths.
    ASSERT_TRUE(testing_vcl::Ffmpeg("-f lavfi -i testsrc=s=720x576:r=25:d=8 -f lavfi -i sine=d=8:sample_rate=48000 "
                                    "-target pal-dvd -aspect 4:3 -g 15",
                                    clip0));
    ASSERT_TRUE(testing_vcl::Ffmpeg("-f lavfi -i smptebars=s=720x576:r=25:d=6 -f lavfi -i sine=d=6:sample_rate=48000 "
                                    "-target pal-dvd -aspect 4:3 -g 15",
                                    clip1));
    const String clip2 = root + "/OutputVOB_2.vob";
    ASSERT_TRUE(testing_vcl::Ffmpeg("-f lavfi -i testsrc2=s=720x576:r=25:d=4 -f lavfi -i sine=d=4:sample_rate=48000 "
                                    "-target pal-dvd -aspect 4:3 -g 15",
                                    clip2));
    TClipInfo* first = AddClip(clip0, 8, TRect(60, 60, 180, 150), clRed);
    AddClip(clip1, 6, TRect(260, 60, 380, 150), clGreen);
    // The third clip's chapters: none at its start, one past its end.
    TClipInfo* third = AddClip(clip2, 4, TRect(460, 60, 500, 150), clBlue);
    third->ChapterMenu = new TSubChapter(third);
    // Chapters at 1, 3 and 9 s on a 4-second clip: the reading back expects chapters at 0, 1 and
    // 3, so a start chapter is added and the chapter past the end gets none.
    for (int time : {1, 3, 9}) third->ChapterMenu->AddButton(frame.get(), time);
    for (int i = 0; i < 3; ++i) third->ChapterMenu->GetButton(i)->SetBounds(chapterBounds[i].Left, chapterBounds[i].Top, 100, 75);
    third->ChapterMenu->i_BackX = 400;
    third->ChapterMenu->i_BackY = 320;
    first->ChapterMenu = new TSubChapter(first);
    // A chapter at 0 already marks the start, so this clip keeps exactly three chapters.
    for (int time : {0, 2, 5}) first->ChapterMenu->AddButton(frame.get(), time);
    for (int i = 0; i < 3; ++i) first->ChapterMenu->GetButton(i)->SetBounds(chapterBounds[i].Left, chapterBounds[i].Top, 100, 75);
    first->ChapterMenu->i_BackX = 20;
    first->ChapterMenu->i_BackY = 320;

    // NTSC is only the fallback; the asserted result shows the 576-line clips make the disc PAL.
    const int standard = VideoStandardOfClips(ClipInfo, NtscStandard);
    ASSERT_EQ(standard, PalStandard) << "the clips decide, not the box";
    const int aspectCode = ResolveAspect(1, ClipInfo);
    const TAspectParameters aspect = AspectParameters(aspectCode);
    TMenuPictures pictures;
    pictures.s_ProgramFolder = program;
    pictures.Frame = TMenuFrame{StandardParameters(standard).i_FrameHeight, aspect.i_SquareHeight};
    // A root menu VOB exists here because SetUp copied the PAL 4:3 template into the program's RES
    // folder.
    pictures.b_RootMenuVob = HasRootMenuVob(true, true, program, aspectCode, standard);
    ASSERT_TRUE(pictures.b_RootMenuVob);
    // Relies on the back pictures SetUp wrote into RES.
    ASSERT_TRUE(pictures.HasBackButton());

    // The title menu: the back button first, then one button per clip.
    pictures.i_BackX = 20;
    pictures.i_BackY = 330;
    // The 60 by 30 passed here is the back picture's size from SetUp.
    ASSERT_TRUE(TitleMenuXmlValues(pictures, "", "", 60, 30).BackButton.has_value());
    const TMenuFiles titleFiles = TitleMenuFiles(temp);
    // The writer returns 1 when it has written the menu picture, masks and XML.
    ASSERT_EQ(WriteTitleMenuFiles(pictures, titleFiles, 60, 30), 1);
    EncodeAndMux(titleFiles, standard, aspect);

    // The chapter menus, numbered by their clip's place in the list.
    for (size_t n = 0; n < ClipInfo.size(); ++n) {
        TSubChapter* menu = ClipInfo[n]->ChapterMenu;
        if (menu == nullptr) continue;
        // Each chapter menu keeps its own back position, copied into the shared pictures before
        // its files are written.
        pictures.i_BackX = menu->i_BackX;
        pictures.i_BackY = menu->i_BackY;
        const TMenuFiles files = ChapterMenuFiles(temp, static_cast<int>(n));
        ASSERT_EQ(WriteChapterMenuFiles(pictures, menu, files, 60, 30), 1);
        EncodeAndMux(files, standard, aspect);
    }

    TAuthorSettings settings;
    settings.s_Dest = ChooseDvdFolder(root, "pieces disc");
    settings.s_TempFolder = temp;
    settings.s_ProgramFolder = program;
    settings.i_VideoStandard = standard;
    settings.i_Aspect = aspectCode;
    settings.b_TitleMenu = true;
    settings.b_RootMenu = true;
    settings.b_BackButton = pictures.HasBackButton();
    const TAuthorProject project = AuthorProjectFromClips(settings);
    TAuthorXml xml(project);
    const String authorXml = temp + "author.xml";
    ASSERT_TRUE(xml.WriteAuthorXml(authorXml));
    // With both root and title menu on, author.xml must hold both the VMG menu and the title-set
    // menus.
    EXPECT_TRUE(xml.b_VmgmWritten);
    EXPECT_TRUE(xml.b_TitlesetMenusWritten);
    ASSERT_EQ(modules.authorMain(authorXml.c_str()), DOZEZEDAV_OK);

    const TExpectedDisc expected = ExpectedDisc(project);
    // Three chapters for the first clip, one for the second, which has no chapter menu, and three
    // for the third after the start chapter is added and the 9-second one dropped.
    EXPECT_EQ(expected.TitleChapters, (std::vector<int>{3, 1, 3}));
    String problem;
    EXPECT_TRUE(ReadBackDvdFolder(settings.s_Dest, expected, &problem)) << problem;

    dvd_reader_t* dvd = DVDOpen(settings.s_Dest.c_str());
    ASSERT_NE(dvd, nullptr);
    // The root menu is one PGC with 2 buttons; in title set 1 the title menu has three clip
    // buttons plus back, and each chapter menu three chapter buttons plus back, so 4 each.
    EXPECT_EQ(MenuButtons(dvd, 0), (std::vector<int>{2})) << "the root menu";
    EXPECT_EQ(MenuButtons(dvd, 1), (std::vector<int>{4, 4, 4})) << "the title menu, then the chapter menus";
    // Chapters where their buttons say (the third clip's buttons lead to chapters 2, 3 and 1).
    ExpectNear(ChapterStarts(dvd, 1), {0, 2, 5}, 0.5);
    ExpectNear(ChapterStarts(dvd, 2), {0}, 0.5);
    ExpectNear(ChapterStarts(dvd, 3), {0, 1, 3}, 0.5);
    DVDClose(dvd);
    const String text = dozezedav_test::ReadText(authorXml);
    // The buttons keep their order, 1 s, 3 s, 9 s, and lead to chapters 2, 3 and 1; the expected
    // text has CRLF line ends and an eight-space indent.
    EXPECT_NE(text.find("<button> jump title 3 chapter 2 ; </button>\r\n"
                        "        <button> jump title 3 chapter 3 ; </button>\r\n"
                        "        <button> jump title 3 chapter 1 ; </button>"),
              String::npos);

    // A disc that does not match what was asked is not a disc.
    TExpectedDisc wrong = expected;
    // Asking for four chapters where the disc has three must fail with a problem that mentions
    // chapters.
    wrong.TitleChapters[0] = 4;
    EXPECT_FALSE(ReadBackDvdFolder(settings.s_Dest, wrong, &problem));
    EXPECT_NE(problem.find("chapters"), String::npos) << problem;
    // Another file in a clip's place plays for another time.
    EXPECT_EQ(expected.TitleSeconds, (std::vector<double>{8, 6, 4}));
    wrong = expected;
    // Asking 12 s of a title that plays 6 s gives LengthDiffers, with a message starting "title 2
    // plays 6.".
    wrong.TitleSeconds[1] = 12;
    EXPECT_EQ(ReadBackAuthoredFolder(settings.s_Dest, wrong, &problem), TReadBack::LengthDiffers);
    EXPECT_NE(problem.find("title 2 plays 6."), String::npos) << problem;
    wrong = expected;
    // wrong keeps this aspect 2 into the next block, so that check has two differences at once.
    wrong.i_Aspect = 2;
    EXPECT_EQ(ReadBackAuthoredFolder(settings.s_Dest, wrong, &problem), TReadBack::Differs);
    // The Temp folder holds no VIDEO_TS, so it is reported as not a DVD.
    EXPECT_EQ(ReadBackAuthoredFolder(root + "/Temp", expected, &problem), TReadBack::NotADvd) << "no DVD there";
    EXPECT_EQ(VerifyAuthoredFolder(settings.s_Dest, expected, &problem), TReadBack::Good) << problem;
    EXPECT_TRUE(fs::exists(settings.s_Dest + "/VIDEO_TS/VIDEO_TS.IFO"));

    // A folder the authoring program finished stays, whatever differs in it: the length a
    // header stated may be wrong, and the person may still want the disc.
    wrong.TitleSeconds[0] = 80;
    EXPECT_EQ(VerifyAuthoredFolder(settings.s_Dest, wrong, &problem), TReadBack::Differs);
    wrong = expected;
    wrong.TitleSeconds[0] = 80;
    EXPECT_EQ(VerifyAuthoredFolder(settings.s_Dest, wrong, &problem), TReadBack::LengthDiffers);
    // Reset to one difference, only the length differs and the message gives both times to one
    // decimal.
    EXPECT_EQ(problem, "title 1 plays 8.0 s, its VOB 80.0 s");
    EXPECT_TRUE(fs::exists(settings.s_Dest + "/VIDEO_TS/VIDEO_TS.IFO"));

    // A copy whose title set was lost does not open as a DVD and is removed, except what is not ours.
    const String broken = root + "/BROKEN";
    fs::copy(settings.s_Dest, broken, fs::copy_options::recursive);
    fs::remove(broken + "/VIDEO_TS/VTS_01_0.IFO");
    fs::remove(broken + "/VIDEO_TS/VTS_01_0.BUP");
    EXPECT_EQ(VerifyAuthoredFolder(broken, expected, &problem), TReadBack::NotADvd);
    EXPECT_FALSE(fs::exists(broken));
    fs::copy(settings.s_Dest, broken, fs::copy_options::recursive);
    // A file the authoring did not make: after the VMG IFO is removed, only VIDEO_TS goes and
    // notes.txt stays.
    dozezedav_test::WriteText(broken + "/notes.txt", "mine");
    fs::remove(broken + "/VIDEO_TS/VIDEO_TS.IFO");
    fs::remove(broken + "/VIDEO_TS/VIDEO_TS.BUP");
    EXPECT_EQ(VerifyAuthoredFolder(broken, expected, &problem), TReadBack::NotADvd);
    EXPECT_FALSE(fs::exists(broken + "/VIDEO_TS"));
    EXPECT_TRUE(fs::exists(broken + "/notes.txt"));
    fs::remove_all(broken, ec_);

    // For a person to look at.
    const fs::path renders = fs::path(root) / "../../../renders/menus";
    fs::create_directories(renders, ec_);
    for (const char* name : {"Title.bmp", "Title_on.png", "Title_down.png", "Chapter_0.bmp", "Chapter_on_0.png"}) {
        fs::copy_file(temp + name, renders / name, fs::copy_options::overwrite_existing, ec_);
    }
}

// The work folder chosen beside the program, made by the user readable by all, is closed to
// others; every file the real menu encode and spumux leave in it is the user's alone, whatever
// the umask; the DVD folder in the output folder follows the umask as any file the user makes.
TEST_F(productionMenuAuthoringReal, WorkFilesOfTheRealPartsAreTheUsersAlone) {
    const String clip0 = root + "/OutputVOB_0.vob";
    ASSERT_TRUE(testing_vcl::Ffmpeg("-f lavfi -i testsrc=s=720x576:r=25:d=3 -f lavfi -i sine=d=3:sample_rate=48000 "
                                    "-target pal-dvd -aspect 4:3 -g 15",
                                    clip0));
    AddClip(clip0, 3, TRect(60, 60, 180, 150), clRed);
    // Temp is made readable by all and the umask set to 022, so only the code under test can
    // narrow what is made inside it.
    ASSERT_TRUE(fs::create_directory(program + "Temp"));
    fs::permissions(program + "Temp", fs::perms(0755));
    const mode_t saved = ::umask(022);
    const String work = ChooseWorkFolder(program);
    ASSERT_EQ(work, program + "Temp/");
    // ChooseWorkFolder returns the existing program/Temp/ and narrows it to 0700.
    EXPECT_EQ(static_cast<unsigned>(fs::status(work).permissions()), 0700u);

    const TAspectParameters aspect = AspectParameters(1);
    TMenuPictures pictures;
    pictures.s_ProgramFolder = program;
    pictures.Frame = TMenuFrame{StandardParameters(PalStandard).i_FrameHeight, aspect.i_SquareHeight};
    const TMenuFiles titleFiles = TitleMenuFiles(work);
    ASSERT_EQ(WriteTitleMenuFiles(pictures, titleFiles, 60, 30), 1);
    EncodeAndMux(titleFiles, PalStandard, aspect);
    TAuthorSettings settings;
    settings.s_Dest = ChooseDvdFolder(root, "private work");
    settings.s_TempFolder = work;
    settings.s_ProgramFolder = program;
    settings.i_VideoStandard = PalStandard;
    settings.i_Aspect = 1;
    settings.b_TitleMenu = true;
    TAuthorXml xml(AuthorProjectFromClips(settings));
    ASSERT_TRUE(xml.WriteAuthorXml(work + "author.xml"));
    const int authored = modules.authorMain((work + "author.xml").c_str());
    ::umask(saved);
    ASSERT_EQ(authored, DOZEZEDAV_OK);

    int files = 0;
    for (const auto& entry : fs::directory_iterator(work)) {
        ++files;
        // Every file left in the work folder must be 0600 whatever the umask allowed.
        EXPECT_EQ(static_cast<unsigned>(entry.status().permissions()), 0600u) << entry.path();
    }
    EXPECT_GE(files, 5) << "the picture, masks, menu XML, menu VOB and author.xml";
    EXPECT_TRUE(fs::exists(titleFiles.s_Vob));
    const fs::path ifo = fs::path(settings.s_Dest) / "VIDEO_TS" / "VIDEO_TS.IFO";
    ASSERT_TRUE(fs::exists(ifo));
    // The DVD folder is outside the work folder and follows the umask: 0666 less 022 gives 0644.
    EXPECT_EQ(static_cast<unsigned>(fs::status(ifo).permissions()), 0644u);
}

}  // namespace
