// The menu and authoring steps of the production windows with stand-in libraries: the result
// code each failure ends with, Stop during a menu encode, the authoring progress, the DVD folder's
// name, and the compile-mode window's own rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "model/CustomClass.h"
#include "core/Pubfunction.h"
#include "model/MenuObjects.h"
#include "platform/vcl/SysUtils.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Compiler_Window.h"
#include "core/Language.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_vcl::TTempFolder;

// Turns any function pointer into a FARPROC so it can be registered as a module's export.
FARPROC Proc(auto* f) { return reinterpret_cast<FARPROC>(f); }

// The window whose Stop handler the still-image encode calls. It is set in SetUp and cleared in
// TearDown before the window is destroyed.
TProductionWindow* g_window = nullptr;
// These globals decide what the registered entry points return. SetUp resets the first five of
// them before every test; the other switches and counters are reset only by the tests that use
// them.
int g_encodeResult = 0;
bool g_stopDuringEncode = false;
int g_muxResult = DOZEZEDAV_OK;
int g_authorResult = DOZEZEDAV_OK;
bool g_authorWritesIfo = false;
// StandInMB and StandInPercent hand out these addresses. No test here changes them, so the window
// always reads 0 from them.
int g_mb = 0;
int g_percent = 0;

// Zeroes the three info values and reports success.
extern "C" int StandInInfo(std::int32_t* info) { info[0] = info[1] = info[2] = 0; return 0; }
extern "C" int StandInStop() { return 0; }
extern "C" int StandInClip(void*, int, const char*, const char*, const char*, const char*, const char*, const char*,
                           const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                           const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                           int, int, const char*, int) { return 0; }
bool g_stopAsked = false;
// Records that the window asked the encoder to stop, so the Stop test can check that the Stop
// reached the library.
extern "C" int StandInStopAsked() {
    g_stopAsked = true;
    return 0;
}
// The menu encode: the user presses Stop while it runs, as the window's messages flow.
// Fills the disk that holds File to its last byte.
void FillDiskBeside(const std::string& File) {
    // The filler file is named after File with .filler added. Writing 64 KiB blocks until a write
    // fails leaves a small mounted disk with no free bytes.
    std::ofstream filler(File + ".filler", std::ios::binary);
    const std::string block(64 * 1024, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
}
bool g_fillDiskAfterEncode = false;
// Presses Stop first if asked, writes the VOB only when the set result is 0, fills the disk if
// asked, and then returns the set result.
extern "C" int StandInStill(void*, int, const char*, const char*, const char*, const char*, const char*,
                            const char* vob, int, const char*) {
    // Calling the Stop handler from inside the encode mimics a click handled while the window
    // pumps messages during the library call.
    if (g_stopDuringEncode && g_window != nullptr) g_window->suiImageButton_StopClick(nullptr);
    if (g_encodeResult == 0) std::ofstream(vob) << "menu";
    if (g_fillDiskAfterEncode) FillDiskBeside(vob);
    return g_encodeResult;
}
extern "C" int* StandInPercent() { return &g_percent; }
// The output is written only on success, so a failed mux leaves no file for a later step to find.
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

// Counts each call, then takes dest as the text between dest=" and the next quote on the XML's
// first line. The folder it fakes is therefore exactly where the window asked for the disc.
extern "C" int StandInAuthor(const char* xml) {
    ++g_authorCalls;
    std::ifstream in(xml);
    std::string first;
    std::getline(in, first);
    const auto from = first.find("dest=\"") + 6;
    const std::string dest = first.substr(from, first.find('"', from) - from);
    // The fake VIDEO_TS.IFO holds plain text, so the window's read-back after authoring must
    // reject it.
    if (g_authorWritesIfo) {
        fs::create_directories(dest + "/VIDEO_TS");
        std::ofstream(dest + "/VIDEO_TS/VIDEO_TS.IFO") << "not an IFO";
    }
    return g_authorResult;
}

// Returns a new w by h 24-bit bitmap filled with navy; the caller owns it.
TBitmap* Solid(int w, int h) {
    auto* b = new TBitmap(w, h, pf24bit);
    b->GetCanvas()->GetBrush()->SetColor(clNavy);
    b->GetCanvas()->FillRect(TRect(0, 0, w, h));
    return b;
}

class productionMenuSteps : public ::testing::Test {
protected:
    // Each test starts with one 30-second clip whose VOB already exists, a title button, and a
    // one-button chapter menu, in a builder window that has a title menu and is already busy.
    void SetUp() override {
        g_encodeResult = 0;
        g_stopDuringEncode = false;
        g_muxResult = DOZEZEDAV_OK;
        g_authorResult = DOZEZEDAV_OK;
        g_authorWritesIfo = false;
        // A program folder of this test's own: its work folder is emptied at every run.
        savedExePath = ExePath;
        // A program folder of the test's own keeps the work folder, which is emptied on each run,
        // away from the real one.
        ExePath = program.Path() + "/";
        g_s_OutputFolder = out.Path() + "/";
        // The clip VOB exists beforehand, so the menu and authoring steps can run without
        // converting any clip.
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
        // The clip joins the global list that TearDown empties.
        ClipInfo.push_back(clip);
        window = std::make_unique<TBuilderWindow>(nullptr);
        // This lets the still-image encode reach the window's Stop handler.
        g_window = window.get();
        window->b_TitleMenu = true;
        window->i_Aspect = 1;
        // The mode is set first, then the parameters, then the busy state. The failure cases
        // repeat parameters and busy state in the same order.
        window->SetBuildMode();
        window->SetConvertParameters();
        window->EnterBusyState();
    }
    void TearDown() override {
        // g_window is cleared before the window is destroyed, so no entry point can call into a
        // dead window.
        g_window = nullptr;
        window.reset();
        Pubfunction::ClearClipInfo();
        // Unregistering both modules keeps one test's registrations out of the next.
        Win32_UnregisterModule("CorvaneDLL.dll");
        Win32_UnregisterModule("dozezedav.dll");
        ExePath = savedExePath;
    }
    static void RegisterMedia() {
        Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}, {"X_StopConvert", Proc(&StandInStop)},
                                                {"X_SetPar_D2MPEG", Proc(&StandInClip)},
                                                {"X_SetPar_BMP2VOB", Proc(&StandInStill)}});
    }
    // Without progress, getVOBsMB is left out. The missing-progress case expects that to stop
    // authoring before it starts.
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
    // Returns an empty String when the memo has no lines.
    String LastLine() const {
        TStrings* lines = window->Memo_Msg->GetLines();
        return lines->Count() > 0 ? lines->Strings(lines->Count() - 1) : String();
    }
    bool Logged(const String& Line) const {
        TStrings* lines = window->Memo_Msg->GetLines();
        for (int i = 0; i < lines->Count(); ++i)
            if (lines->Strings(i) == Line) return true;
        return false;
    }
    // The menu steps and authoring as the run calls them.
    void RunMenusAndAuthoring() {
        // Each step runs only if the earlier ones returned true, and the window is put back to
        // idle with 1 only when all three did. After a failure, the last memo line is the failing
        // step's result line.
        if (window->CreateTitleMenu() && window->CreateChapterMenus() && window->AuthorDVD()) window->EnterIdleState(1);
    }

    TTempFolder program{"menusteps program"};
    TTempFolder out{"menusteps out"};
    String savedExePath;
    std::unique_ptr<TBuilderWindow> window;
};

TEST_F(productionMenuSteps, EachFailureEndsWithItsResultLine) {
    // One row per failure. It says which modules and entries exist, the encode, mux and authoring
    // results, whether the work folder is broken, whether only the chapter step runs, and the
    // expected last line.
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
    // The window is reused across cases, so each case first drops both modules and registers its
    // own.
    for (const Case& c : cases) {
        Win32_UnregisterModule("CorvaneDLL.dll");
        Win32_UnregisterModule("dozezedav.dll");
        // A module lacking its entry points stands for one that can't be loaded: the real ones
        // lie beside the test program.
        if (c.Media) RegisterMedia(); else Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}});
        // Registering only getVOBsMB leaves the authoring module without spumux_main or
        // author_main, so no mux or authoring can be bound.
        if (c.Authoring) RegisterAuthoring(c.Progress); else Win32_RegisterModule("dozezedav.dll", {{"getVOBsMB", Proc(&StandInMB)}});
        g_encodeResult = c.Encode;
        g_muxResult = c.Mux;
        g_authorResult = c.Author;
        // After the previous case ended the run, these three calls put the window back into a
        // running state.
        window->InitControls();
        window->SetConvertParameters();
        window->EnterBusyState();
        // A regular file used as the work folder makes every file written under it fail.
        if (c.BadWorkFolder) {
            std::ofstream(out["plain file"]) << "x";
            window->Pipeline.Parameters.s_TempFolder = out["plain file"] + "/";
        }
        // The chapter step on its own: its menus are made whether or not a title menu is.
        if (c.FailChapterOnly) {
            if (window->CreateChapterMenus()) window->EnterIdleState(1);
        } else {
            RunMenusAndAuthoring();
        }
        EXPECT_EQ(LastLine(), c.Last) << c.Name;
        // After any failure, all three libraries are unbound and Start is shown again.
        EXPECT_EQ(window->Pipeline.MediaEncoder, nullptr) << c.Name;
        EXPECT_EQ(window->Pipeline.MuxLibrary, nullptr) << c.Name;
        EXPECT_EQ(window->Pipeline.AuthorLibrary, nullptr) << c.Name;
        EXPECT_TRUE(window->suiImageButton_Start->GetVisible()) << c.Name;
        // The plain file is removed so later cases get a working folder.
        fs::remove(out["plain file"]);
    }
}

// Both menus are made with a good work folder, and only then is it swapped for a plain file.
// Authoring therefore fails on its XML, which counts as a parameter fault, not a process fault.
TEST_F(productionMenuSteps, AnUnwritableAuthorXmlIsAParameterFault) {
    RegisterMedia();
    RegisterAuthoring();
    ASSERT_TRUE(window->CreateTitleMenu());
    ASSERT_TRUE(window->CreateChapterMenus());
    std::ofstream(out["plain file"]) << "x";
    window->Pipeline.Parameters.s_TempFolder = out["plain file"] + "/";
    if (window->AuthorDVD()) window->EnterIdleState(1);
    EXPECT_EQ(LastLine(), "<<< Author DVD parameter wrong");
}

TEST_F(productionMenuSteps, StopDuringAMenuEncodeIsAUserAbort) {
    // X_StopConvert is wired to a function that records the call, so the test sees whether Stop
    // reached the encoder.
    Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}, {"X_StopConvert", Proc(&StandInStopAsked)},
                                            {"X_SetPar_D2MPEG", Proc(&StandInClip)},
                                            {"X_SetPar_BMP2VOB", Proc(&StandInStill)}});
    RegisterAuthoring();
    // Installing the scripted interaction makes each message the Stop shows take the next queued
    // answer, here Yes.
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    g_stopDuringEncode = true;
    g_stopAsked = false;
    g_encodeResult = 1;  // the stopped encoder's answer
    ask.MessageAnswers.push_back(mrYes);
    RunMenusAndAuthoring();
    // Even though the encode then returns 1, the run must end as a user abort, and no
    // conversion-failure line may be logged.
    EXPECT_TRUE(g_stopAsked) << "Stop is offered while a menu encodes";
    EXPECT_EQ(LastLine(), "<<< User abort");
    EXPECT_FALSE(Logged("<<< TitleMenu conversion wrong"));
    // A stop that came as the encode finished well is an abort as well.
    window->EnterBusyState();
    g_encodeResult = 0;
    ask.MessageAnswers.push_back(mrYes);
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< User abort");
    // Each pass used exactly one Yes, so each Stop asked once.
    EXPECT_TRUE(ask.AllAnswersUsed());
}

// Authoring reports success but the folder fails the read-back. The window must then log a process
// fault, remove DVD_DISC, keep the clip VOB, and leave b_Authored false.
TEST_F(productionMenuSteps, AFolderThatDoesNotReadBackIsNoDisc) {
    RegisterMedia();
    RegisterAuthoring();
    // The library says it authored, and leaves a VIDEO_TS.IFO that is none.
    g_authorWritesIfo = true;
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
    EXPECT_FALSE(fs::exists(out["DVD_DISC"]));
    EXPECT_TRUE(fs::exists(out["OutputVOB_0.vob"]));
    EXPECT_FALSE(window->b_Authored);
    // Nor is a folder the library left without its IFO.
    g_authorWritesIfo = false;
    window->EnterBusyState();
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
}

// A step that stopped because its disk filled up says so in the user's words, naming the folder it
// wrote to: the title menu's mux (in the work folder) and the authoring (the DVD folder). Another
// failure keeps the library's own line.
TEST_F(productionMenuSteps, AFullDiskIsNamedAsTheReason) {
    RegisterMedia();
    // Unlike RegisterAuthoring, this also exports dozezedav_last_failure, so the window can ask
    // the library why a step failed.
    Win32_RegisterModule("dozezedav.dll", {{"spumux_main", Proc(&StandInMux)}, {"getSubtitleMuxPercent", Proc(&StandInPercent)},
                                           {"author_main", Proc(&StandInAuthor)}, {"getVOBsMB", Proc(&StandInMB)},
                                           {"dozezedav_last_failure", Proc(&StandInLastFailure)}});
    // The disk-full text is followed directly by the folder. For the mux, that folder is the work
    // folder without its trailing delimiter.
    const String full = Language::GetMessageText(Language::kMsgDiskFull);
    g_muxResult = DOZEZEDAV_DISK_FULL;
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< TitleMenu mux wrong");
    EXPECT_TRUE(Logged("Reason: " + full + ExcludeTrailingPathDelimiter(window->s_TempFolder)));

    g_muxResult = DOZEZEDAV_OK;
    g_authorResult = DOZEZEDAV_DISK_FULL;
    window->EnterBusyState();
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
    // For authoring, the folder named is DVD_DISC inside the output folder.
    EXPECT_TRUE(Logged("Reason: " + full + out["DVD_DISC"]));

    g_authorResult = DOZEZEDAV_PROGRAM_FAILED;
    window->EnterBusyState();
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
    // Any other authoring failure logs the library's own line instead.
    EXPECT_TRUE(Logged("Reason: the library's own line"));
}

// Before the authoring starts, its disk must hold about the clip VOBs: a DVD folder on a disk of
// 2 MB for a VOB of 3 MB is not begun, and the log says the disk is too full and how much.
TEST_F(productionMenuSteps, AuthoringThatCannotFitIsNotBegun) {
    // The disk is 2 MB. Mounting it may need rights the test lacks, so the test is skipped when it
    // can't be made.
    testing_vcl::TSmallDisk disk(2);
    if (!disk.Made()) GTEST_SKIP() << "no right to mount a small disk";
    // A 3 MB clip VOB leads to the logged need of 4 MB, which is more than the disk's 2 MB.
    std::ofstream(out["OutputVOB_0.vob"]) << std::string(3 * 1024 * 1024, 'v');
    g_s_OutputFolder = disk.Path() + "/";
    window->Pipeline.Parameters.s_OutputFolder = g_s_OutputFolder;
    RegisterMedia();
    RegisterAuthoring();
    g_authorCalls = 0;
    RunMenusAndAuthoring();
    EXPECT_EQ(LastLine(), "<<< Author DVD process wrong");
    // author_main is never called, and the disk is left empty with no DVD folder begun.
    EXPECT_EQ(g_authorCalls, 0);
    EXPECT_TRUE(Logged("Reason: " + Language::GetMessageText(Language::kMsgDiskTooFull) + disk["DVD_DISC"] +
                       " (4 MB > 2 MB)"));
    EXPECT_TRUE(fs::is_empty(disk.Path()));
    // With room for it, the same run authors.
    g_s_OutputFolder = out.Path() + "/";
    window->Pipeline.Parameters.s_OutputFolder = g_s_OutputFolder;
    window->EnterBusyState();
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
    // Only the work folder is on the small disk. The Temp folder under it must exist before the
    // run.
    window->s_TempFolder = disk.Path() + "/Temp/";
    window->Pipeline.Parameters.s_TempFolder = window->s_TempFolder;
    fs::create_directories(window->s_TempFolder);
    // The encode fills the disk right after writing the title VOB, so the mux's check finds no
    // room: 1 MB is needed and 0 MB is free.
    g_fillDiskAfterEncode = true;
    g_muxResult = DOZEZEDAV_NO_OUTPUT;  // what the library would say, were it run
    RunMenusAndAuthoring();
    g_fillDiskAfterEncode = false;
    EXPECT_EQ(LastLine(), "<<< TitleMenu mux wrong");
    EXPECT_TRUE(Logged("Reason: " + Language::GetMessageText(Language::kMsgDiskTooFull) + disk["Temp"] + " (1 MB > 0 MB)"));
}

// With background music set, only the title menu logs the music line; the chapter menu has none.
TEST_F(productionMenuSteps, TheMenuFilesAndLogLines) {
    RegisterMedia();
    RegisterAuthoring();
    TTempFolder music("menusteps music");
    std::ofstream(music["theme.mp3"]) << "x";
    s_BackgroundMusicFile = music["theme.mp3"];
    window->SetConvertParameters();
    window->EnterBusyState();
    ASSERT_TRUE(window->CreateTitleMenu());
    ASSERT_TRUE(window->CreateChapterMenus());
    // The music file is cleared at once, so no later test or step sees it.
    s_BackgroundMusicFile = "";
    const String temp = window->s_TempFolder;
    // These are the files the two menu steps leave in the work folder for one clip with one
    // chapter menu.
    for (const char* name : {"Title.bmp", "Title_on.png", "Title_down.png", "Title.xml", "Title.vob", "Chapter_0.bmp",
                             "Chapter_on_0.png", "Chapter_down_0.png", "Chapter_0.xml", "Chapter_0.vob"})
        EXPECT_TRUE(fs::exists(temp + name)) << name;
    std::vector<String> lines;
    for (int i = 0; i < window->Memo_Msg->GetLines()->Count(); ++i) lines.push_back(window->Memo_Msg->GetLines()->Strings(i));
    const std::vector<String> expected = {"Title.bmp >>>> Title.vob",
                                          "Start to create title menu source file >>>",
                                          "Start to add background music to menu >>>",
                                          "Start to create title menu destination file >>>",
                                          "Chapter_0.bmp >>>> Chapter_0.vob",
                                          "Start to create chapter menu source file >>>",
                                          "Start to create chapter menu destination file >>>"};
    EXPECT_EQ(lines, expected);
    // s_MenuMusic keeps the value from the last step, the chapter menu.
    EXPECT_EQ(window->Pipeline.s_MenuMusic, "NoFile");  // the chapter menu has none
    EXPECT_EQ(window->Label_Progress1->GetCaption(), "100 %");
}

// With no title menu, CreateTitleMenu still returns true and sets progress to 100 %, but logs
// nothing and writes no Title.bmp.
TEST_F(productionMenuSteps, WithoutATitleMenuNothingIsMade) {
    RegisterMedia();
    RegisterAuthoring();
    window->b_TitleMenu = false;
    window->SetConvertParameters();
    ASSERT_TRUE(window->CreateTitleMenu());
    EXPECT_EQ(window->Memo_Msg->GetLines()->Count(), 0);
    EXPECT_FALSE(fs::exists(window->s_TempFolder + "Title.bmp"));
    EXPECT_EQ(window->Label_Progress1->GetCaption(), "100 %");
}

TEST_F(productionMenuSteps, TheFixingPassIsAnnouncedOnceAndTheTotalIsAtLeastOneMegabyte) {
    struct Step { Int64 Mb; const char* Shown; };
    // Against a total of 200 MB, the percent is rounded down: 100 gives 50 %, 191 gives 95 %, 199
    // gives 99 %, and 260, past the total, is held at 100 %.
    window->Pipeline.AuthorProgress.i_TotalVobMB = 200;
    const Step steps[] = {{100, "50 %"}, {191, "95 %"}, {192, "96 %"}, {199, "99 %"}, {260, "100 %"}};
    for (const Step& s : steps) {
        window->ShowAuthorProgress(s.Mb);
        EXPECT_EQ(window->Label_Progress1->GetCaption(), s.Shown) << s.Mb;
    }
    // Across all five calls, the fixing line must appear exactly once.
    int fixLines = 0;
    for (int i = 0; i < window->Memo_Msg->GetLines()->Count(); ++i)
        fixLines += window->Memo_Msg->GetLines()->Strings(i) == "Start to fix VOB file(s) >>>";
    EXPECT_EQ(fixLines, 1);
    window->EnterBusyState();
    // With a total of 0, 0 MB shows 0 %. Then 1 MB raises the total to 1 and shows 100 %.
    window->Pipeline.AuthorProgress.i_TotalVobMB = 0;
    window->ShowAuthorProgress(0);
    EXPECT_EQ(window->Label_Progress1->GetCaption(), "0 %");
    window->ShowAuthorProgress(1);
    EXPECT_EQ(window->Label_Progress1->GetCaption(), "100 %");
    EXPECT_EQ(window->Pipeline.AuthorProgress.i_TotalVobMB, 1);
    // Megabytes past the 32-bit range are summed and scaled without wrapping.
    window->Pipeline.AuthorProgress.i_TotalVobMB = Int64(3) << 31;
    window->ShowAuthorProgress(Int64(3) << 30);
    EXPECT_EQ(window->Label_Progress1->GetCaption(), "50 %");
}

// The disc-name field keeps twelve letters, however many bytes they take, and the DVD folder
// made from them keeps their plain letters.
TEST_F(productionMenuSteps, TheDiscNameKeepsTwelveLettersAndTheirPlainLetters) {
    // Each case gives the typed text, what the field keeps, and the folder name expected in the
    // output folder. The last case expects the default DVD_DISC.
    struct Case { const char* Typed; const char* Kept; const char* Folder; };
    const Case cases[] = {
        {"F\xC3\xAAte d'\xC3\xA9t\xC3\xA9 24", "F\xC3\xAAte d'\xC3\xA9t\xC3\xA9 2", "FETE_DETE_2"},
        {"\xF0\x9F\x8E\x84 No\xC3\xABl \xC3\xA0 Paris", "\xF0\x9F\x8E\x84 No\xC3\xABl \xC3\xA0 Par", "_NOEL_A_PAR"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC\xE3\x81\xAE\xE5\xA4\x9C\xE6\x99\xAF"
         "\xE3\x82\x92\xE8\xA6\x8B\xE3\x81\xAB\xE8\xA1\x8C\xE3\x81\x8F",
         "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC\xE3\x81\xAE\xE5\xA4\x9C\xE6\x99\xAF"
         "\xE3\x82\x92\xE8\xA6\x8B\xE3\x81\xAB\xE8\xA1\x8C",
         "DVD_DISC"},
    };
    for (const Case& c : cases) {
        window->suiEdit_VolumeName->SetText("");
        window->suiEdit_VolumeName->SetSelText(c.Typed);   // as typing or pasting puts it in
        EXPECT_EQ(window->suiEdit_VolumeName->GetText(), c.Kept) << c.Typed;
        window->SetConvertParameters();
        // WriteAuthorXml derives s_DVDFolder from the text the field kept.
        ASSERT_TRUE(window->WriteAuthorXml()) << c.Typed;
        EXPECT_EQ(window->s_DVDFolder, g_s_OutputFolder + c.Folder + "/VIDEO_TS/") << c.Typed;
    }
}

TEST_F(productionMenuSteps, TheDvdFolderStaysInTheOutputFolder) {
    struct Case { const char* Typed; const char* Folder; };
    // Path characters and the quote and ampersand are dropped, letters are uppercased, outer
    // spaces are trimmed, and an inner space becomes an underscore.
    const Case cases[] = {{"../x", "X"}, {" my disc ", "MY_DISC"}, {"a&\"b", "AB"}};
    for (const Case& c : cases) {
        window->suiEdit_VolumeName->SetText(c.Typed);
        window->SetConvertParameters();
        ASSERT_TRUE(window->WriteAuthorXml()) << c.Typed;
        EXPECT_EQ(window->s_DVDFolder, g_s_OutputFolder + c.Folder + "/VIDEO_TS/") << c.Typed;
    }
    // With DVD_DISC and DVD_DISC_1 already present, the first free suffix, _2, is chosen.
    fs::create_directories(out["DVD_DISC"]);
    fs::create_directories(out["DVD_DISC_1"]);
    window->suiEdit_VolumeName->SetText("DVD_DISC");
    window->SetConvertParameters();
    ASSERT_TRUE(window->WriteAuthorXml());
    EXPECT_EQ(window->s_DVDFolder, g_s_OutputFolder + "DVD_DISC_2/VIDEO_TS/");
}

// ---- key frames at the chapters ------------------------------------------------------------------

std::vector<std::string> g_keyTimes;
// Reset at the start of each case.
int g_clipEncodes = 0;
// Records each key-frame request exactly as given.
extern "C" int StandInKeyTimes(const char* seconds) {
    g_keyTimes.push_back(seconds);
    return 0;
}
extern "C" int StandInCountedClip(void*, int, const char*, const char*, const char*, const char*, const char*,
                                  const char*, const char*, const char*, const char*, const char*, const char*,
                                  const char*, const char*, const char*, const char*, const char*, const char*,
                                  const char* output, const char*, const char*, int, int, const char*, int) {
    // Counts each clip encode and writes its output, so every encode counts as having made its
    // file.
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
    // The chapter button SetUp placed at 0 is removed first, so only the five times below exist.
    first->ChapterMenu->DeleteButton(first->ChapterMenu->GetButton(0));
    // From the trim start: 0, 5, 12; one before the trim and one past its end are no chapters.
    for (int time : {10, 15, 22, 3, 45}) first->ChapterMenu->AddButton(frame.get(), time);
    // The second clip has no chapter menu, so only the first clip may ask for key frames.
    auto* second = new TClipInfo();
    second->s_FileName = source["b.mp4"];
    second->i_Duration = 20;
    second->i_TrimEnd = 20;
    ClipInfo.push_back(second);
    struct Case { bool Export; std::vector<std::string> Asked; };
    // When the library exports no X_SetPar_KeyTimes, both clips still encode and nothing is asked.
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
        window->SetConvertParameters();
        window->EnterBusyState();
        EXPECT_TRUE(window->ConvertClips()) << c.Export;
        EXPECT_EQ(g_clipEncodes, 2) << c.Export;
        EXPECT_EQ(g_keyTimes, c.Asked) << "only the clip with chapters asks, once";
        EXPECT_EQ(window->Pipeline.MediaEncoder, nullptr);
    }
}

// ---- the compile-mode window -------------------------------------------------------------------

TEST(productionCompilerWindow, ItsModeLayoutAndSettings) {
    // The compile-mode window is built from the global settings, which this test sets and restores
    // by hand.
    TTempFolder out("compiler out"), program("compiler program");
    const String savedExePath = ExePath;
    ExePath = program.Path() + "/";
    g_s_OutputFolder = out.Path() + "/";
    g_i_OutputQuality = 2;
    b_VideoForamt = true;
    auto* clip = new TClipInfo();
    clip->i_SourceHeight = 576;
    clip->i_AspectCode = 3;
    ClipInfo.push_back(clip);
    {
        TCompilerWindow window(nullptr);
        window.SetCompileMode();
        EXPECT_EQ(window.b_CompileMode, 1);
        // Compile mode is the only mode set.
        EXPECT_EQ(window.b_BuildMode + window.b_ConvertMode, 0);
        EXPECT_FALSE(window.suiGroupBox_Output->GetVisible());
        EXPECT_TRUE(window.suiGroupBox_Burner->GetVisible());
        EXPECT_TRUE(window.suiEdit_OutputFolder->GetVisible());
        EXPECT_EQ(window.suiEdit_OutputFolder->GetParent(), &window);
        EXPECT_EQ(window.Label2->GetCaption(), "Authoring Process :");
        EXPECT_EQ(window.GetClientHeight(), 402);
        EXPECT_NE(window.suiImageButton_Device, nullptr);
        window.InitControls();
        // The quality box is filled from its own list, and picking item 1 later leaves the global
        // setting at 2.
        EXPECT_EQ(window.suiComboBox_OutputQuality->GetItemIndex(), 0) << "its own list, not the setting";
        window.suiComboBox_OutputQuality->SetItemIndex(1);
        // The hidden NTSC box says NTSC; the clips are PAL, and the aspect follows the first clip.
        window.i_Aspect = 0;
        window.SetConvertParameters();
        window.EnterBusyState();
        // The frame size follows the clip's 576 lines, and its aspect code 3 gives i_Aspect 2 and
        // a 16/9 menu.
        EXPECT_EQ(window.i_VideoStandard, 2);
        EXPECT_EQ(window.Pipeline.Parameters.s_FrameSize, "720:576");
        EXPECT_EQ(window.i_Aspect, 2);
        EXPECT_EQ(window.Pipeline.Parameters.s_MenuAspect, "16/9");
        EXPECT_EQ(g_i_OutputQuality, 2);
        // The busy state is ended before the window is destroyed.
        window.EnterIdleState(-1);
    }
    b_VideoForamt = false;
    g_i_OutputQuality = 0;
    Pubfunction::ClearClipInfo();
    ExePath = savedExePath;
}

}  // namespace
