/*
 * Tests of the shared helpers: number and time texts, clamping, fitting and scaling pictures,
 * sorting, file names and sizes, Windows version codes and free space. Also covered are the choice
 * and modes of temporary and work folders, the instance lock folder, case-blind lookups, emptying
 * folders and freeing shared objects. Volumes come from TScriptedVolumes, installed only for the
 * life of a VolumeServiceScope. Tests that change process state, such as ExePath,
 * g_s_OutputFolder, the umask or XDG_RUNTIME_DIR, set it back before they end, except where a
 * later line unsets it.
 */
#include "core/Pubfunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/vcl/SysUtils.h"
#include "tests/support/TempFolder.h"

#include <sys/stat.h>

using namespace Pubfunction;
namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the XXXXXX with a unique name and creates the folder. The destructor removes
// the whole tree, and str() adds the trailing slash that the folder helpers are given.
struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/pubfunc-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
    String str() const { return path.string() + "/"; }
};

class TScriptedVolumes : public Win32VolumeService {
public:
    std::vector<Win32Volume> list;
    // Returns whatever list the test last assigned, so each test sets exactly which volumes exist.
    std::vector<Win32Volume> Volumes() override { return list; }
};

// Builds a volume whose free space is freeMB exact mebibytes and whose total is twice that. For
// example, 10240 MB gives 10737418240 free bytes, and each cluster is 8 x 512 = 4096 bytes.
Win32Volume Volume(char letter, const String& mount, ULONGLONG freeMB, UINT type = DRIVE_FIXED) {
    Win32Volume v;
    v.letter = letter;
    v.mountPoint = mount;
    v.driveType = type;
    v.bytesPerSector = 512;
    v.sectorsPerCluster = 8;
    v.freeBytes = freeMB * 1048576;
    v.totalBytes = v.freeBytes * 2;
    return v;
}

struct VolumeServiceScope {
    TScriptedVolumes service;
    // The scripted service is installed for the scope, and nullptr is passed back on destruction,
    // so later tests do not see this volume list.
    VolumeServiceScope() { Win32_SetVolumeService(&service); }
    ~VolumeServiceScope() { Win32_SetVolumeService(nullptr); }
};

}  // namespace

TEST(PubfunctionTest, TimeTexts) {
    struct Case { int n; const char* two; };
    // Numbers are padded to two digits, three digits are left as they are, and a negative shows
    // its magnitude (-5 gives "05").
    for (auto c : {Case{7, "07"}, Case{0, "00"}, Case{123, "123"}, Case{-5, "05"}, Case{10, "10"}})
        EXPECT_EQ(IntToStr2(c.n), c.two) << c.n;
    struct HMS { int s; const char* text; };
    // Hours do not wrap (360000 seconds gives 100:00:00), 3661 splits into 1 hour, 1 minute and 1
    // second, and -5 is shown as 5 seconds.
    for (auto c : {HMS{0, "00:00:00"}, HMS{3661, "01:01:01"}, HMS{-5, "00:00:05"}, HMS{360000, "100:00:00"}})
        EXPECT_EQ(SecondsToHMS(c.s), c.text) << c.s;
}

TEST(PubfunctionTest, ClampsLetTheLowBoundWin) {
    struct {
        int value, low, high, expected;
    } const ints[] = {{5, 0, 10, 5}, {-3, 0, 10, 0}, {12, 0, 10, 10}, {5, 10, 0, 10}, {-5, 10, 0, 10}, {7, 7, 7, 7}};
    for (const auto& c : ints) EXPECT_EQ(ClampRange(c.value, c.low, c.high), c.expected) << c.value << " " << c.low << " " << c.high;
    struct {
        double value, low, high, expected;
    } const floats[] = {{0.5, 0, 1, 0.5}, {-0.1, 0, 1, 0}, {1.5, 0, 1, 1}, {0.5, 1, 0, 1}, {std::nan(""), 0, 1, 0},
                        {std::numeric_limits<double>::infinity(), 0, 1, 1}};
    for (const auto& c : floats) EXPECT_EQ(ClampFloat(c.value, c.low, c.high), c.expected) << c.value;
}

TEST(PubfunctionTest, FitRectGeometry) {
    struct Case { int sw, sh, w, h; bool keep; TRect r; };
    // 720 x 480 into 296 x 220 gives a height of 296 x 480 / 720 = 197.3, evened to 196. That is
    // centred with (220 - 196) / 2 = 12 rows above. For 640 x 800 into 720 x 576 the width is
    // 460.8, evened to 460, so the left edge is 130. Without keep, the whole target is used; a
    // zero source side gives an empty rectangle.
    for (auto c : {Case{720, 480, 296, 220, true, Rect(0, 12, 296, 208)},
                   Case{100, 100, 50, 50, true, Rect(0, 0, 50, 50)},
                   Case{100, 100, 51, 51, true, Rect(0, 0, 51, 50)},  // the computed side is evened
                   Case{640, 800, 720, 576, true, Rect(130, 0, 590, 576)},
                   Case{720, 480, 100, 80, false, Rect(0, 0, 100, 80)},
                   Case{0, 480, 100, 80, true, TRect{}}}) {
        EXPECT_EQ(FitRect(c.sw, c.sh, c.w, c.h, c.keep), c.r) << c.sw << "x" << c.sh << " into " << c.w << "x" << c.h;
    }
}

TEST(PubfunctionTest, StretchBitmapFillsBandsBlackAndCentresThePicture) {
    TBitmap src(720, 480, pf24bit);
    src.GetCanvas()->GetBrush()->SetColor(clWhite);
    src.GetCanvas()->FillRect(Rect(0, 0, 720, 480));
    TBitmap* dst = nullptr;
    StretchBitmap(dst, &src, 296, 220, true);
    ASSERT_NE(dst, nullptr);
    EXPECT_EQ(dst->GetWidth(), 296);
    // Rows 0 to 11 and 208 onward are black bands, and rows 12 to 207 hold the white picture,
    // matching the FitRect case above.
    EXPECT_EQ(dst->GetPixelColor(0, 11), 0u);
    EXPECT_EQ(dst->GetPixelColor(0, 12), 0xFFFFFFu);
    EXPECT_EQ(dst->GetPixelColor(295, 207), 0xFFFFFFu);
    EXPECT_EQ(dst->GetPixelColor(0, 208), 0u);
    TBitmap empty;
    StretchBitmap(dst, &empty, 20, 10, true);  // no ratio: black, no fault
    EXPECT_EQ(dst->GetPixelColor(5, 5), 0u);
    // With a null source StretchBitmap leaves dst as it was rather than freeing or replacing it.
    TBitmap* untouched = dst;
    StretchBitmap(dst, nullptr, 1, 1, true);
    EXPECT_EQ(dst, untouched);
    delete dst;
}

TEST(PubfunctionTest, ResizeBitmapResamplesAndKeepsFormats) {
    TBitmap src(64, 32, pf24bit);
    src.GetCanvas()->GetBrush()->SetColor(clRed);
    src.GetCanvas()->FillRect(Rect(0, 0, 32, 32));
    src.GetCanvas()->GetBrush()->SetColor(clBlue);
    src.GetCanvas()->FillRect(Rect(32, 0, 64, 32));
    TBitmap* dst = nullptr;
    ResizeBitmap(dst, &src, 128, 64, false);
    ASSERT_NE(dst, nullptr);
    EXPECT_EQ(dst->GetWidth(), 128);
    EXPECT_EQ(dst->GetHeight(), 64);
    EXPECT_EQ(src.GetPixelFormat(), pf24bit);
    // The sampled points lie well away from the red and blue seam, so they keep pure colours. The
    // masks drop any byte above the colour.
    EXPECT_EQ(dst->GetPixelColor(10, 10) & 0xFFFFFF, static_cast<COLORREF>(clRed));
    EXPECT_EQ(dst->GetPixelColor(120, 50) & 0xFFFFFF, static_cast<COLORREF>(clBlue));
    delete dst;
}

TEST(PubfunctionTest, QuickSortMatchesStdSort) {
    int given[] = {300, 0, 600, 300};
    // The bounds are inclusive (0 to 3 for four items), and equal values stay sorted. A low bound
    // above the high one leaves the array untouched.
    QuickSort(given, 0, 3);
    EXPECT_EQ(std::vector<int>(given, given + 4), (std::vector<int>{0, 300, 300, 600}));
    int untouched[] = {3, 1};
    QuickSort(untouched, 1, 0);
    EXPECT_EQ(untouched[0], 3);
    // The fixed seed makes the 50 rounds repeat. Lengths run from 0 to 39 and values from 0 to 99,
    // so duplicates are common. Empty vectors are skipped because their upper bound would be -1.
    std::mt19937 rng(42);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> v(rng() % 40);
        for (int& x : v) x = static_cast<int>(rng() % 100);
        std::vector<int> want = v;
        std::sort(want.begin(), want.end());
        if (!v.empty()) QuickSort(v.data(), 0, static_cast<int>(v.size()) - 1);
        EXPECT_EQ(v, want);
    }
}

TEST(PubfunctionTest, FileNamesAndSizes) {
    struct Case { const char* in; const char* out; };
    // Only the last extension of the last path part is removed; dots in folder names, whether
    // separated by slash or backslash, are left.
    for (auto c : {Case{"/a/b.c/file", "/a/b.c/file"}, Case{"/a/b/clip.avi", "/a/b/clip"},
                   Case{"clip.tar.gz", "clip.tar"}, Case{"noext", "noext"}, Case{"C:\\x.y\\z", "C:\\x.y\\z"}})
        EXPECT_EQ(RemoveFileExt(c.in), c.out) << c.in;
    TempDir dir;
    // A missing file gives a size of -1 but 0 in KB and MB.
    EXPECT_EQ(GetFileSize(dir.str() + "missing"), -1);
    EXPECT_EQ(GetFileSizeKB(dir.str() + "missing"), 0);
    EXPECT_EQ(GetFileSizeMB(dir.str() + "missing"), 0);
    // A sparse file past 4 GB keeps its size.
    fs::path big = dir.path / "big.vob";
    { std::ofstream(big.string()).put('x'); }
    // 5 GiB exceeds 32 bits, so the expected 5120 MB shows the size is not truncated.
    fs::resize_file(big, 5LL * 1024 * 1024 * 1024);
    EXPECT_EQ(GetFileSizeMB(big.string()), 5 * 1024);
}

TEST(PubfunctionTest, WindowsVersionCodesOfEveryAnswer) {
    struct Case { DWORD platform, major, minor; int code; };
    // On the 9x platform, minor 0 gives 1, 10 gives 4, and 51 or 90 give 6; other minors give 0.
    // On NT, major 4 gives 2, 5.0 and 6.0 give 5, and 5.1 and 10.2 give 7. An unknown platform
    // gives 0.
    const Case cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1},  {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 4},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 6}, {VER_PLATFORM_WIN32_WINDOWS, 4, 51, 6},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 50, 0}, {VER_PLATFORM_WIN32_WINDOWS, 4, 3, 0},
        {VER_PLATFORM_WIN32_NT, 4, 0, 2},       {VER_PLATFORM_WIN32_NT, 4, 1, 2},
        {VER_PLATFORM_WIN32_NT, 5, 0, 5},       {VER_PLATFORM_WIN32_NT, 6, 0, 5},
        {VER_PLATFORM_WIN32_NT, 5, 1, 7},       {VER_PLATFORM_WIN32_NT, 10, 2, 7},
        {7, 5, 1, 0},
    };
    for (const Case& c : cases) {
        OSVERSIONINFOA info{};
        info.dwPlatformId = c.platform;
        info.dwMajorVersion = c.major;
        info.dwMinorVersion = c.minor;
        EXPECT_EQ(WindowsVersionCode(&info), c.code) << c.platform << " " << c.major << "." << c.minor;
    }
    EXPECT_EQ(WindowsVersionCode(nullptr), 2);  // a failed query
    // Our system answers as NT 5.1.
    EXPECT_EQ(GetWindowsVersion(), 7);
}

TEST(PubfunctionTest, CountedFreeSpaceStepsAndDoesNotOverflow) {
    // 8 x 512 = 4096 bytes per cluster, and 262144 clusters make 1024 MB, so ten times that is
    // 10240. 131071 clusters come to just under 512 MB and count as 0, so space is counted in
    // whole 512 MB steps.
    EXPECT_EQ(CountedFreeMB(8, 512, 262144 * 10), 10240u);   // exactly 10240 MB
    EXPECT_EQ(CountedFreeMB(8, 512, 131071), 0u);            // below one step of 512 MB
    // This product is larger than 32 bits can hold, so it checks the arithmetic is done in 64
    // bits.
    EXPECT_EQ(CountedFreeMB(8, 4096, 1ULL << 32), 128ULL * 1024 * 1024);  // 16 TiB
}

TEST(TempFolderTest, FindTempFolderPrefersTheFirstFixedDriveWithRoom) {
    TempDir d, e, f;
    VolumeServiceScope scope;
    // D is not taken because its 10240 MB is not more than 10240, and E is removable, so F is
    // chosen and the sub-folder is made there.
    scope.service.list = {Volume('D', d.str(), 10240), Volume('E', e.str(), 20000, DRIVE_REMOVABLE),
                          Volume('F', f.str(), 30000)};
    // D has exactly 10240 MB: not enough (strictly more is needed); E is not fixed.
    EXPECT_EQ(FindTempFolder(TempSubFolder), f.str() + TempSubFolder);
    EXPECT_TRUE(DirectoryExists(f.str() + TempSubFolder));

    // When no fixed drive has more than 10240 MB, the one with the most room is taken; here G,
    // whose mount is e's folder.
    scope.service.list = {Volume('D', d.str(), 5000), Volume('G', e.str(), 8000)};
    EXPECT_EQ(FindTempFolder(TempSubFolder), e.str() + TempSubFolder);  // the roomiest one
}

TEST(TempFolderTest, WithoutFixedDrivesTheHomeFolderServes) {
    testing_vcl::TScratchHome scratch;
    VolumeServiceScope scope;
    // With no volumes at all the work folder goes under the home folder, is made there, and
    // nothing appears in the current directory.
    EXPECT_EQ(FindTempFolder(TempSubFolder), scratch.Home() + "/" + TempSubFolder);
    EXPECT_TRUE(DirectoryExists(scratch.Home() + "/" + TempSubFolder));
    EXPECT_TRUE(scratch.CwdEntries().empty());
}

// A wanted folder on a fixed drive is taken (a bare drive gets the work sub-folder); anything
// else, a word without a drive part above all, falls back to the output folder when that one
// is on a fixed drive, else to the folder FindTempFolder chooses. No case makes a folder in the
// current directory.
TEST(TempFolderTest, GetTempFolderValidatesTheWantedFolder) {
    testing_vcl::TScratchHome scratch;
    TempDir d;
    VolumeServiceScope scope;
    scope.service.list = {Volume('D', d.str(), 50000)};
    const String chosen = d.str() + "chosen/";
    const String found = d.str() + TempSubFolder;  // what FindTempFolder gives here
    struct Case { String wanted, output, expected; };
    const Case cases[] = {
        {"D:", "", found},
        {d.str() + "out", "", d.str() + "out/"},
        {d.str() + "no/such/deep", chosen, found},  // cannot be made: FindTempFolder, not the output folder
        {"nodef", chosen, chosen},
        {"nodef", "", found},
        {"nodef", "relative/", found},             // a relative output folder is no fallback either
        {"DVDTemp/", chosen, chosen},
        {"sub/dir", "", found},
        {"", chosen, found},
    };
    // The chosen folder is made beforehand so it exists when it serves as the output fallback.
    ASSERT_TRUE(CreateDir(chosen));
    for (const Case& c : cases) {
        // Each case sets its own output folder; it is cleared after the loop so later tests see
        // none.
        g_s_OutputFolder = c.output;
        EXPECT_EQ(GetTempFolder(c.wanted), c.expected) << "'" << c.wanted << "' with output '" << c.output << "'";
        EXPECT_TRUE(scratch.CwdEntries().empty()) << "'" << c.wanted << "' made a folder in the current directory";
    }
    g_s_OutputFolder.clear();
}

// The folders the program makes for its work are this user's alone, each level it makes; the
// output folders it makes (what the user asked for) follow the user's umask, as any folder the
// user makes does, so another account or a media server can read a finished disc.
TEST(TempFolderTest, WorkFoldersTheProgramMakesArePrivateOutputFoldersFollowTheUmask) {
    TempDir d;
    VolumeServiceScope scope;
    scope.service.list = {Volume('D', d.str(), 50000)};
    // The umask is set to 022 and the old one kept for the end. 0777 without 022 is 0755, the mode
    // expected for folders FindTempFolder and GetTempFolder make.
    const mode_t savedMask = ::umask(022);
    const auto mode = [](const String& folder) {
        struct stat st {};
        // A failed lstat gives 01, a mode no check expects, so a missing folder fails the
        // comparison instead of passing.
        return ::lstat(ExcludeTrailingPathDelimiter(folder).c_str(), &st) == 0 ? (st.st_mode & 07777) : 01;
    };
    const String found = FindTempFolder(TempSubFolder);
    ASSERT_EQ(found, d.str() + TempSubFolder);
    EXPECT_EQ(mode(found), 0755u) << found;
    const String wanted = GetTempFolder(d.str() + "chosen");
    ASSERT_EQ(wanted, d.str() + "chosen/");
    EXPECT_EQ(mode(wanted), 0755u) << wanted;
    ASSERT_TRUE(CreateUserFolder(d.str() + "strict"));
    ::umask(077);
    // Under umask 077 CreateUserFolder yields 0700, as 0777 without 077 leaves only the owner
    // bits.
    ASSERT_TRUE(CreateUserFolder(d.str() + "strict/inner"));
    EXPECT_EQ(mode(d.str() + "strict/inner"), 0700u) << "a strict umask is kept";
    ::umask(022);
    // Under umask 022 every level ForcePrivateFolders makes is still 0700. Calling it again on the
    // same path returns true, while CreatePrivateFolder returns false for a folder already there.
    ASSERT_TRUE(ForcePrivateFolders(d.str() + "a/b/c/"));
    for (const char* level : {"a", "a/b", "a/b/c"}) EXPECT_EQ(mode(d.str() + level), 0700u) << level;
    EXPECT_TRUE(ForcePrivateFolders(d.str() + "a/b/c")) << "already there";
    EXPECT_FALSE(CreatePrivateFolder(d.str() + "a")) << "already there";
    // A folder already there keeps its own mode: only what the program makes is made private.
    ASSERT_EQ(::chmod((d.str() + "a").c_str(), 0755), 0);
    EXPECT_EQ(GetTempFolder(d.str() + "a"), d.str() + "a/");
    EXPECT_EQ(mode(d.str() + "a"), 0755u);
    ::umask(savedMask);
}

TEST(TempFolderTest, TheWorkFoldersAreKnownAndRefusedAsOutput) {
    testing_vcl::TScratchHome scratch;
    const String saved = ExePath;
    TempDir program;
    ExePath = program.str();
    // The two work places are the program folder's Temp and a Temp folder in the user's cache.
    const std::vector<String> places = WorkFolderPlaces(ExePath);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], program.str() + "Temp/");
    EXPECT_EQ(places[1], scratch.Home() + "/.cache/QuelloxDOZEzedav/Temp/");
    struct Case { String folder; bool inWork; };
    // A work folder counts with or without its trailing slash, below it, and after a ".." that
    // leads back into it. The program folder itself, a name merely beginning with Temp, the cache
    // parent, another folder and the empty string do not.
    const Case cases[] = {
        {program.str() + "Temp/", true},
        {program.str() + "Temp", true},
        {program.str() + "Temp/results/", true},           // emptied with it
        {program.str() + "Temp/../Temp/", true},
        {scratch.Home() + "/.cache/QuelloxDOZEzedav/Temp/", true},
        {program.str(), false},
        {program.str() + "Temporary/", false},
        {scratch.Home() + "/.cache/", false},
        {scratch.Home() + "/Videos/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInWorkFolder(c.folder), c.inWork) << c.folder;
    ExePath = saved;
}

TEST(TempFolderTest, TheInstanceLockLivesWhereOnlyThisUserWrites) {
    testing_vcl::TScratchHome scratch;
    // No runtime folder: the program's folder in the user's cache, made private.
    const String folder = InstanceLockFolder();
    EXPECT_EQ(folder, scratch.Home() + "/.cache/" + ProductName);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A runtime folder others may write into is passed over; a private one serves.
    TempDir runtime;
    ::chmod(runtime.path.c_str(), 0777);
    ::setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
    // A runtime folder with mode 0777 is passed over for the cache folder; once it is 0700 it is
    // used.
    EXPECT_EQ(InstanceLockFolder(), folder);
    ::chmod(runtime.path.c_str(), 0700);
    EXPECT_EQ(InstanceLockFolder(), runtime.path.string());
    // A cache folder someone opened to all is not used: no lock rather than a shared one.
    ::unsetenv("XDG_RUNTIME_DIR");
    ::chmod(folder.c_str(), 0777);
    // With the runtime variable unset and the cache folder opened to 0777, the answer is the empty
    // string.
    EXPECT_EQ(InstanceLockFolder(), "");
    ::chmod(folder.c_str(), 0700);
    EXPECT_TRUE(scratch.CwdEntries().empty());
}

TEST(PubfunctionTest, NamesAreFoundWithoutRegardToCase) {
    TempDir d;
    fs::create_directories(d.path / "video_ts");
    fs::create_directories(d.path / "Disc" / "VIDEO_TS");
    std::ofstream((d.path / "Film.SRT").string()) << "x";
    std::ofstream((d.path / "clip.srt").string()) << "x";
    std::ofstream((d.path / "Other.Srt").string()) << "x";
    fs::create_directories(d.path / "Folder.srt");
    struct Case { String path; TEntryKind kind; String expected; };
    // The spelling on disk is returned, so Film.srt finds Film.SRT. A File lookup refuses a folder
    // and a Folder lookup refuses a file, and a missing name gives the empty string. A trailing
    // slash is dropped from the result.
    const Case cases[] = {
        {d.str() + "Film.srt", TEntryKind::File, d.str() + "Film.SRT"},
        {d.str() + "clip.srt", TEntryKind::File, d.str() + "clip.srt"},
        {d.str() + "Other.srt", TEntryKind::File, d.str() + "Other.Srt"},
        {d.str() + "Folder.srt", TEntryKind::File, ""},        // a folder is no subtitle file
        {d.str() + "None.srt", TEntryKind::File, ""},
        {d.str() + "VIDEO_TS", TEntryKind::Folder, d.str() + "video_ts"},
        {d.str() + "VIDEO_TS/", TEntryKind::Folder, d.str() + "video_ts"},
        {d.str() + "Disc/VIDEO_TS", TEntryKind::Folder, d.str() + "Disc/VIDEO_TS"},
        {d.str() + "Film.srt", TEntryKind::Folder, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FindIgnoringCase(c.path, c.kind), c.expected) << c.path;
}

TEST(PubfunctionTest, OnlyTextWithoutLineBreaksCanBeStored) {
    // Only CR and LF make a text unstorable; spaces and the empty string are accepted.
    EXPECT_TRUE(CanStoreInSettings("/home/me/DVD out/"));
    EXPECT_TRUE(CanStoreInSettings(""));
    EXPECT_FALSE(CanStoreInSettings("/home/me/two\nlines/"));
    EXPECT_FALSE(CanStoreInSettings("/home/me/cr\r/"));
}

TEST(DeleteFolderContentsTest, EmptiesTheTreeButNotWhatLinksPointAt) {
    TempDir work, outside;
    fs::create_directories(work.path / "a" / "b");
    std::ofstream((work.path / "a" / "b" / "f.txt").string()) << "x";
    std::ofstream((work.path / "top.vob").string()) << "x";
    std::ofstream((outside.path / "keep.txt").string()) << "keep";
    fs::create_directory_symlink(outside.path, work.path / "link");
    // Files and subfolders go, and the folder itself stays. The symlink is removed without
    // following it, so keep.txt outside survives.
    DeleteFolderContents(work.str());
    EXPECT_TRUE(fs::exists(work.path));
    EXPECT_TRUE(fs::is_empty(work.path));
    EXPECT_TRUE(fs::exists(outside.path / "keep.txt"));
    // Refused outright.
    DeleteFolderContents("");
    DeleteFolderContents("/");
    std::ofstream((fs::path(ExePath) / "pubfunc-probe.txt").string()) << "x";
    DeleteFolderContents(ExePath);
    EXPECT_TRUE(fs::exists(fs::path(ExePath) / "pubfunc-probe.txt"));
    fs::remove(fs::path(ExePath) / "pubfunc-probe.txt");
}

TEST(PubfunctionTest, ClearingTheListsAndBitmaps) {
    TitleMenuLabel.push_back(new TLabel(nullptr));
    TitleMenuLabel.push_back(new TLabel(nullptr));
    // The labels are removed from TitleMenuLabel, leaving it empty.
    ClearTitleMenuLabel();
    EXPECT_TRUE(TitleMenuLabel.empty());
    SrtEnabledBmp = new TBitmap();
    MenuClipUnSelectBmpOn = new TBitmap();
    // FreeSharedBitmaps sets the pointers to nullptr, so the second call below meets only null
    // pointers.
    FreeSharedBitmaps();
    EXPECT_EQ(SrtEnabledBmp, nullptr);
    EXPECT_EQ(MenuClipUnSelectBmpOn, nullptr);
    FreeSharedBitmaps();  // twice is harmless
}
