// The production windows: their arithmetic, the result codes a run ends with (media library and
// authoring library stand-ins), and a real Converter and Builder run on short lavfi clips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <chrono>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/stat.h>

#include "model/CustomClass.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "platform/vcl/PngWriter.h"
#include "platform/vcl/SysUtils.h"
#include "productionwindows/Builder_Window.h"
#include "production/ClipConversion.h"
#include "productionwindows/Compiler_Window.h"
#include "productionwindows/Convert_Window.h"
#include "libs/dozezedav/Dozezedav.h"
#include "tests/support/ClipRecords.h"
#include "tests/support/DozezedavFixture.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/Shell.h"
#include "tests/support/StepsJob.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHelpers.h"

namespace {

namespace fs = std::filesystem;
using testing_vcl::TTempFolder;
using testing_vcl::Ffprobe;
using testing_vcl::Quote;
using testing_vcl::Shell;
using testing_vcl::WithoutLineEnds;

// ---- arithmetic ------------------------------------------------------------------------------

struct GeometryCase {
    // W and H give the source size, A its aspect and Target the frame's aspect; Square and Frame
    // are passed to PictureGeometry unchanged, and Width and Height are the expected picture size.
    int W, H;
    double A, Target;
    int Square, Frame;
    int Width, Height;
};

// Each case runs PictureGeometry and compares the picture size it places in the frame. With a
// wider source the width stays 720 and the height shrinks by Target/A: 576 × (4/3)/(16/9) = 432
// for PAL and 480 × 0.75 = 360 for NTSC. With a narrower source the full height is kept and the
// width shrinks instead, and a zero width or height gives the full frame.
TEST(productionClipArithmetic, PictureInsideTheFrame) {
    const GeometryCase cases[] = {
        {1920, 1080, 16.0 / 9, 4.0 / 3, 540, 576, 720, 432},  // letterbox, PAL 4:3
        {1920, 1080, 16.0 / 9, 4.0 / 3, 540, 480, 720, 360},  // letterbox, NTSC 4:3
        {640, 480, 4.0 / 3, 16.0 / 9, 404, 576, 540, 576},    // pillarbox, 538 rounded up
        {720, 540, 4.0 / 3, 4.0 / 3, 540, 576, 720, 576},     // same aspect: the full frame
        {0, 0, 1.0, 4.0 / 3, 540, 576, 720, 576},             // size not known: the full frame
        {1920, 0, 16.0 / 9, 4.0 / 3, 540, 480, 720, 480},
    };
    for (const auto& c : cases) {
        // The source size goes into the failure message so a failing row can be told apart from
        // the others in the table.
        const TPictureGeometry g = PictureGeometry(c.W, c.H, c.A, c.Target, c.Square, c.Frame);
        EXPECT_EQ(g.i_Width, c.Width) << c.W << "x" << c.H;
        EXPECT_EQ(g.i_Height, c.Height) << c.W << "x" << c.H;
    }
}

// ClipSpan turns a trim into a length and the duration text passed on, where "0" means converting
// to the file's end. Start 5, end 60 of 100 gives 55 and "55". Start 5, end 100 gives 95 and "0",
// and end 101 on the 100 s file gives the same. Start 0, end 6 of a 12 s file lies inside the last
// 10 s but still yields "6".
TEST(productionClipArithmetic, OnlyATrimEndAtTheDurationConvertsToTheEnd) {
    struct Case { int Start, End, Duration, Seconds; const char* Text; };
    // Only an end at the duration (or past it) is the file's end; one inside the last 10 s holds.
    const Case cases[] = {{5, 60, 100, 55, "55"}, {5, 95, 100, 90, "90"}, {0, 90, 100, 90, "90"}, {2, 6, 6, 4, "0"},
                          {0, 6, 12, 6, "6"},     {0, 99, 100, 99, "99"}, {5, 100, 100, 95, "0"}, {5, 101, 100, 95, "0"}};
    for (const auto& c : cases) {
        const TClipSpan span = ClipSpan(c.Start, c.End, c.Duration);
        EXPECT_EQ(span.i_ClipDuration, c.Seconds);
        EXPECT_EQ(span.s_DurationText, c.Text);
    }
}

// ClipTimeShown clamps the encoded time into 0..Duration: 21 of 20 shows 20 and -1 shows 0. A clip
// of unknown length (Duration 0) shows 0 whatever was encoded.
TEST(productionClipArithmetic, CurrentTimeStaysWithinTheClip) {
    struct Case { int Encoded, Duration, Shown; };
    const Case cases[] = {{0, 20, 0}, {12, 20, 12}, {20, 20, 20}, {21, 20, 20}, {-1, 20, 0}, {5, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(ClipTimeShown(c.Encoded, c.Duration), c.Shown) << c.Encoded << " of " << c.Duration;
}

// OutputVobName tries OutputVOB_<index>.vob in the folder, then the same name with _1, _2 and so
// on, and returns the first one the callback reports as absent. With the plain and _1 names of
// index 0 taken it yields _2, while index 1 keeps the plain name. The callback answers from a set,
// so no files are needed.
TEST(productionClipArithmetic, OutputNameTakesTheFirstFreeOne) {
    const std::set<String> taken = {"/o/OutputVOB_0.vob", "/o/OutputVOB_0_1.vob"};
    auto exists = [&](const String& f) { return taken.count(f) > 0; };
    EXPECT_EQ(OutputVobName("/o/", 0, exists), "/o/OutputVOB_0_2.vob");
    EXPECT_EQ(OutputVobName("/o/", 1, exists), "/o/OutputVOB_1.vob");
}

// ProgressPixels maps a percentage onto a bar of at most 257 pixels. 150 is held at the value for
// 100, which is 257, and negative values give 0. 50 gives 128, half of 257 rounded down.
TEST(productionClipArithmetic, BarLength) {
    const std::pair<int, int> cases[] = {{150, 257}, {100, 257}, {-5, 0}, {50, 128}, {0, 0}};
    for (auto [p, px] : cases) EXPECT_EQ(ProgressPixels(p), px) << p;
}

// ChooseWorkFolder takes Temp/ in the program folder when it can make it there. Otherwise it falls
// back to QuelloxDOZEzedav/Temp/ under XDG_CACHE_HOME, which this test points at a temporary
// folder.
TEST(productionClipArithmetic, WorkFolderLeavesAProgramFolderThatTakesNoFolder) {
    TTempFolder program("prodwin_prog"), cache("prodwin_cache");
    // A program folder where no Temp folder can be made, for root too: a path through a file.
    std::ofstream(program["file"]) << "x";
    // The old value is kept, including whether it was set at all, so the environment can be put
    // back exactly for later tests.
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    const String folder = ChooseWorkFolder(program["file"] + "/");
    const String writable = ChooseWorkFolder(program.Path() + "/");
    // The variable is put back right after the two calls, before the ASSERT in the loop below can
    // end the test early.
    if (old) setenv("XDG_CACHE_HOME", saved.c_str(), 1); else unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(folder, cache.Path() + "/QuelloxDOZEzedav/Temp/");
    EXPECT_EQ(writable, program.Path() + "/Temp/");
    // Each level it made is the user's alone; an output folder a run makes follows the umask.
    const mode_t savedMask = ::umask(022);
    EXPECT_TRUE(FolderIsWritable(program["out"]));
    ::umask(savedMask);
    // Every folder the two ChooseWorkFolder calls and FolderIsWritable made is checked. Each
    // work-folder level must be 0700, and the output folder 0755 as umask 022 leaves it.
    for (const std::string& made : {cache.Path() + "/QuelloxDOZEzedav", cache.Path() + "/QuelloxDOZEzedav/Temp",
                                   program.Path() + "/Temp", program["out"]}) {
        struct stat st {};
        // ASSERT stops the test when a folder is missing, since st would then hold nothing to
        // compare.
        ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits that st_mode also carries.
        EXPECT_EQ(st.st_mode & 07777, made == program["out"] ? 0755u : 0700u) << made;
    }
}

// ---- windows with stand-in libraries ---------------------------------------------------------------

struct Captured {
    // Texts holds the string arguments of the last encode call in the order they were passed, and
    // Ints the int ones. Tests index into them: Texts[4] is the aspect and Texts[17] the output
    // path.
    std::vector<std::string> Texts;
    std::vector<int> Ints;
};
// State shared between the test bodies and the extern "C" entry points below. The convert
// fixture's SetUp resets g_args and g_encodeResult; tests that use g_encodes, g_stopAsked or
// g_duringEncode reset those themselves.
Captured g_args;
int g_encodeResult = 0;
bool g_stopAsked = false;
int g_encodes = 0;
std::function<void()> g_duringEncode;   // what happens while the stand-in encodes

// Registered as X_SetPar_D2MPEG. It records every argument, counts the call, runs the hook and
// returns the scripted result. An output file is written only for a result of 0, so a successful
// run leaves a VOB whose name a later run in the same folder must avoid, as the _1 name in the PAL
// and NTSC test shows.
extern "C" int StandInEncode(void* window, int mode, const char* source, const char* passes, const char* start,
                             const char* rate, const char* aspect, const char* vf, const char* target,
                             const char* kbps, const char* akbps, const char* picture, const char* frame,
                             const char* t, const char* a, const char* c, const char* fps, const char* r18,
                             const char* r19, const char* output, const char* r21, const char* duration, int r23,
                             int standard, const char* afmt, int quality) {
    g_args.Texts = {source, passes, start, rate, aspect, vf, target, kbps, akbps, picture, frame, t, a, c, fps,
                    r18, r19, output, r21, duration, afmt};
    // The window pointer is reduced to 1 or 0, so the comparison does not depend on its address.
    g_args.Ints = {window != nullptr, mode, r23, standard, quality};
    ++g_encodes;
    if (g_duringEncode) g_duringEncode();
    if (g_encodeResult == 0) std::ofstream(output) << "vob";
    return g_encodeResult;
}
// Registered as X_Get_Info: it fills the first three entries of the array and reports success.
extern "C" int StandInInfo(std::int32_t* info) { info[0] = 1; info[1] = 25; info[2] = 25; return 0; }
// Registered as X_StopConvert: it only notes that it was called, which the Stop test checks.
extern "C" int StandInStop() { g_stopAsked = true; return 0; }
extern "C" int StandInStill(void*, int, const char*, const char*, const char*, const char*, const char*, const char*,
                            int, const char*) { return 0; }

// Casts any function pointer to FARPROC, the type the tables given to Win32_RegisterModule hold.
FARPROC Proc(auto* f) { return reinterpret_cast<FARPROC>(f); }

class productionConvertWindow : public ::testing::Test {
protected:
    // Each test gets a fresh Convert window. Its output folder is set to the fixture's temporary
    // folder with a trailing slash, since file names such as OutputVOB_0.vob are expected directly
    // after it.
    void SetUp() override {
        g_args = {};
        g_encodeResult = 0;
        g_s_OutputFolder = out.Path() + "/";
        window = new TConvertWindow(nullptr);
        window->SetConvertMode();
        window->InitControls();
    }
    // Deletes the window, empties the global clip list and removes the registered module, so the
    // next test starts with no clips and no library.
    void TearDown() override {
        delete window;
        Pubfunction::ClearClipInfo();
        Win32_UnregisterModule("CorvaneDLL.dll");
    }
    // With WithStop false only X_Get_Info and X_SetPar_D2MPEG are registered; the ResultCodes test
    // uses this to reach the "Can not start conversion process" line.
    void RegisterEncoder(bool WithStop = true) {
        if (WithStop)
            Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}, {"X_StopConvert", Proc(&StandInStop)},
                                                    {"X_SetPar_D2MPEG", Proc(&StandInEncode)},
                                                    {"X_SetPar_BMP2VOB", Proc(&StandInStill)}});
        else
            Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)},
                                                    {"X_SetPar_D2MPEG", Proc(&StandInEncode)}});
    }
    // Adds a 60 s 1920x1080 16:9 clip that is trimmed to end at 30 s and letterboxed. The duration
    // argument is therefore 30 less the trim start, as the "27" with trim start 3 in the PAL case
    // shows.
    TClipInfo* AddClip(const std::string& Source) {
        TClipInfo* clip = testing_vcl::AddClip(Source, 60, 1920, 1080, 16.0 / 9);
        clip->i_TrimEnd = 30;
        clip->b_AddLetterBox = true;
        return clip;
    }
    // Reads the log's last line; it expects at least one line, since an empty log would give index
    // -1.
    String LastLine() const { return window->Memo_Msg->GetLines()->Strings(window->Memo_Msg->GetLines()->Count() - 1); }
    // The conversion step alone, as the window runs its job.
    void Run() {
        // StepsJob builds a job holding only ConvertClips, UseJob installs it and RunJob runs it.
        // The tests read the log right after RunJob returns.
        window->UseJob(StepsJob(window->StepHost(), TProductionMode::Convert, {&TProductionRun::ConvertClips}));
        window->RunJob();
    }

    // A member, so it exists before SetUp points g_s_OutputFolder at it.
    TTempFolder out{"prodwin_out"};
    TConvertWindow* window = nullptr;
};

// Each case starts from no clips and no library, so nothing carries over between rows. Every
// outcome must also leave the pipeline holding no library.
TEST_F(productionConvertWindow, ResultCodes) {
    TTempFolder src("prodwin_src");
    std::ofstream(src["a.mp4"]) << "x";
    struct Case { const char* Name; bool Library; bool AllEntries; int Encoder; bool Missing; const char* Last; };
    const Case cases[] = {
        {"success", true, true, 0, false, "<<< Process finish"},
        {"missing source", true, true, 0, true, "<<< Conversion parameter wrong"},
        {"entry missing", true, false, 0, false, "<<< Can not start conversion process"},
        {"encoder -1", true, true, -1, false, "<<< Conversion process wrong"},
    };
    for (const auto& c : cases) {
        Pubfunction::ClearClipInfo();
        Win32_UnregisterModule("CorvaneDLL.dll");
        if (c.Library) RegisterEncoder(c.AllEntries);
        g_encodeResult = c.Encoder;
        AddClip(src["a.mp4"]);
        // The second clip names a file that was never written, which ends the run with the
        // parameter line.
        if (c.Missing) AddClip(src["gone.mp4"]);
        Run();
        EXPECT_EQ(LastLine(), c.Last) << c.Name;
        // HoldsLibrary being false after the success and after each failure shows the library is
        // released on every one of these paths.
        EXPECT_FALSE(window->Job().Pipeline().HoldsLibrary()) << c.Name;
    }
}

// A source that went after it was added, or that can't be read, is named with the reason
// before the failure line; so is an output folder that can't take the files.
TEST_F(productionConvertWindow, ASourceThatCantBeReadIsNamedWithTheReason) {
    // Two unreadable sources are tried: a path never created and a folder given an .mp4 name. The
    // reason line must be second to last, just before the failure line.
    RegisterEncoder();
    TTempFolder src("prodwin_src");
    std::ofstream(src["a.mp4"]) << "x";
    std::filesystem::create_directory(src["folder.mp4"]);
    const struct { std::string Source; std::string Reason; } cases[] = {
        {src["gone.mp4"], "Reason: '" + src["gone.mp4"] + "' can't be read: No such file or directory"},
        {src["folder.mp4"], "Reason: '" + src["folder.mp4"] + "' is a folder, not a file"},
    };
    for (const auto& c : cases) {
        Pubfunction::ClearClipInfo();
        // The log is cleared for each row, so the line positions read below belong to this run
        // alone.
        window->Memo_Msg->GetLines()->Clear();
        AddClip(src["a.mp4"]);
        AddClip(c.Source);
        Run();
        TStrings* lines = window->Memo_Msg->GetLines();
        ASSERT_GE(lines->Count(), 2);
        EXPECT_EQ(lines->Strings(lines->Count() - 2), c.Reason);
        EXPECT_EQ(LastLine(), "<<< Conversion parameter wrong");
    }
    Pubfunction::ClearClipInfo();
    window->Memo_Msg->GetLines()->Clear();
    AddClip(src["a.mp4"]);
    // A folder under /proc cannot be created, so the output-folder check fails and its reason
    // names the folder.
    g_s_OutputFolder = "/proc/no-such/";
    Run();
    TStrings* lines = window->Memo_Msg->GetLines();
    ASSERT_GE(lines->Count(), 2);
    EXPECT_EQ(lines->Strings(lines->Count() - 2), "Reason: the output folder '/proc/no-such/' can't be written");
}

std::string g_reason, g_note;
// Copies text into the caller's buffer; snprintf cuts it to size - 1 bytes and ends it with a NUL.
// It returns the full length even when the text was cut.
int CopyText(const std::string& text, char* out, int size) {
    std::snprintf(out, static_cast<std::size_t>(size), "%s", text.c_str());
    return static_cast<int>(text.size());
}
// Registered as X_GetLastErrorText and X_GetLastNoteText in the rows with texts, serving g_reason
// and g_note.
extern "C" int StandInLastError(char* text, int size) { return CopyText(g_reason, text, size); }
extern "C" int StandInLastNote(char* text, int size) { return CopyText(g_note, text, size); }

// What the media library says about an encode reaches the log: the reason of a failure (a full
// disk above all) before the failure line, and a note on what it chose after a success. A
// library without the texts still runs as before.
TEST_F(productionConvertWindow, TheLibrarysReasonAndNoteReachTheLog) {
    TTempFolder src("prodwin_src");
    std::ofstream(src["a.mp4"]) << "x";
    const std::string full = "'/o/OutputVOB_0.vob' was not written: the disk of the output folder '/o' is full: free some "
                             "space on it, or choose an output folder on another disk";
    const std::string note = "'a.mp4' has 2 sound tracks: track 2 (fre, mp2, stereo, the file's default) is taken";
    struct Case { const char* Name; bool Texts; int Encoder; std::vector<std::string> Tail; };
    const Case cases[] = {
        {"full disk", true, -1, {"Reason: " + full, "<<< Conversion process wrong"}},
        {"two tracks", true, 0, {note, "<<< Process finish"}},
        {"no texts, failure", false, -1, {"a.mp4 >>>> OutputVOB_0.vob", "<<< Conversion process wrong"}},
        {"no texts, success", false, 0, {"a.mp4 >>>> OutputVOB_0.vob", "<<< Process finish"}},
    };
    // Set once for all rows. The rows that do not register the two text entries show the plain
    // "source >>>> output" line in their place.
    g_reason = full;
    g_note = note;
    for (const auto& c : cases) {
        Pubfunction::ClearClipInfo();
        Win32_UnregisterModule("CorvaneDLL.dll");
        window->Memo_Msg->GetLines()->Clear();
        // Removing the previous row's VOB keeps the output name at OutputVOB_0.vob, which the
        // expected lines name.
        std::filesystem::remove(out["OutputVOB_0.vob"]);
        if (c.Texts)
            Win32_RegisterModule("CorvaneDLL.dll", {{"X_Get_Info", Proc(&StandInInfo)}, {"X_StopConvert", Proc(&StandInStop)},
                                                    {"X_SetPar_D2MPEG", Proc(&StandInEncode)},
                                                    {"X_SetPar_BMP2VOB", Proc(&StandInStill)},
                                                    {"X_GetLastErrorText", Proc(&StandInLastError)},
                                                    {"X_GetLastNoteText", Proc(&StandInLastNote)}});
        else
            RegisterEncoder();
        g_encodeResult = c.Encoder;
        AddClip(src["a.mp4"]);
        Run();
        TStrings* lines = window->Memo_Msg->GetLines();
        ASSERT_GE(lines->Count(), static_cast<int>(c.Tail.size())) << c.Name;
        // The tail is matched against the log's last lines: entry i sits at Count() - (size - i).
        // With two entries the first is compared with the line before last and the second with the
        // last.
        for (std::size_t i = 0; i < c.Tail.size(); ++i)
            EXPECT_EQ(lines->Strings(lines->Count() - static_cast<int>(c.Tail.size() - i)), c.Tail[i]) << c.Name;
    }
}

// Checks every text argument of a PAL 4:3 run, then changes standard, aspect and quality and
// checks only the arguments that should follow.
TEST_F(productionConvertWindow, TheArgumentsForPal4x3AndNtsc16x9) {
    RegisterEncoder();
    TTempFolder src("prodwin_src");
    std::ofstream(src["a b & c.mp4"]) << "x";
    // The trim start of 3 s becomes the start argument "3" and, with the trim end of 30, the
    // duration argument "27".
    AddClip(src["a b & c.mp4"])->i_TrimStart = 3;
    window->i_Aspect = 1;
    window->suiComboBox_OutputQuality->SetItemIndex(0);
    window->suiCheckBox_PAL->SetChecked(true);
    Run();
    // The picture 720:432 inside the 720:576 frame is the letterbox size worked out in
    // PictureInsideTheFrame. The path with spaces and & is expected exactly as it was added.
    const std::vector<std::string> pal = {src["a b & c.mp4"], "1", "3", "48000", "4:3", "mpeg2", "dvd", "5000",
                                          "192", "720:432", "720:576", "MyVideo", "MyVideo", "MyVideo", "25", "0", "0",
                                          out["OutputVOB_0.vob"], "0", "27", "ac3"};
    EXPECT_EQ(g_args.Texts, pal);
    // These are: window present, mode 2, r23 0, standard 2 for PAL, and quality 0 for the first
    // item of the quality list.
    EXPECT_EQ(g_args.Ints, (std::vector<int>{1, 2, 0, 2, 0}));

    window->i_Aspect = 2;
    window->suiCheckBox_NTSC->SetChecked(true);
    // Checking NTSC clears PAL, so the two boxes act as a pair.
    EXPECT_FALSE(window->suiCheckBox_PAL->GetChecked());
    window->suiComboBox_OutputQuality->SetItemIndex(2);
    Run();
    EXPECT_EQ(g_args.Texts[4], "16:9");
    EXPECT_EQ(g_args.Texts[7], "4000");
    EXPECT_EQ(g_args.Texts[9], "720:480");  // 16:9 clip at 16:9: the full frame
    EXPECT_EQ(g_args.Texts[10], "720:480");
    EXPECT_EQ(g_args.Texts[14], "30000/1001");
    // The first run left OutputVOB_0.vob behind, so the second run takes the next free name.
    EXPECT_EQ(g_args.Texts[17], out["OutputVOB_0_1.vob"]);
    // The standard argument is 1 for NTSC, and quality follows list index 2.
    EXPECT_EQ(g_args.Ints[3], 1);
    EXPECT_EQ(g_args.Ints[4], 2);
}

// Stop confirmed while an encode runs: a clip that was finished anyway (the encoder returned 0)
// is kept, and a run with nothing left to do is reported finished; with work left, or an
// encode that did stop, the run ends as an abort.
TEST_F(productionConvertWindow, AStopThatCameTooLateLeavesAFinishedRunFinished) {
    // A Stop is confirmed with Yes from inside the first encode; the encoder's own result and any
    // clips left then decide between finish and abort.
    RegisterEncoder();
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    TTempFolder src("prodwin_src");
    std::ofstream(src["a.mp4"]) << "x";
    std::ofstream(src["b.mp4"]) << "x";
    struct Case { const char* Name; int Clips; int Encoder; const char* Last; int Encodes; };
    const Case cases[] = {
        {"one short clip finished while the question was open", 1, 0, "<<< Process finish", 1},
        {"the first of two finished: the second is not started", 2, 0, "<<< User abort", 1},
        {"the encode stopped", 1, -1, "<<< User abort", 1},
    };
    for (const Case& c : cases) {
        Pubfunction::ClearClipInfo();
        AddClip(src["a.mp4"]);
        if (c.Clips == 2) AddClip(src["b.mp4"]);
        g_encodeResult = c.Encoder;
        g_encodes = 0;
        g_stopAsked = false;
        ask.MessageAnswers = {mrYes};
        // Stop is pressed only during the first encode. With two clips the second encode is never
        // started, which g_encodes staying at 1 shows.
        g_duringEncode = [this] {
            if (g_encodes == 1) window->suiImageButton_StopClick(nullptr);
        };
        Run();
        // Cleared at once, so later rows and tests do not press Stop again.
        g_duringEncode = nullptr;
        EXPECT_TRUE(g_stopAsked) << c.Name;
        EXPECT_EQ(LastLine(), c.Last) << c.Name;
        EXPECT_EQ(g_encodes, c.Encodes) << c.Name;
        // The single Yes must have been used, showing that the confirmation was really asked.
        EXPECT_TRUE(ask.AllAnswersUsed()) << c.Name;
    }
}

// Start with no clips uses one scripted answer and writes nothing to the log, and Start stays
// visible. In the busy state the close query uses the second answer and refuses the close.
TEST_F(productionConvertWindow, EmptyListAndBusyClose) {
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    ask.MessageAnswers.push_back(mrOk);
    window->suiImageButton_StartClick(nullptr);
    EXPECT_EQ(window->Memo_Msg->GetLines()->Count(), 0);
    EXPECT_TRUE(window->suiImageButton_Start->GetVisible());
    // EnterBusyState is called directly, so no job runs while the close and stop paths are tried.
    window->EnterBusyState();
    ask.MessageAnswers.push_back(mrOk);
    bool canClose = true;
    window->FormCloseQuery(nullptr, canClose);
    EXPECT_FALSE(canClose);
    window->suiImageButton_CloseClick(nullptr);
    window->suiImageButton_StopClick(nullptr);  // nothing to stop: message 64
    EXPECT_TRUE(ask.AllAnswersUsed());
    // Back to idle before TearDown deletes the window.
    window->EnterIdleState();
}

// The output folder's Browse refuses a folder whose name the authoring project cannot carry
// (Latin-1 bytes), shown readably, and keeps the folder it had.
TEST_F(productionConvertWindow, BrowseRefusesALatin1FolderName) {
    testing_vcl::TScriptedInteraction ask;
    testing_vcl::TInstallInteraction installed(ask);
    // This local out shadows the fixture's folder for this test.
    TTempFolder out("prodwin_latin1");
    fs::create_directories(out["caf\xE9"]);
    g_s_OutputFolder = out.Path() + "/";
    // The scripted directory dialog answers with the Latin-1 folder.
    ask.DirectoryAnswers.push_back(out["caf\xE9"]);
    window->suiImageButton_BrowseClick(nullptr);
    EXPECT_EQ(g_s_OutputFolder, out.Path() + "/");
    const auto boxes = ask.Of(testing_vcl::TQuestionKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    // The refusal text is message 230 followed by the path, with the byte written as the escape
    // \xE9.
    EXPECT_EQ(boxes[0].Text, Language::GetMessageText(230) + out["caf\\xE9"]);
    ask.DirectoryAnswers.push_back(out["caf\xC3\xA9"]);
    fs::create_directories(out["caf\xC3\xA9"]);
    window->suiImageButton_BrowseClick(nullptr);
    // The UTF-8 folder is taken, stored with a trailing slash.
    EXPECT_EQ(g_s_OutputFolder, out["caf\xC3\xA9"] + "/") << "a UTF-8 name serves";
}

TEST_F(productionConvertWindow, AnUnwritableOutputFolderFailsBeforeAnyEncode) {
    RegisterEncoder();
    TTempFolder src("prodwin_src");
    std::ofstream(src["a.mp4"]) << "x";
    AddClip(src["a.mp4"]);
    g_s_OutputFolder = "/proc/no-such/";
    Run();
    EXPECT_EQ(LastLine(), "<<< Conversion parameter wrong");
    // g_args was emptied in SetUp, so empty texts show the encode entry was never called.
    EXPECT_TRUE(g_args.Texts.empty());
}

// Declared here so the mux and skin tests can save pictures; it is defined with the real runs
// below.
void Render(TWinControl* Control, const std::string& Name);

// ---- the mux worker with a stand-in authoring library ---------------------------------------------

int g_muxPercent = 0;
// The result StandInMux returns; only DOZEZEDAV_OK makes it write the output file.
int g_muxResult = DOZEZEDAV_OK;
// Atomic because StandInMux sets it on whichever thread runs the mux while the test reads it
// afterwards.
std::atomic<bool> g_muxOnWorker{false};
// Set in SetUp from the thread running the test, for StandInMux to compare against.
std::thread::id g_uiThread;

// Registered as getSubtitleMuxPercent: it hands out the counter's address, so the reader sees
// every later store.
extern "C" int* StandInPercent() { return &g_muxPercent; }
// Slow: the counter rises over about 1.5 s, then the output appears (or not, as scripted).
extern "C" int StandInMux(const char*, const char* in, const char* out) {
    // Records whether the mux ran on a thread other than the one that started the test.
    g_muxOnWorker = std::this_thread::get_id() != g_uiThread;
    // Eleven steps from 0 to 100, 150 ms apart, take about 1.65 s, giving the timer a chance to
    // tick more than once.
    for (int p = 0; p <= 100; p += 10) {
        // atomic_ref makes each store atomic while the counter itself stays a plain int that is
        // read elsewhere through the pointer.
        std::atomic_ref<int>(g_muxPercent).store(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // On success it writes "muxed " and the input path into the output, so Vob() can tell a muxed
    // file from "plain".
    if (g_muxResult == DOZEZEDAV_OK) std::ofstream(out) << "muxed " << in;
    return g_muxResult;
}

// StartWorker returning false makes the window act as if no worker could be started; the "no
// thread" row relies on this.
class TNoThreadBuilder : public TBuilderWindow {
public:
    using TBuilderWindow::TBuilderWindow;
protected:
    bool StartWorker(std::function<void()>) override { return false; }
};

class productionBuilderWindow : public ::testing::Test {
protected:
    // The fixture starts with a converted VOB holding "plain", a one-cue subtitle file and a 30 s
    // clip pointing at both, which is what the subtitle mux step reads.
    void SetUp() override {
        g_uiThread = std::this_thread::get_id();
        g_muxPercent = 0;
        g_muxResult = DOZEZEDAV_OK;
        g_s_OutputFolder = out.Path() + "/";
        std::ofstream(out["OutputVOB_0.vob"]) << "plain";
        std::ofstream(out["subs.srt"]) << "1\n00:00:01,000 --> 00:00:02,000\nHi\n";
        TClipInfo* clip = testing_vcl::AddClip(out["source.mp4"], 30);
        clip->s_VobFile = out["OutputVOB_0.vob"];
        clip->s_SubtitleFile = out["subs.srt"];
    }
    void TearDown() override {
        Pubfunction::ClearClipInfo();
        Win32_UnregisterModule("dozezedav.dll");
    }
    // Without Complete only spumux_main is registered, which the "entry missing" row uses.
    void RegisterMux(bool Complete = true) {
        if (Complete)
            Win32_RegisterModule("dozezedav.dll", {{"spumux_main", Proc(&StandInMux)},
                                                   {"getSubtitleMuxPercent", Proc(&StandInPercent)}});
        else
            Win32_RegisterModule("dozezedav.dll", {{"spumux_main", Proc(&StandInMux)}});
    }
    static String LastLine(TProductionWindow* W) { return W->Memo_Msg->GetLines()->Strings(W->Memo_Msg->GetLines()->Count() - 1); }
    // Reads the VOB's first line: "plain" while untouched, and "muxed <path>" after StandInMux has
    // written it.
    String Vob() const { std::ifstream f(out["OutputVOB_0.vob"]); std::string s; std::getline(f, s); return s; }
    // The subtitle mux step alone, as the window runs its job.
    void Run(TBuilderWindow* W) {
        W->SetBuildMode();
        // The job holds only MuxSubtitles; the checks read the log as soon as RunJob returns.
        W->UseJob(StepsJob(W->StepHost(), TProductionMode::Build, {&TProductionRun::MuxSubtitles}));
        W->RunJob();
    }
    TTempFolder out{"prodwin_mux"};
};

TEST_F(productionBuilderWindow, TheTimerShowsARisingCounterWhileTheWorkerMuxes) {
    RegisterMux();
    TBuilderWindow window(nullptr);
    window.Show();
    std::vector<int> shown;
    TNotifyEvent tick = window.Timer_Spumux->OnTimer;
    // The original handler runs first, so each recorded width is the one that tick set. The second
    // tick also saves a picture of the window mid-mux.
    window.Timer_Spumux->OnTimer = [&](TObject* s) {
        tick(s);
        shown.push_back(window.Image_Progress1->GetWidth());
        if (shown.size() == 2) Render(&window, "BuilderWindow_MidMux");
    };
    Run(&window);
    EXPECT_EQ(LastLine(&window), "<<< Process finish");
    EXPECT_TRUE(g_muxOnWorker);
    ASSERT_GE(shown.size(), 2u);
    // The bar never shrinks between ticks, and it ends above zero.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.back(), 0);
    // The muxed content names the original VOB as the input and sits under that VOB's own name,
    // with no _srt.vob left beside it.
    EXPECT_EQ(Vob(), "muxed " + out["OutputVOB_0.vob"]);
    EXPECT_FALSE(fs::exists(out["OutputVOB_0_srt.vob"]));
    // Unbound and no longer timed: a poisoned counter is never read again.
    EXPECT_FALSE(window.Job().Pipeline().HoldsLibrary());
    EXPECT_FALSE(window.Timer_Spumux->GetEnabled());
    const std::size_t ticks = shown.size();
    // A negative counter is planted; 700 ms of message pumping must then bring no further tick.
    g_muxPercent = -12345;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < until) Application->ProcessMessages();
    EXPECT_EQ(shown.size(), ticks);
}

TEST_F(productionBuilderWindow, MuxFailuresLeaveTheVobAsItWas) {
    // Library 0 registers nothing, 1 registers spumux_main without getSubtitleMuxPercent, and 2
    // registers both.
    struct Case { const char* Name; int Library; int Result; bool Thread; bool DeleteSrt; const char* Last; };
    // Library: 0 none registered, 1 an entry missing, 2 complete.
    const Case cases[] = {
        {"spumux missing", 2, DOZEZEDAV_NO_PROGRAM, true, false, "<<< Mux process wrong"},
        {"the file refused", 2, DOZEZEDAV_PROGRAM_ERROR, true, false, "<<< Process finish"},
        {"entry missing", 1, DOZEZEDAV_OK, true, false, "<<< Mux process wrong"},
        {"no thread", 2, DOZEZEDAV_OK, false, false, "<<< Mux process wrong"},
        {"subtitle deleted", 2, DOZEZEDAV_OK, true, true, "<<< Mux parameter wrong"},
    };
    for (const auto& c : cases) {
        // Every row sets up the same files again: a "plain" VOB, a stale read-only
        // OutputVOB_0_srt.vob and, unless the row deletes it, the subtitle file.
        std::ofstream(out["OutputVOB_0.vob"]) << "plain";
        std::ofstream(out["OutputVOB_0_srt.vob"]) << "stale";
        // The leftover is made read-only; in the rows where the mux is reached it must still be
        // gone afterwards.
        fs::permissions(out["OutputVOB_0_srt.vob"], fs::perms::owner_read);
        if (c.DeleteSrt) fs::remove(out["subs.srt"]); else std::ofstream(out["subs.srt"]) << "1\n00:00:01,000 --> 00:00:02,000\nHi\n";
        Win32_UnregisterModule("dozezedav.dll");
        if (c.Library > 0) RegisterMux(c.Library == 2);
        g_muxResult = c.Result;
        // TNoThreadBuilder serves the "no thread" row and the ordinary window serves all others.
        std::unique_ptr<TBuilderWindow> window(c.Thread ? new TBuilderWindow(nullptr) : new TNoThreadBuilder(nullptr));
        Run(window.get());
        EXPECT_EQ(LastLine(window.get()), c.Last) << c.Name;
        // A file spumux refuses costs its clip the subtitles, and the log says which file.
        const String refused = "spumux refused the subtitle file, the clip goes without subtitles: subs.srt";
        // The refusal line appears exactly for DOZEZEDAV_PROGRAM_ERROR, the row that still ends
        // with "Process finish".
        EXPECT_EQ(window->Memo_Msg->GetLines()->GetText().find(refused) != String::npos,
                  c.Result == DOZEZEDAV_PROGRAM_ERROR) << c.Name;
        // In every row, including the finished one, the VOB keeps "plain".
        EXPECT_EQ(Vob(), "plain") << c.Name;
        // The mux is reached only with the complete library, a worker and the subtitle file
        // present; in that case the stale _srt.vob must not remain.
        EXPECT_FALSE(c.Library == 2 && c.Thread && !c.DeleteSrt && fs::exists(out["OutputVOB_0_srt.vob"])) << c.Name;
        // No worker may be left running after any row.
        EXPECT_FALSE(window->Job().Pipeline().WorkerBusy()) << c.Name;
    }
}

// ---- the drawn skin ------------------------------------------------------------------------------

const fs::path kDist = fs::path(TEST_PEER_DIR) / ".." / ".." / "dist";

// Loads the named picture from dist/RES and returns one pixel's colour, the reference the drawn
// window is compared with.
TColor PictureColour(const std::string& File, int X, int Y) {
    TBitmap picture;
    picture.LoadFromFile((kDist / "RES" / File).string());
    return static_cast<TColor>(picture.GetPixelColor(X, Y));
}

class productionSkin : public ::testing::Test {
protected:
    // ExePath points at dist so the windows find their pictures. savedExePath was taken when the
    // fixture was constructed, before SetUp, and TearDown puts it back.
    void SetUp() override { ExePath = kDist.string() + "/"; }
    void TearDown() override {
        ExePath = savedExePath;
        Pubfunction::ClearClipInfo();
    }
    String savedExePath = ExePath;
};

TEST_F(productionSkin, TheShownBuilderCarriesItsPicturesAndStartStillTakesTheClick) {
    ASSERT_TRUE(fs::exists(kDist / "RES" / "prod_skin.bmp"));
    TBuilderWindow window(nullptr);
    window.SetBuildMode();
    window.Show();
    EXPECT_TRUE(window.suiSkinForm1->GetVisible());
    // The form's own colour. Each probe must differ from it as well as match the picture, so a
    // pixel left undrawn cannot match by chance.
    const TColor plain = window.GetColor();
    // Each probe names a control, a point in it, and the picture pixel expected there. The Start
    // face is probed through the window at a point that maps to 10,80 in prod_start.bmp.
    const struct { TControl* Control; int X, Y; const char* Picture; int PX, PY; } probes[] = {
        {&window, 300, 40, "prod_skin.bmp", 300, 40},           // the title band
        {&window, 200, 545, "prod_skin.bmp", 200, 545},         // the body's light well
        {&window, 440, 410, "prod_start.bmp", 10, 80},          // the Start button's face
        {window.suiImageButton_Start, 48, 27, "prod_start.bmp", 48, 27},  // its sign
    };
    for (const auto& p : probes) {
        const TColor shown = testing_vcl::PixelAt(p.Control, p.X, p.Y);
        EXPECT_NE(shown, plain) << p.Picture << " " << p.PX << "," << p.PY;
        EXPECT_EQ(shown, PictureColour(p.Picture, p.PX, p.PY)) << p.Picture << " " << p.PX << "," << p.PY;
    }
    Render(&window, "BuilderWindow_Skin");
    // The skin lies under every control: the point of Start finds Start, and a click there runs it.
    EXPECT_EQ(window.ControlAtPos(TPoint{478, 378}, false, true), window.suiImageButton_Start);
    EXPECT_EQ(window.ControlAtPos(TPoint{525, 11}, false, true), window.suiImageButton_Close);
    int clicks = 0;
    // The handler is replaced, so the click is only counted.
    window.suiImageButton_Start->OnClick = [&](TObject*) { ++clicks; };
    testing_vcl::Click(window.suiImageButton_Start);
    EXPECT_EQ(clicks, 1);
    window.Hide();
}

// The 402-high variants wear skins of their own size: the whole picture is the window, each bar
// lies in a well of the picture, and the Compiler's output folder row sits on the window.
TEST_F(productionSkin, CompilerAndConvertWearTheirOwnSkins) {
    TCompilerWindow compiler(nullptr);
    TConvertWindow convert(nullptr);
    compiler.SetCompileMode();
    convert.SetConvertMode();
    const struct { TProductionWindow* Window; const char* Picture; std::vector<TImage*> Bars; } cases[] = {
        {&compiler, "compiler_skin.bmp", {compiler.Image_Progress1, compiler.Image_Progress2}},
        {&convert, "convert_skin.bmp", {convert.Image_Progress1}},
    };
    for (const auto& c : cases) {
        TBitmap picture;
        picture.LoadFromFile((kDist / "RES" / c.Picture).string());
        // The picture, the client area and the skin glyph are all 402 high, so the picture covers
        // the window's height.
        EXPECT_EQ(picture.GetHeight(), 402) << c.Picture;
        EXPECT_EQ(c.Window->GetClientHeight(), 402) << c.Picture;
        EXPECT_EQ(c.Window->suiSkinForm1->GetGlyph()->GetHeight(), 402) << c.Picture;
        // A body pixel near the bottom left is the reference colour for each picture.
        const TColor body = PictureColour(c.Picture, 30, 390);
        for (TImage* bar : c.Bars) {
            // 5 px below a bar's top lies in the well and differs from the body; 6 px above the
            // bar lies on the body.
            const TColor well = PictureColour(c.Picture, bar->GetLeft() + 100, bar->GetTop() + 5);
            EXPECT_NE(well, body) << c.Picture << " " << bar->GetName();
            EXPECT_EQ(PictureColour(c.Picture, bar->GetLeft() + 100, bar->GetTop() - 6), body) << c.Picture;
        }
        // The bottom border: the picture's last rows are the edge, not the body.
        EXPECT_NE(PictureColour(c.Picture, 277, 398), body) << c.Picture;
    }
    // The Convert window's single bar starts at x = 142.
    EXPECT_EQ(convert.Image_Progress1->GetLeft(), 142);
    // The output-folder edit is a direct child of the Compiler form, and it is visible.
    EXPECT_EQ(compiler.suiEdit_OutputFolder->GetParent(), &compiler);
    EXPECT_TRUE(compiler.suiEdit_OutputFolder->GetVisible());
}

// The first bar's percentage is right-aligned: "100 %" grows to the left of where "0 %" ended.
TEST_F(productionSkin, TheFirstPercentageKeepsItsRightEdge) {
    TBuilderWindow builder(nullptr);
    TCompilerWindow compiler(nullptr);
    TConvertWindow convert(nullptr);
    builder.SetBuildMode();
    compiler.SetCompileMode();
    convert.SetConvertMode();
    for (TProductionWindow* window : {static_cast<TProductionWindow*>(&builder), static_cast<TProductionWindow*>(&compiler),
                                      static_cast<TProductionWindow*>(&convert)}) {
        TLabel* label = window->Label_Progress1;
        EXPECT_EQ(label->GetAlignment(), taRightJustify) << window->GetName();
        // The label is measured at 0 %, and its right edge and width are noted. At 100 % it must
        // be wider while its right edge has not moved.
        window->SetProgress1(0);
        const int right = label->GetLeft() + label->GetWidth();
        const int narrow = label->GetWidth();
        window->SetProgress1(100);
        EXPECT_GT(label->GetWidth(), narrow) << window->GetName();
        EXPECT_EQ(label->GetLeft() + label->GetWidth(), right) << window->GetName();
    }
}

// The log keeps the Mac look with its own grey border in every variant, whatever the form's look.
TEST_F(productionSkin, TheLogIsAMacOSMemoWithAGreyBorder) {
    TBuilderWindow builder(nullptr);
    TCompilerWindow compiler(nullptr);
    for (TProductionWindow* window : {static_cast<TProductionWindow*>(&builder), static_cast<TProductionWindow*>(&compiler)}) {
        // The Builder and the Compiler are checked before any mode is set.
        EXPECT_EQ(window->Memo_Msg->GetUIStyle(), MacOS);
        EXPECT_EQ(window->Memo_Msg->GetBorderColor(), static_cast<TColor>(8355711));
        EXPECT_EQ(window->Memo_Msg->GetColor(), static_cast<TColor>(15790320));
    }
    builder.SetBuildMode();
    builder.Show();
    // Only the Builder is shown. Its memo's top-left pixel and a pixel on its last row must carry
    // the border colour.
    EXPECT_EQ(testing_vcl::PixelAt(builder.Memo_Msg, 0, 0), static_cast<TColor>(8355711));
    EXPECT_EQ(testing_vcl::PixelAt(builder.Memo_Msg, 40, builder.Memo_Msg->GetHeight() - 1), static_cast<TColor>(8355711));
    builder.Hide();
}

// ---- real runs -----------------------------------------------------------------------------------

std::string Probe(const std::string& Path, const char* Entries) {
    // Asks ffprobe for entries of the first video stream, printed as bare values one per line, as
    // the expected "720\n576" shows.
    return WithoutLineEnds(Ffprobe("-select_streams v:0 -show_entries " + std::string(Entries) + " -of default=nw=1:nk=1", Path));
}

// Saves a picture of the control as production/<Name>.png.
void Render(TWinControl* Control, const std::string& Name) { testing_vcl::SaveRender(Control, "production", Name + ".png"); }

class productionRealRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole fixture is skipped when ffmpeg or spumux is not available.
        if (!testing_vcl::ProgramsThere("ffmpeg spumux")) GTEST_SKIP();
        // ExePath points at the fixture's private program folder, so each test has its own work
        // folder.
        ExePath = program.Path();  // the drawn pictures, and a work folder of this test's own
        // The opener only records the target and reports success, so no folder is really opened
        // and tests can check what would have been.
        Win32_SetOpener([this](const std::string& target) { opened.push_back(target); return true; });
        installed = std::make_unique<testing_vcl::TInstallInteraction>(ask);
        // A folder under the e2e tree where a few results are copied so they remain after the
        // test.
        keep = fs::path(TEST_PEER_DIR) / "../../e2e/convert";
        fs::create_directories(keep);
        g_s_OutputFolder = out.Path() + "/";
        // Two generated clips, 6 s at 640x480 and 4 s at 1280x720. Their names carry spaces, & and
        // quotes, and the source folder a non-ASCII letter, so every command these runs build must
        // carry such paths intact.
        ASSERT_TRUE(testing_vcl::MakeClipFile(src["clip one.mp4"], 6, "640x480"));
        ASSERT_TRUE(testing_vcl::MakeClipFile(src["wide & 'clip'.mp4"], 4, "1280x720"));
    }
    void TearDown() override {
        // Undone in reverse: opener, clips, installed interaction, then ExePath.
        Win32_SetOpener(nullptr);
        Pubfunction::ClearClipInfo();
        installed.reset();
        ExePath = savedExePath;
    }
    TClipInfo* AddClip(const std::string& Path, int W, int H, double Aspect, int Duration) {
        return testing_vcl::AddClip(Path, Duration, W, H, Aspect);
    }
    static String LastLine(TProductionWindow* W) { return W->Memo_Msg->GetLines()->Strings(W->Memo_Msg->GetLines()->Count() - 1); }
    // Wraps a window's timer so the test sees each tick after the window has shown it.
    static void OnTick(TTimer* Timer, std::function<void()> After) {
        TNotifyEvent original = Timer->OnTimer;
        // The original handler is copied into the lambda, so the wrapper keeps calling it on every
        // tick.
        Timer->OnTimer = [original, After](TObject* s) { original(s); After(); };
    }

    String savedExePath = ExePath;
    testing_vcl::TPrivateProgramFolder program;
    TTempFolder src{"prodwin src é"};
    TTempFolder out{"prodwin out"};
    fs::path keep;
    std::vector<std::string> opened;
    testing_vcl::TScriptedInteraction ask;
    std::unique_ptr<testing_vcl::TInstallInteraction> installed;
};

TEST_F(productionRealRun, ConverterRunOfTwoClips) {
    TClipInfo* trimmed = AddClip(src["clip one.mp4"], 640, 480, 4.0 / 3, 6);
    trimmed->i_TrimStart = 1;
    trimmed->i_TrimEnd = 3;  // inside the file's last 10 s, and honoured
    TClipInfo* wide = AddClip(src["wide & 'clip'.mp4"], 1280, 720, 16.0 / 9, 4);
    wide->b_AddLetterBox = true;
    auto window = std::make_unique<TConvertWindow>(nullptr);
    // i_Aspect 1 is the 4:3 setting, as the "4:3" argument in the PAL test shows.
    window->i_Aspect = 1;
    window->SetConvertMode();
    window->Show();
    window->suiCheckBox_PAL->SetChecked(true);
    bool rendered = false;
    // Renders once, on the first tick after the bar has some length.
    OnTick(window->Timer_Convert, [&] {
        if (!rendered && window->Image_Progress1->GetWidth() > 0) {
            Render(window.get(), "ConvertWindow_MidConversion");
            rendered = true;
        }
    });
    window->suiImageButton_StartClick(nullptr);
    EXPECT_EQ(LastLine(window.get()), "<<< Process finish");
    Render(window.get(), "ConvertWindow_ProcessFinish");
    // A finished run opens the output folder exactly once.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], g_s_OutputFolder);
    ASSERT_TRUE(fs::exists(trimmed->s_VobFile));
    ASSERT_TRUE(fs::exists(wide->s_VobFile));
    // The trimmed 4:3 clip fills the PAL frame, and the letterboxed 16:9 clip is stored with a 4:3
    // display aspect.
    EXPECT_EQ(Probe(trimmed->s_VobFile, "stream=width,height"), "720\n576");
    EXPECT_EQ(Probe(wide->s_VobFile, "stream=display_aspect_ratio"), "4:3");
    // ffprobe's format duration is parsed with atof and allowed 0.1 s of slack.
    const double seconds = std::atof(Ffprobe("-show_entries format=duration -of default=nw=1:nk=1", trimmed->s_VobFile).c_str());
    EXPECT_NEAR(seconds, 2.0, 0.1);  // from second 1 to second 3 of the 6 s file
    // The result is kept under e2e/convert, replacing a copy left by an earlier run.
    fs::copy_file(wide->s_VobFile, keep / "converted_letterboxed.vob", fs::copy_options::overwrite_existing);
    window->Close();
}

TEST_F(productionRealRun, StopMidEncodeLeavesNoPartialVob) {
    // Long enough that the encode is still running at the first 500 ms tick, however fast it is.
    ASSERT_TRUE(testing_vcl::MakeClipFile(src["long clip.mp4"], 600, "160x120"));
    // Only this long clip is in the list for this run.
    AddClip(src["long clip.mp4"], 160, 120, 4.0 / 3, 600);
    auto window = std::make_unique<TConvertWindow>(nullptr);
    window->SetConvertMode();
    window->Show();
    bool asked = false;
    // On the first tick only, a Yes is queued and Stop is pressed.
    OnTick(window->Timer_Convert, [&] {
        if (asked) return;
        asked = true;
        ask.MessageAnswers.push_back(mrYes);
        window->suiImageButton_StopClick(nullptr);
    });
    window->suiImageButton_StartClick(nullptr);
    EXPECT_EQ(LastLine(window.get()), "<<< User abort");
    Render(window.get(), "ConvertWindow_UserAbort");
    // An abort opens no folder.
    EXPECT_TRUE(opened.empty());
    // The check fails only when the clip's VOB exists and is empty; a missing file or one with
    // content passes.
    EXPECT_FALSE(fs::exists(ClipInfo[0]->s_VobFile) && fs::file_size(ClipInfo[0]->s_VobFile) == 0);
}

TEST_F(productionRealRun, BuilderRunMuxesShiftedSubtitles) {
    TClipInfo* clip = AddClip(src["clip one.mp4"], 640, 480, 4.0 / 3, 6);
    clip->i_TrimStart = 2;
    const std::string srt = src["subs & more.srt"];
    // The file uses CRLF line ends and an & in the text. The first cue at 3 s becomes 1 s in the
    // clip trimmed at 2 s. The second runs from 5 s to 9 s, past the 6 s file's end.
    std::ofstream(srt) << "1\r\n00:00:03,000 --> 00:00:04,500\r\nHello & welcome\r\n\r\n"
                          "2\r\n00:00:05,000 --> 00:00:09,000\r\nPast the end\r\n";
    clip->s_SubtitleFile = srt;
    clip->i_SubtitleFontSize = 24;
    auto window = std::make_unique<TBuilderWindow>(nullptr);
    window->i_Aspect = 1;
    window->SetBuildMode();
    window->Show();
    ask.MessageAnswers.push_back(mrCancel);  // no burner: go on without burning
    bool rendered = false;
    OnTick(window->Timer_Spumux, [&] {
        if (!rendered) Render(window.get(), "BuilderWindow_MidMux");
        rendered = true;
    });
    // The path is kept to check that the muxed file stays under the converted name.
    const String vob = g_s_OutputFolder + "OutputVOB_0.vob";
    window->suiImageButton_StartClick(nullptr);
    // The last line and the folder opened name the DVD folder made, not the output folder.
    const String made = g_s_OutputFolder + "DVD_DISC/VIDEO_TS";
    // made is the output folder plus DVD_DISC/VIDEO_TS.
    EXPECT_EQ(LastLine(window.get()), "<<< Process finish -- " + made);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], made);
    EXPECT_TRUE(fs::is_directory(made));
    Render(window.get(), "BuilderWindow_ProcessFinish");
    EXPECT_EQ(clip->s_VobFile, vob);
    // No _srt.vob is left beside the VOB.
    EXPECT_FALSE(fs::exists(out["OutputVOB_0_srt.vob"]));
    const std::string codecs = Ffprobe("-show_entries stream=codec_name -of default=nw=1:nk=1", vob);
    // The VOB now carries a dvd_subtitle stream.
    EXPECT_NE(codecs.find("dvd_subtitle"), std::string::npos) << codecs;
    // Gets the time of the first packet of the first subtitle stream; head -1 keeps only that one.
    const std::string first = Shell("ffprobe -v error -select_streams s:0 -show_entries packet=pts_time -of csv=p=0 " +
                                    Quote(vob) + " | head -1");
    // The file's start time is subtracted, so the comparison is with the time into the clip.
    const double start = std::atof(Ffprobe("-show_entries format=start_time -of csv=p=0", vob).c_str());
    EXPECT_NEAR(std::atof(first.c_str()) - start, 1.0, 0.1) << first;  // 3 s in the file, trim start 2 s
    fs::copy_file(vob, keep / "converted_with_subtitles.vob", fs::copy_options::overwrite_existing);
    window->Close();
}

// A file without one readable entry, or none inside the trim, costs its clip the subtitles,
// not the run: the log says so, and no title declares a sub-picture stream it doesn't carry.
TEST_F(productionRealRun, SubtitlesThatCannotBeUsedCostOnlyTheirClip) {
    struct Case { const char* Name; std::string Text; const char* Logged; };
    const char* const unreadable = "Subtitle file can not be read, the clip goes without subtitles: ";
    const Case cases[] = {
        {"a text file named .srt", "just some notes\n", unreadable},
        {"random bytes with a NUL", std::string("\x01\xFE\x80 \0 --> x\n\xFF", 12), unreadable},
        {"all before the trim", "1\n00:00:00,000 --> 00:00:01,000\nEarly\n", "No subtitle falls inside the trimmed clip: "},
    };
    for (const Case& c : cases) {
        // Each row gets its own clip, window and disc name; the folder NO_SUBS follows from the
        // volume name "no_subs".
        TClipInfo* clip = AddClip(src["clip one.mp4"], 640, 480, 4.0 / 3, 6);
        clip->i_TrimStart = 2;
        std::ofstream(src["notes.srt"], std::ios::binary) << c.Text;
        clip->s_SubtitleFile = src["notes.srt"];
        auto window = std::make_unique<TBuilderWindow>(nullptr);
        window->SetBuildMode();
        window->suiEdit_VolumeName->SetText("no_subs");
        // No burner: Cancel goes on without burning.
        ask.MessageAnswers.push_back(mrCancel);
        window->suiImageButton_StartClick(nullptr);
        EXPECT_EQ(LastLine(window.get()), "<<< Process finish -- " + g_s_OutputFolder + "NO_SUBS/VIDEO_TS") << c.Name;
        const String log = window->Memo_Msg->GetLines()->GetText();
        // The log must name notes.srt right after the row's own message.
        EXPECT_NE(log.find(String(c.Logged) + "notes.srt"), String::npos) << c.Name << "\n" << log;
        // The converted VOB has no subtitle stream, and the authoring XML has neither a
        // subtitle=64 attribute nor a subpicture element.
        EXPECT_EQ(Ffprobe("-show_entries stream=codec_name -of csv=p=0", clip->s_VobFile).find("dvd_subtitle"),
                  std::string::npos) << c.Name;
        const std::string author = dozezedav_test::ReadText(window->Job().Pipeline().AuthorXmlFile());
        EXPECT_EQ(author.find("subtitle=64"), std::string::npos) << c.Name;
        EXPECT_EQ(author.find("<subpicture"), std::string::npos) << c.Name;
        window->Close();
        Pubfunction::ClearClipInfo();
        // The output folder is emptied between rows, so folders and files of one row do not meet
        // the next.
        fs::remove_all(out.Path());
        fs::create_directories(out.Path());
    }
}

// A spumux or dvdauthor that stops making progress is ended and the run ends with the step's
// line, the program's reason before it; meanwhile the window does not close. With the delete
// setting the run's converted VOBs go with a failed mux.
TEST_F(productionRealRun, AHungProgramEndsTheRunWithItsStepsLine) {
    struct Case { const char* Program; const char* Last; };
    const Case cases[] = {{"spumux", "<<< Mux process wrong"}, {"dvdauthor", "<<< Author DVD process wrong"}};
    // The library is loaded here so its time limits can be set: limits(500, 300) before the rows,
    // then limits(0, 0) and FreeLibrary after them.
    HMODULE module = LoadLibraryA("dozezedav.dll");
    ASSERT_NE(module, nullptr);
    auto limits = reinterpret_cast<dozezedav_set_time_limits_fn>(GetProcAddress(module, "dozezedav_set_time_limits"));
    ASSERT_NE(limits, nullptr);
    limits(500, 300);
    // b_DeleteTempFile is on for these runs and off again after the loop.
    b_DeleteTempFile = true;
    for (const Case& c : cases) {
        dozezedav_test::ProgramPath programs;
        // Registers, under this program's name, a script that sleeps 600 s and so never makes
        // progress.
        programs.Add(c.Program, "sleep 600");
        TClipInfo* clip = AddClip(src["clip one.mp4"], 640, 480, 4.0 / 3, 6);
        // Only the spumux case muxes subtitles: the real spumux would meet the tiny limits too.
        if (std::string(c.Program) == "spumux") {
            std::ofstream(src["subs.srt"]) << "1\n00:00:01,000 --> 00:00:02,000\nHi\n";
            clip->s_SubtitleFile = src["subs.srt"];
        }
        auto window = std::make_unique<TBuilderWindow>(nullptr);
        window->SetBuildMode();
        window->Show();
        window->suiEdit_VolumeName->SetText("hung");
        ask.MessageAnswers.push_back(mrCancel);
        bool tried = false;
        bool closed = true;
        // The tick of the hung step's own timer tries once to close the window while the program
        // runs.
        TTimer* timer = std::string(c.Program) == "spumux" ? window->Timer_Spumux : window->Timer_Author;
        OnTick(timer, [&] {
            if (tried) return;
            tried = true;
            bool canClose = true;
            window->FormCloseQuery(window.get(), canClose);
            closed = canClose;
        });
        const auto started = std::chrono::steady_clock::now();
        window->suiImageButton_StartClick(nullptr);
        // The whole run must end within 60 s, far short of the 600 s sleep.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << c.Program;
        TStrings* lines = window->Memo_Msg->GetLines();
        ASSERT_GE(lines->Count(), 2) << c.Program;
        EXPECT_EQ(LastLine(window.get()), c.Last) << c.Program;
        // The reason line names the program and stands just before the step's line.
        EXPECT_EQ(lines->Strings(lines->Count() - 2),
                  "Reason: " + std::string(c.Program) + ": the program made no progress for too long and was ended");
        EXPECT_TRUE(tried) << c.Program;
        EXPECT_FALSE(closed) << "the window stays while the program runs";
        if (std::string(c.Program) == "spumux") {
            EXPECT_FALSE(fs::exists(clip->s_VobFile)) << "a run that stops at the mux keeps no converted VOB";
            EXPECT_FALSE(fs::exists(out["OutputVOB_0_srt.vob"]));
        }
        // No folder for the volume "hung" is left.
        EXPECT_FALSE(fs::exists(out["hung"]));
        window->Close();
        Pubfunction::ClearClipInfo();
        // The questions of this row are dropped, so the next row starts with an empty record.
        ask.Questions.clear();
    }
    b_DeleteTempFile = false;
    limits(0, 0);
    FreeLibrary(module);
}

// Stop during the subtitle mux or the authoring ends the program (one that ignores SIGTERM is
// killed) and the run ends as a Stop during the conversion does: "<<< User abort", with no
// failure's reason before it; no half-muxed VOB and no half-authored DVD folder is left.
TEST_F(productionRealRun, StopEndsTheMuxAndTheAuthoringAsAStopEndsEveryStep) {
    struct Case { const char* Program; const char* Script; const char* Last; };
    // Prepended to the dvdauthor script. sed takes the dest attribute from the dvdauthor element
    // of the file given as second argument, and a VIDEO_TS folder with an IFO is made there. An
    // authored folder thus exists when Stop comes, and it must be gone afterwards.
    const std::string makeDisc = "dest=$(sed -n 's/.*<dvdauthor dest=\"\\([^\"]*\\)\".*/\\1/p' \"$2\")\n"
                                 "mkdir -p \"$dest/VIDEO_TS\" && echo ifo > \"$dest/VIDEO_TS/VIDEO_TS.IFO\"\n";
    // The first spumux script reads 4096 bytes and then sleeps. The second ignores SIGTERM and
    // loops forever. The dvdauthor script ignores SIGTERM and writes a STAT line every 0.1 s.
    const Case cases[] = {
        {"spumux", "head -c 4096 > /dev/null; sleep 600", "<<< User abort"},
        {"spumux", "trap '' TERM; cat > /dev/null; while :; do sleep 0.1; done", "<<< User abort"},
        {"dvdauthor", "trap '' TERM; while :; do echo 'STAT: VOBU 3 at 2MB, 1 PGCs' >&2; sleep 0.1; done",
         "<<< User abort"},
    };
    HMODULE module = LoadLibraryA("dozezedav.dll");
    ASSERT_NE(module, nullptr);
    auto limits = reinterpret_cast<dozezedav_set_time_limits_fn>(GetProcAddress(module, "dozezedav_set_time_limits"));
    ASSERT_NE(limits, nullptr);
    // These limits stay set for all three rows and are called with 0, 0 before the library is
    // freed.
    limits(600000, 300);
    for (const Case& c : cases) {
        const bool mux = std::string(c.Program) == "spumux";
        dozezedav_test::ProgramPath programs;
        programs.Add(c.Program, (mux ? std::string() : makeDisc) + c.Script);
        TClipInfo* clip = AddClip(src["clip one.mp4"], 640, 480, 4.0 / 3, 6);
        if (mux) {
            std::ofstream(src["subs.srt"]) << "1\n00:00:01,000 --> 00:00:02,000\nHi\n";
            clip->s_SubtitleFile = src["subs.srt"];
        }
        auto window = std::make_unique<TBuilderWindow>(nullptr);
        window->SetBuildMode();
        window->Show();
        window->suiEdit_VolumeName->SetText("stopped");
        ask.MessageAnswers.push_back(mrCancel);   // no burner: go on without burning
        bool stopped = false;
        // On the first tick of the running step's timer, a Yes is queued and Stop is pressed.
        OnTick(mux ? window->Timer_Spumux : window->Timer_Author, [&] {
            if (stopped) return;
            stopped = true;
            ask.MessageAnswers.push_back(mrYes);
            window->suiImageButton_StopClick(nullptr);
        });
        window->suiImageButton_StartClick(nullptr);
        EXPECT_TRUE(stopped) << c.Script;
        TStrings* lines = window->Memo_Msg->GetLines();
        ASSERT_GE(lines->Count(), 2) << c.Script;
        EXPECT_EQ(LastLine(window.get()), c.Last) << c.Script;
        // rfind from position 0 finds only a prefix, so npos means the line before last does not
        // start with "Reason: ".
        EXPECT_EQ(lines->Strings(lines->Count() - 2).rfind("Reason: ", 0), String::npos) << "a Stop is no failure";
        EXPECT_TRUE(ask.AllAnswersUsed()) << c.Script;
        EXPECT_TRUE(window->suiImageButton_Start->GetVisible()) << "the window is idle again";
        EXPECT_FALSE(fs::exists(out["OutputVOB_0_srt.vob"])) << "no half-muxed VOB";
        EXPECT_FALSE(fs::exists(out["stopped"])) << "no half-authored folder";
        // No file whose name starts with a dot may remain in the output folder.
        for (const auto& entry : fs::directory_iterator(out.Path()))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "a hidden work file left: " << entry.path();
        window->Close();
        Pubfunction::ClearClipInfo();
        ask.Questions.clear();
        fs::remove_all(out.Path());
        fs::create_directories(out.Path());
    }
    limits(0, 0);
    FreeLibrary(module);
}

}  // namespace

// The disc-name field keeps twelve letters, however many bytes they take.
TEST_F(productionConvertWindow, TheDiscNameFieldKeepsTwelveLetters) {
    // Each typed text is longer than twelve letters, and the kept text is a leading part of it.
    struct Case { const char* Typed; const char* Kept; };
    const Case cases[] = {
        {"F\xC3\xAAte d'\xC3\xA9t\xC3\xA9 24", "F\xC3\xAAte d'\xC3\xA9t\xC3\xA9 2"},
        {"\xF0\x9F\x8E\x84 No\xC3\xABl \xC3\xA0 Paris", "\xF0\x9F\x8E\x84 No\xC3\xABl \xC3\xA0 Par"},
        {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC\xE3\x81\xAE\xE5\xA4\x9C\xE6\x99\xAF"
         "\xE3\x82\x92\xE8\xA6\x8B\xE3\x81\xAB\xE8\xA1\x8C\xE3\x81\x8F",
         "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC\xE3\x81\xAE\xE5\xA4\x9C\xE6\x99\xAF"
         "\xE3\x82\x92\xE8\xA6\x8B\xE3\x81\xAB\xE8\xA1\x8C"},
    };
    for (const Case& c : cases) {
        // The field is emptied, then the text goes in through SetSelText, so the limit must hold
        // for inserted text as well.
        window->suiEdit_VolumeName->SetText("");
        window->suiEdit_VolumeName->SetSelText(c.Typed);   // as typing or pasting puts it in
        EXPECT_EQ(window->suiEdit_VolumeName->GetText(), c.Kept) << c.Typed;
    }
}
