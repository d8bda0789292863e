// The media library on real media made here with FFmpeg's test sources: the record, the first
// picture, the grabber's answers and messages, bad input, and a plain program loading it alone.
#include <gtest/gtest.h>

#include "libs/corvane/CorvaneDLL.h"
#include "platform/win32/Windows.h"
#include "tests/support/TempFolder.h"
#include "tests/support/CorvaneLibrary.h"
#include "tests/support/Shell.h"
#include "tests/support/TestHelpers.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Channels are plain ints in the same blue, green, red order as the pixel bytes, so Near can
// subtract them without unsigned wrap-around.
struct Bgr {
    int b, g, r;
};
constexpr Bgr kRed{0, 0, 255};
constexpr Bgr kGreen{0, 255, 0};
constexpr Bgr kBlue{255, 0, 0};
constexpr Bgr kWhite{255, 255, 255};
constexpr Bgr kBlack{0, 0, 0};
// Solid colours survive encoding and YUV within a few levels.
constexpr int kColourTolerance = 14;

using testing_vcl::Ffmpeg;
using testing_vcl::Quote;
using testing_vcl::ReadText;
using testing_vcl::RunCorvanePeer;
using testing_vcl::WriteText;

// A raw YUV4MPEG file of one grey frame, with whatever size its header claims.
std::string Y4m(int width, int height, std::size_t frameBytes) {
    // The header gives the size, then one FRAME marker, then frameBytes bytes of 0x80. A 4:2:0
    // frame needs width*height*3/2 bytes, for example 16*16*3/2 = 384 for tiny.y4m. The callers
    // pass that exact count except for nosize.y4m, whose 0 x 0 header gets 64 bytes.
    return "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F25:1 Ip A1:1 C420jpeg\nFRAME\n" +
           std::string(frameBytes, '\x80');
}

// Stored as a landscape 320 x 176 picture of four colours: red, green above blue, white.
const std::string kQuadrants =
    "-filter_complex \"color=c=red:s=320x176:r=25:d=2[bg];color=c=0x00FF00:s=160x88:r=25:d=2[g];"
    "color=c=blue:s=160x88:r=25:d=2[b];color=c=white:s=160x88:r=25:d=2[w];[bg][g]overlay=160:0[t1];"
    "[t1][b]overlay=0:88[t2];[t2][w]overlay=160:88[v]\" -map \"[v]\" ";

// The clips every test uses, made once in a temporary folder that goes at exit.
struct Clips : testing_vcl::TTempFolder {
    // Stays false unless the folder exists and every FFmpeg run succeeded; SetUp and the
    // plain-program tests refuse to run without it.
    bool made = false;

    Clips() : TTempFolder("corvane_test") {
        // Without a folder nothing is made and made stays false.
        if (Path().empty()) return;
        const std::string seconds =
            "-filter_complex \"color=c=red:s=352x288:r=25:d=1[a];color=c=0x00FF00:s=352x288:r=25:d=1[b];"
            "color=c=blue:s=352x288:r=25:d=1[c];color=c=white:s=352x288:r=25:d=1[d];"
            "[a][b][c][d]concat=n=4:v=1:a=0[v]\" -map \"[v]\" -g 50 ";
        // The && chain stops at the first FFmpeg run that fails, so made is true only if every
        // clip before the rotation loop was written.
        made = Ffmpeg("-f lavfi -i color=c=red:s=720x480:r=25:d=3 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 "
                      "-c:v mpeg2video -b:v 2M -aspect 4:3 -c:a mp2 -b:a 192k -ar 48000 -f vob",
                      (*this)["red43.mpg"]) &&
               Ffmpeg("-f lavfi -i color=c=blue:s=720x576:r=25:d=3 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 "
                      "-c:v mpeg2video -b:v 2M -aspect 16:9 -c:a ac3 -b:a 192k -ar 48000 -f vob",
                      (*this)["blue169.mpg"]) &&
               Ffmpeg("-f lavfi -i color=c=gray:s=720x480:r=25:d=2 -c:v mpeg2video -aspect 221:100 -an -f vob",
                      (*this)["wide221.mpg"]) &&
               Ffmpeg("-f lavfi -i color=c=gray:s=720x480:r=25:d=2 -c:v mpeg2video -aspect 3:2 -an -f vob",
                      (*this)["square.mpg"]) &&
               Ffmpeg("-f lavfi -i color=c=0x00FF00:s=640x360:r=30:d=2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -an",
                      (*this)["green.mp4"]) &&
               Ffmpeg("-f lavfi -i color=c=white:s=720x576:r=25:d=2,setsar=64/45 -c:v mpeg4 -an", (*this)["wide.mkv"]) &&
               Ffmpeg("-filter_complex \"color=c=red:s=320x240:r=25:d=1[a];color=c=blue:s=320x120:r=25:d=1[b];"
                      "[a][b]overlay=0:120[v]\" -map \"[v]\" -c:v libx264 -preset ultrafast -pix_fmt yuv420p",
                      (*this)["split.mp4"]) &&
               Ffmpeg(seconds + "-c:v mpeg2video -b:v 1M -f vob", (*this)["seconds.mpg"]) &&
               Ffmpeg(seconds + "-c:v libx264 -preset ultrafast -pix_fmt yuv420p", (*this)["seconds.mp4"]) &&
               Ffmpeg("-f lavfi -i sine=frequency=440:duration=1 -c:a pcm_s16le", (*this)["audio.wav"]) &&
               Ffmpeg(kQuadrants + "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25", (*this)["turn0.mp4"]);
        // A phone keeps its sensor's pixels and writes how far to turn them (the display matrix).
        for (const char* turn : {"90", "180", "270"}) {
            // Each turned clip copies turn0.mp4's stream unchanged and adds only the rotate tag,
            // so the stored pixels match turn0 exactly.
            made = made && Ffmpeg("-i " + Quote((*this)["turn0.mp4"]) + " -c copy -metadata:s:v:0 rotate=" + turn,
                                  (*this)[std::string("turn") + turn + ".mp4"]);
        }
        // The hand-written files below are only made once all the encoded clips exist, because
        // truncated.mpg is cut from red43.mpg.
        if (!made) return;
        WriteText((*this)["empty.avi"], "");
        WriteText((*this)["text.avi"], std::string(2000, 'x') + "\nnot a video at all\n");
        // Keeps only the first 2048 bytes of a real program stream; whether a whole first picture
        // survives is left open by the tests.
        WriteText((*this)["truncated.mpg"], ReadText((*this)["red43.mpg"]).substr(0, 2048));
        WriteText((*this)["tiny.y4m"], Y4m(16, 16, 16 * 16 * 3 / 2));
        // Header and byte count agree (9000 * 2 * 3 / 2 = 27000), so only the claimed size can
        // make this file unusable.
        WriteText((*this)["toowide.y4m"], Y4m(9000, 2, 9000 * 2 * 3 / 2));
        WriteText((*this)["nosize.y4m"], Y4m(0, 0, 64));
    }
};

// A function-local static, so the clips are made once, on the first call from any test, and reused
// by all later tests.
const Clips& TestClips() {
    static Clips clips;
    return clips;
}

// The record stores some floats as their raw bits in an int32 word; memcpy reinterprets them
// without breaking aliasing rules.
float FloatOf(std::int32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// Pixels are packed three bytes per pixel, row after row with no padding. For example, (20, 15) in
// a 40-wide picture starts at byte (15 * 40 + 20) * 3 = 1860.
Bgr PixelOf(const std::uint8_t* pixels, int width, int x, int y) {
    const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Bgr actual, Bgr expected) {
    // Each channel must be within kColourTolerance on its own; one channel off by 15 fails even if
    // the other two are exact.
    if (std::abs(actual.b - expected.b) <= kColourTolerance && std::abs(actual.g - expected.g) <= kColourTolerance &&
        std::abs(actual.r - expected.r) <= kColourTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "BGR " << actual.b << "," << actual.g << "," << actual.r << " expected "
                                         << expected.b << "," << expected.g << "," << expected.r;
}

using Message = testing_vcl::TCorvaneMessage;

// A fresh binding of the module for each test, and a window of ours that records what it gets.
class CorvaneTest : public ::testing::Test {
protected:
    // A failed clip build stops every fixture test here, before the module is bound or a window is
    // made.
    void SetUp() override {
        ASSERT_TRUE(TestClips().made) << "ffmpeg could not make the test clips";
        Bind();
        window_ = testing_vcl::MakeGrabberMessageWindow(messages_);
        ASSERT_NE(window_, nullptr);
    }
    // The module is released first, while the window it posts to still exists.
    void TearDown() override {
        Unbind();
        if (window_) Win32_DestroyWindow(window_);
    }

    void Bind() {
        ASSERT_TRUE(corvane_.Bind()) << "CorvaneDLL.so beside the test program";
    }
    void Unbind() {
        corvane_.Unbind();
    }

    // The record is zeroed first, so a word the call leaves alone reads 0 and not stack garbage.
    // The call takes a non-const char*, hence the writable copy.
    int Info(const std::string& path, std::int32_t (&words)[10]) {
        std::memset(words, 0, sizeof words);
        std::string copy = path;   // the program hands over a fresh copy
        return info_(copy.data(), 10, words);
    }

    // Waits for the n-th message of a kind (1-based) and returns it.
    Message WaitFor(UINT message, int n = 1) {
        // Returned as-is if the message never comes, so callers then see zero wParam and lParam on
        // top of the failed expectation.
        Message found{0, 0, 0};
        bool got = testing_vcl::RunUntil([&] {
            // The count restarts on every check and rescans the whole list, so n counts all
            // matching messages recorded so far.
            int seen = 0;
            for (const auto& m : messages_) {
                if (m.message == message && ++seen == n) {
                    found = m;
                    return true;
                }
            }
            return false;
        });
        EXPECT_TRUE(got) << "message 0x" << std::hex << message << " #" << n << " never came";
        return found;
    }
    std::string LastError() { return corvane_.LastError(); }
    // Counts every recorded message of one kind, without waiting for more to arrive.
    int Count(UINT message) const {
        int n = 0;
        for (const auto& m : messages_) n += m.message == message;
        return n;
    }

    testing_vcl::TCorvaneLibrary corvane_;
    // These are references to the function slots inside corvane_, so after Unbind and Bind they
    // reach whatever the current binding holds.
    X_GetFileinfo_GetPic_fn& info_ = corvane_.X_GetFileinfo_GetPic;
    X_Get_Frame_fn& frame_ = corvane_.X_Get_Frame;
    X_GetFrame_Init_fn& init_ = corvane_.X_GetFrame_Init;
    X_Set_NextFrame_Time_fn& next_ = corvane_.X_Set_NextFrame_Time;
    X_GetFrame_UnInit_fn& uninit_ = corvane_.X_GetFrame_UnInit;
    X_GetLastErrorText_fn& lastError_ = corvane_.X_GetLastErrorText;
    HWND window_ = nullptr;
    // Filled by the window from MakeGrabberMessageWindow. Tests clear it before each run so that
    // WaitFor's counts and the size checks start from zero.
    std::vector<Message> messages_;
};

// ---- media information ----------------------------------------------------------------------

struct RecordCase {
    const char* file;
    int durationSec;
    float frameRate;
    int width;
    int height;
    int aspectCode;
    int sampleRate;
    bool hasAudio;
};

// Record layout checked here: 0 duration in seconds, 1 frame rate (float bits), 2 video bit rate
// (float bits), 3 width, 4 height, 5 aspect code, 6 sample rate, 7 channels, 8 audio bit rate
// (float bits), 9 always 0 for these clips.
TEST_F(CorvaneTest, RecordWordsDescribeEachClip) {
    const RecordCase cases[] = {
        {"red43.mpg", 3, 25.0f, 720, 480, 2, 48000, true},     // MPEG-2 program stream, 4:3
        {"blue169.mpg", 3, 25.0f, 720, 576, 3, 48000, true},   // MPEG-2 program stream, 16:9
        {"wide221.mpg", 2, 25.0f, 720, 480, 4, 0, false},      // MPEG-2 program stream, 2.21
        {"square.mpg", 2, 25.0f, 720, 480, 0, 0, false},       // square pixels: the frame's own ratio, never 1
        {"green.mp4", 2, 30.0f, 640, 360, 0, 0, false},        // square pixels, no audio
        {"wide.mkv", 2, 25.0f, 720, 576, 3, 0, false},         // anamorphic 16:9 outside a program stream
        {"tiny.y4m", 0, 25.0f, 16, 16, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::int32_t words[10];
        // A 0 return means the record was filled; every case here must succeed.
        ASSERT_EQ(Info(TestClips()[c.file], words), 0);
        EXPECT_NEAR(FloatOf(words[1]), c.frameRate, 0.01f);
        // tiny.y4m holds a single frame, so its duration rounds to 0 and neither duration nor bit
        // rate is checked for it.
        if (c.durationSec > 0) {
            EXPECT_EQ(words[0], c.durationSec);
            EXPECT_GT(FloatOf(words[2]), 0.0f) << "video bit rate";
        }
        EXPECT_EQ(words[3], c.width);
        EXPECT_EQ(words[4], c.height);
        EXPECT_EQ(words[5], c.aspectCode);
        EXPECT_EQ(words[6], c.sampleRate);
        if (c.hasAudio) {
            EXPECT_EQ(words[7], 1) << "channels";
            EXPECT_NEAR(FloatOf(words[8]), 192.0f, 1.0f) << "audio bit rate";
        } else {
            EXPECT_EQ(FloatOf(words[8]), 0.0f);
        }
        // Word 9 is 0 for every clip in this table.
        EXPECT_EQ(words[9], 0) << "the aspect code applies";
    }
}

// Each file must give -1, covering empty, non-video, audio-only, cut, oversized and zero-sized
// pictures, and a missing path.
TEST_F(CorvaneTest, UnusableFilesAreNotSupported) {
    const char* files[] = {"empty.avi", "text.avi", "audio.wav", "truncated.mpg", "toowide.y4m", "nosize.y4m",
                           "does-not-exist.mpg"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        std::int32_t words[10];
        int result = Info(TestClips()[file], words);
        // A truncated clip may be either accepted or refused. If accepted, its size must match
        // red43.mpg, whose first 2048 bytes it holds.
        if (std::string(file) == "truncated.mpg" && result == 0) {
            // A cut MPEG file may still hold a whole first picture; then its record must be sane.
            EXPECT_EQ(words[3], 720);
            EXPECT_EQ(words[4], 480);
            continue;
        }
        EXPECT_EQ(result, -1);
    }
    std::int32_t words[10] = {};
    // A null path is refused before any file access.
    EXPECT_EQ(info_(nullptr, 10, words), -1);
    std::string path = TestClips()["red43.mpg"];
    // The record length is passed as the second argument, and 9 is refused even though the buffer
    // holds 10.
    EXPECT_EQ(info_(path.data(), 9, words), -1) << "a record shorter than ten words";
}

// A FIFO would block the opening until some program writes to it, and a folder is no file: both
// are refused at once, by the information call and by the grabber, which still answers.
TEST_F(CorvaneTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    // The FIFO and folder get video file names, so only the kind of file, not its extension, can
    // cause the refusal.
    testing_vcl::TTempFolder folder("corvane_special");
    const std::string fifo = folder["clip.mp4"];
    // The FIFO has no writer; opening it for reading would wait, which is why the refusal must
    // come from the file kind.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string directory = folder["clip.mkv"];
    std::filesystem::create_directory(directory);
    // /dev/zero is a character device that never ends, a third case that is neither a regular file
    // nor a folder.
    for (const std::string& path : {fifo, directory, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        std::int32_t words[10];
        ASSERT_EQ(Info(path, words), -1);
        EXPECT_NE(LastError().find("'" + path + "' is not a regular file"), std::string::npos) << LastError();
        messages_.clear();
        // Even a refused path gets an INIT_DONE from the grabber, with wParam 0, and still needs
        // uninit_ to get UNINIT_DONE.
        init_(window_, 2, path.c_str(), "", "0");
        EXPECT_EQ(WaitFor(CORVANE_WM_MEDIA_INIT_DONE).wParam, 0u);
        uninit_();
        WaitFor(CORVANE_WM_MEDIA_UNINIT_DONE);
    }
}

// ---- first picture -------------------------------------------------------------------------

struct PictureCase {
    const char* file;
    Bgr colour;
};

// Every clip is drawn in its native size, a smaller size and 1 x 1, so scaling down to a single
// pixel must keep the colour.
TEST_F(CorvaneTest, FirstPictureIsBlueGreenRedAtAnySize) {
    const PictureCase cases[] = {
        {"red43.mpg", kRed}, {"blue169.mpg", kBlue}, {"green.mp4", kGreen}, {"wide.mkv", kWhite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::int32_t words[10];
        ASSERT_EQ(Info(TestClips()[c.file], words), 0);
        // The first size comes from the record just read, so Info must run before frame_ for the
        // picture to exist.
        const int sizes[][2] = {{words[3], words[4]}, {96, 72}, {1, 1}};
        for (const auto& size : sizes) {
            std::uint8_t* pixels = nullptr;
            std::int32_t second = -1;
            // The first picture is reported as second 0; second starts at -1 so the test can tell
            // the call wrote it.
            ASSERT_EQ(frame_(size[0], size[1], "2.bmp", &pixels, &second), 0);
            ASSERT_NE(pixels, nullptr);
            EXPECT_EQ(second, 0);
            EXPECT_TRUE(Near(PixelOf(pixels, size[0], size[0] / 2, size[1] / 2), c.colour));
            // The last pixel sits at offset (w*h - 1) * 3, so checking it catches a buffer that is
            // too short or a size that was not honoured.
            EXPECT_TRUE(Near(PixelOf(pixels, size[0], size[0] - 1, size[1] - 1), c.colour)) << "last pixel";
        }
    }
}

// split.mp4 is red in its top half and blue below, so a picture whose rows were stored bottom-up
// would show the colours swapped.
TEST_F(CorvaneTest, FirstPictureRowsRunTopToBottom) {
    std::int32_t words[10];
    ASSERT_EQ(Info(TestClips()["split.mp4"], words), 0);
    for (int width : {320, 160}) {
        // A 4:3 request: 320 gives 240, 160 gives 120. The checks sample one sixth and five sixths
        // of the way down, well clear of the boundary.
        int height = width * 3 / 4;
        std::uint8_t* pixels = nullptr;
        std::int32_t second = 0;
        ASSERT_EQ(frame_(width, height, "", &pixels, &second), 0);
        EXPECT_TRUE(Near(PixelOf(pixels, width, width / 2, height / 6), kRed)) << width;
        EXPECT_TRUE(Near(PixelOf(pixels, width, width / 2, height * 5 / 6), kBlue)) << width;
    }
}

TEST_F(CorvaneTest, FrameRequestsAlwaysGetAnAnswer) {
    // The pointer starts out pointing at itself, so it is non-null and a call that never writes it
    // can be told apart from one that sets it to null.
    std::uint8_t* pixels = reinterpret_cast<std::uint8_t*>(&pixels);
    std::int32_t second = -1;
    // Nothing read yet: black, at the size asked.
    ASSERT_EQ(frame_(8, 4, "2.bmp", &pixels, &second), -1);
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < 8 * 4; ++i) EXPECT_TRUE(Near(PixelOf(pixels, 8, i % 8, i / 8), kBlack));
    // A failed information call forgets the picture of the one before.
    std::int32_t words[10];
    ASSERT_EQ(Info(TestClips()["red43.mpg"], words), 0);
    // A failed Info after a good one drops the red picture; the next request gets black again.
    ASSERT_EQ(Info(TestClips()["text.avi"], words), -1);
    EXPECT_EQ(frame_(8, 4, "2.bmp", &pixels, &second), -1);
    EXPECT_TRUE(Near(PixelOf(pixels, 8, 4, 2), kBlack));
    // Sizes no buffer can hold are refused, without a pointer to misuse.
    const int refused[][2] = {{0, 0}, {-4, 10}, {10, -4}, {CORVANE_MAX_SIDE + 1, 2}, {2, 1 << 30}};
    for (const auto& size : refused) {
        // The self-pointing value is reset on each pass so each refusal must clear it to null
        // itself.
        pixels = reinterpret_cast<std::uint8_t*>(&pixels);
        EXPECT_EQ(frame_(size[0], size[1], "2.bmp", &pixels, &second), -1);
        EXPECT_EQ(pixels, nullptr);
    }
}

// ---- the grabber ---------------------------------------------------------------------------

struct GrabCase {
    int second;
    Bgr colour;
};
// Colours change each second; key frames every two, so most requests decode forward.
const GrabCase kGrabs[] = {{1, kGreen}, {3, kWhite}, {2, kBlue}, {0, kRed}, {100, kWhite}, {1, kGreen}};

// seconds.* is one second each of red, green, blue, white. Requests jump back and forth, and 100
// lies past the end so it gives the last frame, white. Each request must be answered before the
// next one is sent.
TEST_F(CorvaneTest, GrabberLandsOnTheAskedSecondInOrder) {
    for (const char* file : {"seconds.mpg", "seconds.mp4"}) {
        SCOPED_TRACE(file);
        messages_.clear();
        std::string path = TestClips()[file];
        // Start second "2", which is why the frame before any request is blue.
        init_(window_, 2, path.c_str(), "", "2");
        ASSERT_EQ(WaitFor(CORVANE_WM_MEDIA_INIT_DONE).wParam, 1u);
        std::uint8_t* pixels = nullptr;
        std::int32_t second = -1;
        // A null file argument is accepted here; the frame comes from the grabber's current run.
        ASSERT_EQ(frame_(40, 30, nullptr, &pixels, &second), 0);
        EXPECT_TRUE(Near(PixelOf(pixels, 40, 20, 15), kBlue)) << "the start second's frame";
        int n = 0;
        for (const auto& grab : kGrabs) {
            SCOPED_TRACE(grab.second);
            next_(grab.second);
            // n counts FRAME_READY messages over all requests, so each wait looks for the newest
            // one. lParam carries the requested second, 100 included.
            Message ready = WaitFor(CORVANE_WM_MEDIA_FRAME_READY, ++n);
            EXPECT_EQ(ready.wParam, 1u);
            EXPECT_EQ(ready.lParam, grab.second);
            ASSERT_EQ(frame_(40, 30, nullptr, &pixels, &second), 0);
            EXPECT_EQ(second, grab.second);
            EXPECT_TRUE(Near(PixelOf(pixels, 40, 20, 15), grab.colour));
        }
        uninit_();
        WaitFor(CORVANE_WM_MEDIA_UNINIT_DONE);
        // One INIT_DONE, six FRAME_READY and one UNINIT_DONE: 8 messages, no extras.
        ASSERT_EQ(messages_.size(), 2 + std::size(kGrabs));
        EXPECT_EQ(messages_.front().message, CORVANE_WM_MEDIA_INIT_DONE);
        EXPECT_EQ(messages_.back().message, CORVANE_WM_MEDIA_UNINIT_DONE);
    }
}

TEST_F(CorvaneTest, QueuedRequestsAreAnsweredInTheOrderAsked) {
    std::string path = TestClips()["seconds.mpg"];
    init_(window_, 2, path.c_str(), "", "0");
    // All four requests and the uninit are sent without waiting, so they queue up behind the
    // opening.
    for (int second : {3, 0, 2, 1}) next_(second);
    uninit_();
    WaitFor(CORVANE_WM_MEDIA_UNINIT_DONE);
    std::vector<UINT> kinds;
    std::vector<LPARAM> seconds;
    for (const auto& m : messages_) {
        kinds.push_back(m.message);
        if (m.message == CORVANE_WM_MEDIA_FRAME_READY) seconds.push_back(m.lParam);
    }
    const std::vector<UINT> expected = {CORVANE_WM_MEDIA_INIT_DONE, CORVANE_WM_MEDIA_FRAME_READY, CORVANE_WM_MEDIA_FRAME_READY,
                                        CORVANE_WM_MEDIA_FRAME_READY, CORVANE_WM_MEDIA_FRAME_READY, CORVANE_WM_MEDIA_UNINIT_DONE};
    EXPECT_EQ(kinds, expected);
    // Answers keep the order asked, even where it runs backwards.
    EXPECT_EQ(seconds, (std::vector<LPARAM>{3, 0, 2, 1}));
}

// A missing or unusable file still gets INIT_DONE, one FRAME_READY per request and UNINIT_DONE,
// each failure with wParam 0.
TEST_F(CorvaneTest, AFileThatCannotBeOpenedStillAnswersEveryRequest) {
    for (const char* file : {"does-not-exist.mpg", "text.avi", "audio.wav", "empty.avi"}) {
        SCOPED_TRACE(file);
        messages_.clear();
        std::string path = TestClips()[file];
        // The start second "abc" is not a number; the run still gets its INIT_DONE, with wParam 0
        // because the file itself fails.
        init_(window_, 2, path.c_str(), "", "abc");
        EXPECT_EQ(WaitFor(CORVANE_WM_MEDIA_INIT_DONE).wParam, 0u);
        next_(1);
        next_(5);
        // Waiting for the second answer also covers the first, checked by index below.
        EXPECT_EQ(WaitFor(CORVANE_WM_MEDIA_FRAME_READY, 2).wParam, 0u);
        // Index 1 is the first FRAME_READY, right after INIT_DONE, given the list was cleared
        // before init_.
        EXPECT_EQ(messages_[1].wParam, 0u);
        std::uint8_t* pixels = nullptr;
        std::int32_t second = -1;
        EXPECT_EQ(frame_(16, 16, nullptr, &pixels, &second), -1);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(Near(PixelOf(pixels, 16, 8, 8), kBlack));
        uninit_();
        WaitFor(CORVANE_WM_MEDIA_UNINIT_DONE);
        // init, two answers, uninit: four messages.
        EXPECT_EQ(messages_.size(), 4u);
    }
}

// The second init_ is sent before the first run ends, replacing it, yet the first run's INIT_DONE
// and its request's answer still arrive.
TEST_F(CorvaneTest, SecondInitRestartsAndUnInitAlwaysAnswers) {
    std::string red = TestClips()["red43.mpg"];
    std::string seconds = TestClips()["seconds.mpg"];
    init_(window_, 2, red.c_str(), "", "0");
    next_(1);
    // Start second "3" of seconds.mpg is white, which tells this run's frame apart from red43's
    // red.
    init_(window_, 2, seconds.c_str(), "", "3");
    EXPECT_EQ(WaitFor(CORVANE_WM_MEDIA_INIT_DONE, 2).wParam, 1u);
    // The first FRAME_READY is the answer to next_(1) from the first run.
    EXPECT_EQ(WaitFor(CORVANE_WM_MEDIA_FRAME_READY).lParam, 1) << "the first run's request is answered too";
    std::uint8_t* pixels = nullptr;
    std::int32_t second = -1;
    ASSERT_EQ(frame_(16, 16, nullptr, &pixels, &second), 0);
    EXPECT_TRUE(Near(PixelOf(pixels, 16, 8, 8), kWhite)) << "the second run's start frame";
    uninit_();
    // A second uninit_ with no run left still gets its own UNINIT_DONE.
    uninit_();
    WaitFor(CORVANE_WM_MEDIA_UNINIT_DONE, 2);
    next_(2);   // after the run: answered with nothing to fetch
    EXPECT_EQ(WaitFor(CORVANE_WM_MEDIA_FRAME_READY, 2).wParam, 0u);
    // Gives the message loop time for any extra messages to arrive before the exact counts below.
    testing_vcl::RunFor(50);
    EXPECT_EQ(Count(CORVANE_WM_MEDIA_INIT_DONE), 2);
    EXPECT_EQ(Count(CORVANE_WM_MEDIA_UNINIT_DONE), 2);
}

// Each entry in /proc/self/task is one thread of this process.
int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// /proc/self/maps lists every mapped file, so the name is absent only once the module is unloaded.
bool ModuleMapped() {
    return ReadText("/proc/self/maps").find("CorvaneDLL.so") != std::string::npos;
}

// Four requests are queued and the module is unloaded at once, so it unloads while the run is
// still going.
TEST_F(CorvaneTest, UnloadingDuringARunStopsIt) {
    std::string path = TestClips()["seconds.mp4"];
    int threads = ThreadCount();
    init_(window_, 2, path.c_str(), "", "1");
    for (int second : {3, 2, 1, 0}) next_(second);
    // Read right after the queued requests, while the run is still active.
    EXPECT_GT(ThreadCount(), threads) << "the grabber runs on a thread of its own";
    Unbind();   // the program's close path may free the library mid-run
    // Checked right after Unbind returns, with no waiting in between.
    EXPECT_FALSE(ModuleMapped()) << "the module's code is gone: no thread may still run in it";
    EXPECT_EQ(ThreadCount(), threads) << "the grabber and its decoder's threads ended with the module";
    testing_vcl::RunFor(100);
    EXPECT_EQ(Count(CORVANE_WM_MEDIA_INIT_DONE), 1);
    // Four requests, four answers; the wait after unloading shows no late message comes from a
    // module that is gone.
    EXPECT_EQ(Count(CORVANE_WM_MEDIA_FRAME_READY), 4) << "every request answered once, and nothing after the unload";
    // Rebinding maps the module afresh and the references in the fixture reach its new functions.
    Bind();
    std::int32_t words[10];
    EXPECT_EQ(Info(TestClips()["green.mp4"], words), 0) << "a fresh binding works";
}

// ---- turned phone video --------------------------------------------------------------------

struct TurnCase {
    // Sizes and corner colours are as the picture is meant to be shown, not as stored.
    const char* file;
    int width;    // as shown
    int height;
    Bgr topLeft, topRight, bottomLeft, bottomRight;
};
// As players show them: "rotate=90" turns the stored picture a quarter counter-clockwise.
const TurnCase kTurns[] = {
    {"turn0.mp4", 320, 176, kRed, kGreen, kBlue, kWhite},
    {"turn90.mp4", 176, 320, kGreen, kWhite, kRed, kBlue},
    {"turn180.mp4", 320, 176, kWhite, kBlue, kGreen, kRed},
    {"turn270.mp4", 176, 320, kBlue, kRed, kWhite, kGreen},
};

// Samples the centre of each quadrant at quarter and three-quarter points, e.g. (44, 80) and (132,
// 240) on 176 x 320, far from the edges between colours.
void ExpectUpright(const std::uint8_t* pixels, int width, int height, const TurnCase& c) {
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(Near(PixelOf(pixels, width, width / 4, height / 4), c.topLeft)) << "top left";
    EXPECT_TRUE(Near(PixelOf(pixels, width, width * 3 / 4, height / 4), c.topRight)) << "top right";
    EXPECT_TRUE(Near(PixelOf(pixels, width, width / 4, height * 3 / 4), c.bottomLeft)) << "bottom left";
    EXPECT_TRUE(Near(PixelOf(pixels, width, width * 3 / 4, height * 3 / 4), c.bottomRight)) << "bottom right";
}

// The record gives the shown size, with width and height swapped for 90 and 270. The first picture
// and a grabbed frame at half size must both come out upright.
TEST_F(CorvaneTest, TurnedPhoneVideoIsDescribedAndGrabbedUpright) {
    for (const auto& c : kTurns) {
        SCOPED_TRACE(c.file);
        std::string path = TestClips()[c.file];
        std::int32_t words[10];
        ASSERT_EQ(Info(path, words), 0);
        EXPECT_EQ(words[3], c.width) << "the width as shown";
        EXPECT_EQ(words[4], c.height);
        // Even turned, these clips report aspect code 0.
        EXPECT_EQ(words[5], 0) << "square pixels: the shown frame's own ratio";
        std::uint8_t* pixels = nullptr;
        std::int32_t second = -1;
        ASSERT_EQ(frame_(c.width, c.height, "2.bmp", &pixels, &second), 0);
        ExpectUpright(pixels, c.width, c.height, c);

        messages_.clear();
        init_(window_, 2, path.c_str(), "", "0");
        ASSERT_EQ(WaitFor(CORVANE_WM_MEDIA_INIT_DONE).wParam, 1u);
        next_(1);
        ASSERT_EQ(WaitFor(CORVANE_WM_MEDIA_FRAME_READY).wParam, 1u);
        // Half the shown size, 88 x 160 or 160 x 88, checks that turning and scaling work
        // together.
        ASSERT_EQ(frame_(c.width / 2, c.height / 2, nullptr, &pixels, &second), 0);
        ExpectUpright(pixels, c.width / 2, c.height / 2, c);
        uninit_();
        WaitFor(CORVANE_WM_MEDIA_UNINIT_DONE);
    }
}

// ---- the reason of a failure ---------------------------------------------------------------

TEST_F(CorvaneTest, FailuresSayWhyForTheLog) {
    // Checked before any call here fails; the fixture binds afresh for this test.
    std::int32_t words[10];
    EXPECT_EQ(LastError(), "") << "nothing failed yet";
    struct FailureCase {
        const char* file;
        const char* reason;
    };
    // Each reason is a substring to find, so text.avi only needs its file name somewhere in the
    // message.
    const FailureCase cases[] = {{"does-not-exist.mpg", "does-not-exist.mpg' can't be read"},
                                 {"audio.wav", "has no picture stream"},
                                 {"text.avi", "text.avi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(Info(TestClips()[c.file], words), -1);
        EXPECT_NE(LastError().find(c.reason), std::string::npos) << LastError();
    }
    ASSERT_EQ(Info(TestClips()["red43.mpg"], words), 0);
    // A successful call keeps the text of the last failure.
    EXPECT_NE(LastError().find("text.avi"), std::string::npos) << "a success leaves the last failure's reason";

    std::string whole = LastError();
    char small[8];
    std::memset(small, 'x', sizeof small);
    // With 8 bytes the call writes 7 characters and a terminator, and returns the full length so
    // the caller can size a second try.
    EXPECT_EQ(lastError_(small, sizeof small), static_cast<int>(whole.size())) << "the whole length";
    EXPECT_EQ(std::string(small), whole.substr(0, 7)) << "cut to the buffer, zero-terminated";
    // A null buffer of size 0 asks only for the length.
    EXPECT_EQ(lastError_(nullptr, 0), static_cast<int>(whole.size()));

    std::uint8_t* pixels = nullptr;
    std::int32_t second = 0;
    // One over the side limit, 2 pixels high: the reason must quote the size asked, "8193 x 2".
    EXPECT_EQ(frame_(CORVANE_MAX_SIDE + 1, 2, "2.bmp", &pixels, &second), -1);
    EXPECT_NE(LastError().find("8193 x 2"), std::string::npos) << LastError();

    messages_.clear();
    std::string missing = TestClips()["gone.mp4"];
    init_(window_, 2, missing.c_str(), "", "0");
    EXPECT_EQ(WaitFor(CORVANE_WM_MEDIA_INIT_DONE).wParam, 0u);
    EXPECT_NE(LastError().find("grabber: '" + missing + "' can't be read"), std::string::npos) << LastError();
    uninit_();
    WaitFor(CORVANE_WM_MEDIA_UNINIT_DONE);
}

// ---- bad input -----------------------------------------------------------------------------

// Cut short and overwritten copies of real clips: each gets an answer, none crashes or hangs.
TEST_F(CorvaneTest, CorruptedVariantsGetAnAnswer) {
    // Two clips, each made into 8 cuts and 12 overwritten copies: 40 variants, written under
    // numbered names so none overwrite another.
    int variants = 0;
    for (const char* file : {"seconds.mpg", "green.mp4"}) {
        const std::string original = ReadText(TestClips()[file]);
        ASSERT_GT(original.size(), 2048u);
        std::vector<std::string> copies;
        // Cuts range from a single byte, through 188 (one transport packet), to one byte short of
        // the whole file.
        for (std::size_t cut : {std::size_t{1}, std::size_t{16}, std::size_t{188}, std::size_t{1000},
                                std::size_t{4096}, original.size() / 4, original.size() / 2, original.size() - 1}) {
            copies.push_back(original.substr(0, cut));
        }
        // A fixed seed gives the same 'random' bytes on every run, so a failure can be repeated.
        unsigned state = 12345;
        for (int k = 0; k < 12; ++k) {
            std::string copy = original;
            // The product spreads the twelve positions through the file. The modulus leaves 64
            // bytes of room, which the size checked above guarantees.
            std::size_t at = (static_cast<std::size_t>(k) * 7919u * 131u + 32u) % (copy.size() - 64);
            // The first four overwrites land at byte 0, 8, 16 and 24, on the container's opening
            // headers.
            if (k < 4) at = static_cast<std::size_t>(k) * 8;   // the headers
            for (int i = 0; i < 64; ++i) {
                state = state * 1103515245u + 12345u;
                // Every third copy (k = 0, 3, 6, 9) gets 64 bytes of 0xFF; the others get the high
                // bits of a linear congruential sequence.
                copy[at + i] = k % 3 == 0 ? '\xFF' : static_cast<char>(state >> 16);
            }
            copies.push_back(copy);
        }
        std::string extension = fs::path(file).extension().string();
        for (const auto& bytes : copies) {
            std::string path = TestClips()["variant_" + std::to_string(variants++) + extension];
            WriteText(path, bytes);
            SCOPED_TRACE(path);
            std::int32_t words[10];
            int result = Info(path, words);
            // Only 0 or -1 may come back; anything else fails at once.
            ASSERT_TRUE(result == 0 || result == -1);
            std::uint8_t* pixels = nullptr;
            std::int32_t second = -1;
            if (result == 0) {
                // An accepted variant must report a size the frame call can take, so its first
                // picture is then fetched at that size.
                ASSERT_TRUE(words[3] >= 1 && words[3] <= CORVANE_MAX_SIDE && words[4] >= 1 && words[4] <= CORVANE_MAX_SIDE);
                frame_(words[3], words[4], "2.bmp", &pixels, &second);
                EXPECT_NE(pixels, nullptr);
            }
            messages_.clear();
            init_(window_, 2, path.c_str(), "", "1");
            next_(2);
            next_(1000);
            pixels = nullptr;
            // No wait before this request, so it may land while the grabber is still working; a
            // buffer must come back either way.
            frame_(32, 24, nullptr, &pixels, &second);
            EXPECT_NE(pixels, nullptr);
            uninit_();
            WaitFor(CORVANE_WM_MEDIA_UNINIT_DONE);
            // Whether or not the file opens, there are exactly four messages: INIT_DONE, two
            // answers and UNINIT_DONE.
            EXPECT_EQ(messages_.size(), 4u) << "init, two frames, uninit";
        }
    }
    // 2 clips times 20 copies gives 40; the lower bound checks the loops really ran.
    EXPECT_GE(variants, 36);
}

// ---- a plain program ------------------------------------------------------------------------

std::vector<int> NumbersAfter(const std::string& output, const std::string& label) {
    // Collects the integers from every line that starts with the label and a space, in order, so
    // several matching lines add up to one list.
    std::vector<int> numbers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // rfind at position 0 is a prefix test: "info 0 3" matches the label "info", but
        // "information" does not.
        if (line.rfind(label + " ", 0) != 0) continue;
        // Reads whitespace-separated ints until the first token that is not one, so trailing text
        // on a line is ignored.
        std::istringstream values(line.substr(label.size()));
        for (int v; values >> v;) numbers.push_back(v);
    }
    return numbers;
}

// A separate program loads the module alone, without this test's window or binding, and prints its
// answers as labelled lines.
TEST(CorvaneCProgram, LoadsAloneAndAnswersInformation) {
    ASSERT_TRUE(TestClips().made);
    std::string output = RunCorvanePeer("info " + Quote(TestClips()["blue169.mpg"]));
    std::vector<int> info = NumbersAfter(output, "info");
    // The result comes first, then the ten record words, so record word k is info[k + 1]: duration
    // 3, 720 x 576, aspect code 3, 48000 Hz.
    ASSERT_EQ(info.size(), 11u) << output;
    EXPECT_EQ(info[0], 0);
    EXPECT_EQ(info[1], 3);
    EXPECT_EQ(info[4], 720);
    EXPECT_EQ(info[5], 576);
    EXPECT_EQ(info[6], 3);
    EXPECT_EQ(info[7], 48000);
    // The first picture's line holds a result, a second, then blue, green and red of one pixel.
    std::vector<int> first = NumbersAfter(output, "first");
    ASSERT_EQ(first.size(), 5u) << output;
    EXPECT_EQ(first[0], 0);
    EXPECT_TRUE(Near({first[2], first[3], first[4]}, kBlue));
    EXPECT_NE(output.find("unloaded"), std::string::npos) << output;

    output = RunCorvanePeer("info " + Quote(TestClips()["text.avi"]));
    EXPECT_EQ(NumbersAfter(output, "info").at(0), -1) << output;
}

// Without a window the grabber's answers must still come back. The first number after the path is
// not among the answers; the five seconds after it are.
TEST(CorvaneCProgram, GrabsWithoutAWindow) {
    ASSERT_TRUE(TestClips().made);
    std::string output = RunCorvanePeer("grab " + Quote(TestClips()["seconds.mpg"]) + " 0 1 3 2 0 50");
    std::vector<int> grabs = NumbersAfter(output, "grab");
    // 50 lies past the four-second clip, so it gets the last colour, white.
    const GrabCase expected[] = {{1, kGreen}, {3, kWhite}, {2, kBlue}, {0, kRed}, {50, kWhite}};
    // Five numbers per answer: result, second, then blue, green, red.
    ASSERT_EQ(grabs.size(), 5u * std::size(expected)) << output;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Each answer takes five consecutive numbers, starting at i * 5.
        const int* g = &grabs[i * 5];
        EXPECT_EQ(g[0], 0) << output;
        EXPECT_EQ(g[1], expected[i].second);
        EXPECT_TRUE(Near({g[2], g[3], g[4]}, expected[i].colour)) << "second " << expected[i].second;
    }
    EXPECT_NE(output.find("unloaded"), std::string::npos) << output;

    output = RunCorvanePeer("grab " + Quote(TestClips()["empty.avi"]) + " 0 1");
    EXPECT_EQ(NumbersAfter(output, "grab").at(0), -1) << output;
    EXPECT_NE(output.find("unloaded"), std::string::npos) << output;
}

}  // namespace
