// The menu and authoring steps of a Builder job with stand-in libraries, run through a step host
// without a window: the result code each failure ends with, Stop during a menu encode, the
// authoring progress and the DVD folder's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "model/CustomClass.h"
#include "core/Pubfunction.h"
#include "model/MenuObjects.h"
#include "platform/vcl/SysUtils.h"
#include "core/Language.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StepsJob.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_vcl::TTempFolder;

FARPROC Proc(auto* f) { return reinterpret_cast<FARPROC>(f); }

TProductionJob* g_job = nullptr;
int g_encodeResult = 0;
bool g_stopDuringEncode = false;
int g_muxResult = DOZEZEDAV_OK;
int g_authorResult = DOZEZEDAV_OK;
bool g_authorWritesIfo = false;
int g_mb = 0;
int g_percent = 0;

extern "C" int StandInInfo(std::int32_t* info) { info[0] = info[1] = info[2] = 0; return 0; }
extern "C" int StandInStop() { return 0; }
extern "C" int StandInClip(void*, int, const char*, const char*, const char*, const char*, const char*, const char*,
                           const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                           const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                           int, int, const char*, int) { return 0; }
bool g_stopAsked = false;
extern "C" int StandInStopAsked() {
    g_stopAsked = true;
    return 0;
}
// The menu encode: the user presses Stop while it runs, as the window's messages flow.
// Fills the disk that holds File to its last byte.
void FillDiskBeside(const std::string& File) {
    std::ofstream filler(File + ".filler", std::ios::binary);
    const std::string block(64 * 1024, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
}
bool g_fillDiskAfterEncode = false;
extern "C" int StandInStill(void*, int, const char*, const char*, const char*, const char*, const char*,
                            const char* vob, int, const char*) {
    if (g_stopDuringEncode && g_job != nullptr && g_job->CanStop()) g_job->Stop();
    if (g_encodeResult == 0) std::ofstream(vob) << "menu";
    if (g_fillDiskAfterEncode) FillDiskBeside(vob);
    return g_encodeResult;
}
extern "C" int* StandInPercent() { return &g_percent; }
extern "C" int StandInMux(const char*, const char* in, const char* out) {
    if (g_muxResult == DOZEZEDAV_OK) std::ofstream(out) << "muxed " << in;
    return g_muxResult;
}
extern "C" int* StandInMB() { return &g_mb; }
// Reads the project's dest and, when asked, leaves a folder that only looks authored.
int g_authorCalls = 0;
// The library's word on its last failure: the result the stand-ins gave, with a line of its own.
extern "C" int StandInLastFailure(int entry, char* text, int size) {
    const int code = entry == DOZEZEDAV_SPUMUX ? g_muxResult : g_authorResult;
    std::snprintf(text, static_cast<size_t>(size), "%s", "the library's own line");
    return code;
}

extern "C" int StandInAuthor(const char* xml) {
    ++g_authorCalls;
    std::ifstream in(xml);
    std::string first;
    std::getline(in, first);
    const auto from = first.find("dest=\"") + 6;
    const std::string dest = first.substr(from, first.find('"', from) - from);
    if (g_authorWritesIfo) {
        fs::create_directories(dest + "/VIDEO_TS");
        std::ofstream(dest + "/VIDEO_TS/VIDEO_TS.IFO") << "not an IFO";
    }
    return g_authorResult;
}

TBitmap* Solid(int w, int h) {
    auto* b = new TBitmap(w, h, pf24bit);
    b->GetCanvas()->GetBrush()->SetColor(clNavy);
    b->GetCanvas()->FillRect(TRect(0, 0, w, h));
    return b;
}

class productionMenuSteps : public ::testing::Test {
protected:
    void SetUp() override {
        g_encodeResult = 0;
        g_stopDuringEncode = false;
        g_muxResult = DOZEZEDAV_OK;
        g_authorResult = DOZEZEDAV_OK;
        g_authorWritesIfo = false;
        // A program folder of this test's own: its work folder is emptied at every run.
        savedExePath = ExePath;
        ExePath = program.Path() + "/";
        g_s_OutputFolder = out.Path() + "/";
        std::ofstream(out["OutputVOB_0.vob"]) << "clip";
        auto* clip = new TClipInfo();
        clip->Picture = Solid(160, 120);
        clip->i_Duration = 30;
        clip->i_TrimEnd = 30;
        clip->i_SourceHeight = 576;
        clip->s_VobFile = out["OutputVOB_0.vob"];
        clip->TitleButton = new TButtonImage(nullptr, clip);
        clip->TitleButton->SetBounds(60, 60, 120, 90);
        clip->ChapterMenu = new TSubChapter(clip);
        std::unique_ptr<TBitmap> frame(Solid(80, 60));
        clip->ChapterMenu->AddButton(frame.get(), 0);
        clip->ChapterMenu->GetButton(0)->SetBounds(40, 100, 100, 75);
        ClipInfo.push_back(clip);
        settings = ProgramRunSettings();
        settings.b_TitleMenu = true;
        settings.i_Aspect = 1;
        settings.s_VolumeText = "DVD_DISC";
    }
    void TearDown() override {
        g_job = nullptr;
        job.reset();
        Pubfunction::ClearClipInfo();
        Win32_UnregisterModule("CorvaneDLL.dll");
        Win32_UnregisterModule("dozezedav.dll");
        ExePath = savedExePath;
    }
    static void RegisterMedia() {
        Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}, {"X_StopConvert", Proc(&StandInStop)},
                                                {"X_SetPar_D2MPEG", Proc(&StandInClip)},
                                                {"X_SetPar_BMP2VOB", Proc(&StandInStill)}});
    }
    static void RegisterAuthoring(bool WithProgress = true) {
        if (WithProgress)
            Win32_RegisterModule("dozezedav.dll", {{"spumux_main", Proc(&StandInMux)},
                                                   {"getSubtitleMuxPercent", Proc(&StandInPercent)},
                                                   {"author_main", Proc(&StandInAuthor)}, {"getVOBsMB", Proc(&StandInMB)}});
        else
            Win32_RegisterModule("dozezedav.dll", {{"spumux_main", Proc(&StandInMux)},
                                                   {"getSubtitleMuxPercent", Proc(&StandInPercent)},
                                                   {"author_main", Proc(&StandInAuthor)}});
    }
    String LastLine() const { return host.LastLine(); }
    bool Logged(const String& Line) const { return host.Logged(Line); }
    // A new Builder job of Steps, its work folder chosen as a window's showing chooses it.
    TStepsJob& NewJob(std::vector<TStepsJob::TStep> Steps) {
        g_job = nullptr;
        job = StepsJob(host, TProductionMode::Build, std::move(Steps));
        job->Reset();
        g_job = job.get();
        return *job;
    }
    // Steps run as the job runs them, then the result line; the reason the run ended with.
    TIdleReason Run(std::vector<TStepsJob::TStep> Steps, std::function<void(TProductionRun&)> Before = nullptr) {
        NewJob(std::move(Steps)).BeforeSteps = std::move(Before);
        return job->Run(settings, -1, -1);
    }
    // The menu steps and authoring as the Builder job runs them.
    TIdleReason RunMenusAndAuthoring(std::function<void(TProductionRun&)> Before = nullptr) {
        return Run({&TProductionRun::CreateTitleMenu, &TProductionRun::CreateChapterMenus, &TProductionRun::AuthorDVD},
                   std::move(Before));
    }
    // The parameters the job's run takes, the steps still to come.
    TProductionRun& Started() {
        NewJob({});
        job->Run(settings, -1, -1);
        host.Lines.clear();
        host.LastPercent = -1;
        return job->Pipeline();
    }

    TTempFolder program{"menusteps program"};
    TTempFolder out{"menusteps out"};
    String savedExePath;
    TRecordingHost host;
    TRunSettings settings;
    std::unique_ptr<TStepsJob> job;
};

TEST_F(productionMenuSteps, EachFailureEndsWithItsResultLine) {
    struct Case {
        const char* Name;
        bool Media, Authoring, Progress;
        int Encode, Mux, Author;
        bool BadWorkFolder, FailChapterOnly;
        const char* Last;
    };
    const Case cases[] = {
        {"title files not made", true, true, true, 0, 0, 0, true, false, "<<< Create titleMenu parameter wrong"},
        {"title encode fails", true, true, true, 1, 0, 0, false, false, "<<< TitleMenu conversion wrong"},
        {"no media library", false, true, true, 0, 0, 0, false, false, "<<< TitleMenu conversion wrong"},
        {"title mux fails", true, true, true, 0, DOZEZEDAV_NO_OUTPUT, 0, false, false, "<<< TitleMenu mux wrong"},
        {"no authoring library", true, false, true, 0, 0, 0, false, false, "<<< TitleMenu mux wrong"},
        {"chapter files not made", true, true, true, 0, 0, 0, true, true, "<<< Create chapter parameter wrong"},
        {"chapter encode fails", true, true, true, 1, 0, 0, false, true, "<<< ChapterMenu conversion wrong"},
        {"chapter mux fails", true, true, true, 0, DOZEZEDAV_PROGRAM_ERROR, 0, false, true, "<<< ChapterMenu mux wrong"},
        {"authoring fails", true, true, true, 0, 0, DOZEZEDAV_PROGRAM_FAILED, false, false, "<<< Author DVD process wrong"},
        {"progress entry missing", true, true, false, 0, 0, 0, false, false, "<<< Can not start author DVD process"},
    };
    for (const Case& c : cases) {
        Win32_UnregisterModule("CorvaneDLL.dll");
        Win32_UnregisterModule("dozezedav.dll");
        // A module lacking its entry points stands for one that can't be loaded: the real ones
        // lie beside the test program.
        if (c.Media) RegisterMedia(); else Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}});
        if (c.Authoring) RegisterAuthoring(c.Progress); else Win32_RegisterModule("dozezedav.dll", {{"getVOBsMB", Proc(&StandInMB)}});
        g_encodeResult = c.Encode;
        g_muxResult = c.Mux;
        g_authorResult = c.Author;
        host.Lines.clear();
        std::function<void(TProductionRun&)> spoil;
        if (c.BadWorkFolder) {
            std::ofstream(out["plain file"]) << "x";
            spoil = [&](TProductionRun& Run) { Run.Parameters.s_TempFolder = out["plain file"] + "/"; };
        }
        // The chapter step on its own: its menus are made whether or not a title menu is.
        const TIdleReason reason = c.FailChapterOnly ? Run({&TProductionRun::CreateChapterMenus}, spoil)
                                                     : RunMenusAndAuthoring(spoil);
        EXPECT_EQ(LastLine(), c.Last) << c.Name;
        EXPECT_NE(reason, kIdleFinished) << c.Name;
        EXPECT_FALSE(job->Pipeline().HoldsLibrary()) << c.Name;
        fs::remove(out["plain file"]);
    }
}

TEST_F(productionMenuSteps, AnUnwritableAuthorXmlIsAParameterFault) {
    RegisterMedia();
    RegisterAuthoring();
    TProductionRun& run = Started();
    ASSERT_TRUE(run.CreateTitleMenu().Done());
    ASSERT_TRUE(run.CreateChapterMenus().Done());
    std::ofstream(out["plain file"]) << "x";
    run.Parameters.s_TempFolder = out["plain file"] + "/";
    const TStepEnd end = run.AuthorDVD();
    ASSERT_FALSE(end.Done());
    EXPECT_EQ(job->ResultLine(*end.Reason), "<<< Author DVD parameter wrong");
}

TEST_F(productionMenuSteps, StopDuringAMenuEncodeIsAUserAbort) {
    Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}, {"X_StopConvert", Proc(&StandInStopAsked)},
                                            {"X_SetPar_D2MPEG", Proc(&StandInClip)},
                                            {"X_SetPar_BMP2VOB", Proc(&StandInStill)}});
    RegisterAuthoring();
    g_stopDuringEncode = true;
    g_stopAsked = false;
    g_encodeResult = 1;  // the stopped encoder's answer
    EXPECT_EQ(RunMenusAndAuthoring(), kIdleUserAbort);
    EXPECT_TRUE(g_stopAsked) << "Stop is offered while a menu encodes";
    EXPECT_EQ(LastLine(), "<<< User abort");
    EXPECT_FALSE(Logged("<<< TitleMenu conversion wrong"));
    // A stop that came as the encode finished well is an abort as well.
    g_encodeResult = 0;
    EXPECT_EQ(RunMenusAndAuthoring(), kIdleUserAbort);
    EXPECT_EQ(LastLine(), "<<< User abort");
}

TEST_F(productionMenuSteps, AFolderThatDoesNotReadBackIsNoDisc) {
    RegisterMedia();
    RegisterAuthoring();
    // The library says it authored, and leaves a VIDEO_TS.IFO that is none.
    g_authorWritesIfo = true;
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
    EXPECT_FALSE(fs::exists(out["DVD_DISC"]));
    EXPECT_TRUE(fs::exists(out["OutputVOB_0.vob"])) << "the clip VOB stays: nothing was authored";
    // Nor is a folder the library left without its IFO.
    g_authorWritesIfo = false;
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
}

// A step that stopped because its disk filled up says so in the user's words, naming the folder it
// wrote to: the title menu's mux (in the work folder) and the authoring (the DVD folder). Another
// failure keeps the library's own line.
TEST_F(productionMenuSteps, AFullDiskIsNamedAsTheReason) {
    RegisterMedia();
    Win32_RegisterModule("dozezedav.dll", {{"spumux_main", Proc(&StandInMux)}, {"getSubtitleMuxPercent", Proc(&StandInPercent)},
                                           {"author_main", Proc(&StandInAuthor)}, {"getVOBsMB", Proc(&StandInMB)},
                                           {"dozezedav_last_failure", Proc(&StandInLastFailure)}});
    const String full = Language::GetMessageText(Language::kMsgDiskFull);
    g_muxResult = DOZEZEDAV_DISK_FULL;
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< TitleMenu mux wrong");
    EXPECT_TRUE(Logged("Reason: " + full + ExcludeTrailingPathDelimiter(job->WorkFolder())));

    g_muxResult = DOZEZEDAV_OK;
    g_authorResult = DOZEZEDAV_DISK_FULL;
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
    EXPECT_TRUE(Logged("Reason: " + full + out["DVD_DISC"]));

    g_authorResult = DOZEZEDAV_PROGRAM_FAILED;
    host.Lines.clear();
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
    EXPECT_TRUE(Logged("Reason: the library's own line"));
    // The reason is told once, right before the result line.
    ASSERT_GE(host.Lines.size(), 2u);
    EXPECT_EQ(host.Lines[host.Lines.size() - 2], "Reason: the library's own line");
    EXPECT_EQ(std::count_if(host.Lines.begin(), host.Lines.end(),
                            [](const String& line) { return line.rfind("Reason: ", 0) == 0; }),
              1);
}

// Before the authoring starts, its disk must hold about the clip VOBs: a DVD folder on a disk of
// 2 MB for a VOB of 3 MB is not begun, and the log says the disk is too full and how much.
TEST_F(productionMenuSteps, AuthoringThatCannotFitIsNotBegun) {
    testing_vcl::TSmallDisk disk(2);
    if (!disk.Made()) GTEST_SKIP() << "no right to mount a small disk";
    std::ofstream(out["OutputVOB_0.vob"]) << std::string(3 * 1024 * 1024, 'v');
    g_s_OutputFolder = disk.Path() + "/";
    settings.s_OutputFolder = g_s_OutputFolder;
    RegisterMedia();
    RegisterAuthoring();
    g_authorCalls = 0;
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
    EXPECT_EQ(g_authorCalls, 0);
    EXPECT_TRUE(Logged("Reason: " + Language::GetMessageText(Language::kMsgDiskTooFull) + disk["DVD_DISC"] +
                       " (4 MB > 2 MB)"));
    EXPECT_TRUE(fs::is_empty(disk.Path()));
    // With room for it, the same run authors.
    g_s_OutputFolder = out.Path() + "/";
    settings.s_OutputFolder = g_s_OutputFolder;
    RunMenusAndAuthoring();
    EXPECT_EQ(g_authorCalls, 1);
}

// The muxes check their disk too: with the work folder's disk full once the title menu is encoded,
// its mux is not begun.
TEST_F(productionMenuSteps, AMuxThatCannotFitIsNotBegun) {
    testing_vcl::TSmallDisk disk(16);
    if (!disk.Made()) GTEST_SKIP() << "no right to mount a small disk";
    RegisterMedia();
    RegisterAuthoring();
    const String temp = disk.Path() + "/Temp/";
    fs::create_directories(temp);
    g_fillDiskAfterEncode = true;
    g_muxResult = DOZEZEDAV_NO_OUTPUT;  // what the library would say, were it run
    RunMenusAndAuthoring([&](TProductionRun& Run) { Run.Parameters.s_TempFolder = temp; });
    g_fillDiskAfterEncode = false;
    EXPECT_EQ(LastLine(), "<<< TitleMenu mux wrong");
    EXPECT_TRUE(Logged("Reason: " + Language::GetMessageText(Language::kMsgDiskTooFull) + disk["Temp"] + " (1 MB > 0 MB)"));
}

TEST_F(productionMenuSteps, TheMenuFilesAndLogLines) {
    RegisterMedia();
    RegisterAuthoring();
    TTempFolder music("menusteps music");
    std::ofstream(music["theme.mp3"]) << "x";
    s_BackgroundMusicFile = music["theme.mp3"];
    settings.s_TitleMusic = s_BackgroundMusicFile;
    TProductionRun& run = Started();
    ASSERT_TRUE(run.CreateTitleMenu().Done());
    ASSERT_TRUE(run.CreateChapterMenus().Done());
    s_BackgroundMusicFile = "";
    const String temp = job->WorkFolder();
    for (const char* name : {"Title.bmp", "Title_on.png", "Title_down.png", "Title.xml", "Title.vob", "Chapter_0.bmp",
                             "Chapter_on_0.png", "Chapter_down_0.png", "Chapter_0.xml", "Chapter_0.vob"})
        EXPECT_TRUE(fs::exists(temp + name)) << name;
    const std::vector<String>& lines = host.Lines;
    const std::vector<String> expected = {"Title.bmp >>>> Title.vob",
                                          "Start to create title menu source file >>>",
                                          "Start to add background music to menu >>>",
                                          "Start to create title menu destination file >>>",
                                          "Chapter_0.bmp >>>> Chapter_0.vob",
                                          "Start to create chapter menu source file >>>",
                                          "Start to create chapter menu destination file >>>"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(run.MenuMusic(), "NoFile");  // the chapter menu has none
    EXPECT_EQ(host.LastPercent, 100);
}

TEST_F(productionMenuSteps, WithoutATitleMenuNothingIsMade) {
    RegisterMedia();
    RegisterAuthoring();
    settings.b_TitleMenu = false;
    TProductionRun& run = Started();
    ASSERT_TRUE(run.CreateTitleMenu().Done());
    EXPECT_TRUE(host.Lines.empty());
    EXPECT_FALSE(fs::exists(job->WorkFolder() + "Title.bmp"));
    EXPECT_EQ(host.LastPercent, 100);
}

TEST_F(productionMenuSteps, TheFixingPassIsAnnouncedOnceAndTheTotalIsAtLeastOneMegabyte) {
    struct Step { Int64 Mb; int Shown; };
    TProductionRun& run = Started();
    run.SetAuthorTotalMB(200);
    const Step steps[] = {{100, 50}, {191, 95}, {192, 96}, {199, 99}, {260, 100}};
    // The bar shows at most 100 %.
    for (const Step& s : steps) EXPECT_EQ(Pubfunction::ClampRange(job->AuthorPercent(s.Mb), 0, 100), s.Shown) << s.Mb;
    int fixLines = 0;
    for (const String& line : host.Lines) fixLines += line == "Start to fix VOB file(s) >>>";
    EXPECT_EQ(fixLines, 1);
    run.BeginRun();
    run.SetAuthorTotalMB(0);
    EXPECT_EQ(job->AuthorPercent(0), 0);
    EXPECT_EQ(job->AuthorPercent(1), 100);
    EXPECT_EQ(run.AuthorTotals().i_TotalVobMB, 1);
    // Megabytes past the 32-bit range are summed and scaled without wrapping.
    run.SetAuthorTotalMB(Int64(3) << 31);
    EXPECT_EQ(job->AuthorPercent(Int64(3) << 30), 50);
}

// The DVD folder made from a disc name keeps the plain letters of its accented ones.
TEST_F(productionMenuSteps, TheDiscNameKeepsThePlainLettersOfItsAccentedOnes) {
    struct Case { const char* Name; const char* Folder; };
    const Case cases[] = {
        {"F\xC3\xAAte d'\xC3\xA9t\xC3\xA9 2", "FETE_DETE_2"},
        {"\xF0\x9F\x8E\x84 No\xC3\xABl \xC3\xA0 Par", "_NOEL_A_PAR"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF", "DVD_DISC"},
    };
    for (const Case& c : cases) {
        settings.s_VolumeText = c.Name;
        TProductionRun& run = Started();
        ASSERT_TRUE(run.WriteAuthorXml()) << c.Name;
        EXPECT_EQ(run.DvdFolder(), g_s_OutputFolder + c.Folder + "/VIDEO_TS/") << c.Name;
    }
}

TEST_F(productionMenuSteps, TheDvdFolderStaysInTheOutputFolder) {
    struct Case { const char* Typed; const char* Folder; };
    const Case cases[] = {{"../x", "X"}, {" my disc ", "MY_DISC"}, {"a&\"b", "AB"}};
    for (const Case& c : cases) {
        settings.s_VolumeText = c.Typed;
        TProductionRun& run = Started();
        ASSERT_TRUE(run.WriteAuthorXml()) << c.Typed;
        EXPECT_EQ(run.DvdFolder(), g_s_OutputFolder + c.Folder + "/VIDEO_TS/") << c.Typed;
    }
    fs::create_directories(out["DVD_DISC"]);
    fs::create_directories(out["DVD_DISC_1"]);
    settings.s_VolumeText = "DVD_DISC";
    TProductionRun& run = Started();
    ASSERT_TRUE(run.WriteAuthorXml());
    EXPECT_EQ(run.DvdFolder(), g_s_OutputFolder + "DVD_DISC_2/VIDEO_TS/");
}

// ---- key frames at the chapters ------------------------------------------------------------------

std::vector<std::string> g_keyTimes;
int g_clipEncodes = 0;
extern "C" int StandInKeyTimes(const char* seconds) {
    g_keyTimes.push_back(seconds);
    return 0;
}
extern "C" int StandInCountedClip(void*, int, const char*, const char*, const char*, const char*, const char*,
                                  const char*, const char*, const char*, const char*, const char*, const char*,
                                  const char*, const char*, const char*, const char*, const char*, const char*,
                                  const char* output, const char*, const char*, int, int, const char*, int) {
    ++g_clipEncodes;
    std::ofstream(output) << "clip";
    return 0;
}

TEST_F(productionMenuSteps, EachClipEncodeAsksForKeyFramesAtItsChaptersWhenTheLibraryCan) {
    TTempFolder source("keytimes src");
    std::ofstream(source["a.mp4"]) << "x";
    std::ofstream(source["b.mp4"]) << "x";
    TClipInfo* first = ClipInfo[0];
    first->s_FileName = source["a.mp4"];
    first->i_Duration = 60;
    first->i_TrimStart = 10;
    first->i_TrimEnd = 40;
    std::unique_ptr<TBitmap> frame(Solid(80, 60));
    first->ChapterMenu->DeleteButton(first->ChapterMenu->GetButton(0));
    // From the trim start: 0, 5, 12; one before the trim and one past its end are no chapters.
    for (int time : {10, 15, 22, 3, 45}) first->ChapterMenu->AddButton(frame.get(), time);
    auto* second = new TClipInfo();
    second->s_FileName = source["b.mp4"];
    second->i_Duration = 20;
    second->i_TrimEnd = 20;
    ClipInfo.push_back(second);
    struct Case { bool Export; std::vector<std::string> Asked; };
    const Case cases[] = {{true, {"0,5,12"}}, {false, {}}};
    for (const Case& c : cases) {
        g_keyTimes.clear();
        g_clipEncodes = 0;
        Win32_UnregisterModule("CorvaneDLL.dll");
        if (c.Export)
            Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}, {"X_StopConvert", Proc(&StandInStop)},
                                                    {"X_SetPar_D2MPEG", Proc(&StandInCountedClip)},
                                                    {"X_SetPar_BMP2VOB", Proc(&StandInStill)},
                                                    {"X_SetPar_KeyTimes", Proc(&StandInKeyTimes)}});
        else
            Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}, {"X_StopConvert", Proc(&StandInStop)},
                                                    {"X_SetPar_D2MPEG", Proc(&StandInCountedClip)},
                                                    {"X_SetPar_BMP2VOB", Proc(&StandInStill)}});
        EXPECT_EQ(Run({&TProductionRun::ConvertClips}), kIdleFinished) << c.Export;
        EXPECT_EQ(g_clipEncodes, 2) << c.Export;
        EXPECT_EQ(g_keyTimes, c.Asked) << "only the clip with chapters asks, once";
        EXPECT_FALSE(job->Pipeline().HoldsLibrary());
    }
}

}  // namespace
