// The grabber on the files people bring: camcorder H.264 with B-frames in MPEG-TS and M2TS, and
// the same pictures in the other common containers. Each clip is made here from a grey picture
// whose brightness tells the second (a step each second, half a second early, so that a stream
// that starts a frame or two after the sound still shows the asked second's grey), with a
// moving box and sound, as a camera's would have. The grabber is driven through the module's
// entry points with a window, as the clip editor drives it.
#include <gtest/gtest.h>

#include "libs/corvane/CorvaneDLL.h"
#include "platform/win32/Windows.h"
#include "tests/support/CorvaneLibrary.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Shell.h"
#include "tests/support/TestHelpers.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using testing_vcl::Ffmpeg;
using testing_vcl::Ffprobe;
using testing_vcl::Quote;
using testing_vcl::Shell;

constexpr int kSeconds = 7;
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The grey of second s: luma 30 + 28 s, shown from s - 0.5 on.
const std::string kSecondsPicture = "color=c=black:s=320x240:r=25:d=" + std::to_string(kSeconds) +
                                    ",geq=lum='30+28*trunc(T+0.5)':cb=128:cr=128"
                                    ",drawbox=x='mod(t*90,270)':y=8:w=40:h=40:c=white:t=fill";

// The grey a second's picture has in the blue-green-red bytes handed out (full range).
int GreyOf(int second) { return static_cast<int>(std::lround((30.0 + 28.0 * second - 16.0) * 255.0 / 219.0)); }
// Apart from the next second's grey by 32 levels; coding moves a flat grey by a few.
constexpr int kGreyTolerance = 8;

struct ContainerCase {
    const char* file;
    const char* options;   // ffmpeg's, for the picture and the sound
};

const ContainerCase kContainers[] = {
    // A camcorder's: B-frames, AC-3 sound, MPEG-TS; x264's long GOP leaves one key frame.
    {"camcorder.ts", "-c:v libx264 -preset medium -bf 3 -pix_fmt yuv420p -c:a ac3 -f mpegts"},
    // AVCHD's M2TS: open GOPs of half a second, as camcorders write them.
    {"avchd.m2ts", "-c:v libx264 -preset medium -bf 3 -g 12 -x264-params open-gop=1 -pix_fmt yuv420p -c:a ac3 "
                   "-mpegts_m2ts_mode 1 -f mpegts"},
    // HD broadcast: a key frame every two seconds.
    {"broadcast.ts", "-c:v libx264 -preset medium -bf 3 -g 50 -pix_fmt yuv420p -c:a mp2 -f mpegts"},
    // MPEG-2 with B-frames in a transport and a program stream.
    {"mpeg2.ts", "-c:v mpeg2video -bf 2 -g 25 -b:v 2M -c:a mp2 -f mpegts"},
    {"mpeg2.mpg", "-c:v mpeg2video -bf 2 -g 25 -b:v 2M -c:a mp2 -f vob"},
    // Downloads and phones.
    {"download.mp4", "-c:v libx264 -preset medium -bf 3 -g 50 -pix_fmt yuv420p -c:a aac"},
    {"download.mkv", "-c:v libx264 -preset medium -bf 3 -g 50 -pix_fmt yuv420p -c:a aac"},
    {"phone.mov", "-c:v libx264 -preset medium -bf 3 -g 30 -pix_fmt yuv420p -c:a aac"},
    {"old.avi", "-c:v libx264 -preset medium -bf 3 -g 50 -pix_fmt yuv420p -c:a mp3"},
    {"web.flv", "-c:v libx264 -preset medium -bf 3 -g 50 -pix_fmt yuv420p -c:a aac"},
};

// Asked out of order, so each grab seeks, backwards as well as forwards.
const int kAskedSeconds[] = {3, 0, 5, 1, 6, 2, 4, 1};

// How many of the file's pictures are B-frames.
int BFrames(const std::string& file) {
    const std::string types = Ffprobe("-select_streams v:0 -show_entries frame=pict_type -of csv=p=0", file);
    int count = 0;
    for (char c : types) count += c == 'B';
    return count;
}

using Message = testing_vcl::TCorvaneMessage;

class CorvaneGrabSecondsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.Path().empty());
        ASSERT_TRUE(corvane_.Bind()) << "CorvaneDLL.so beside the test program";
        window_ = testing_vcl::MakeGrabberMessageWindow(messages_);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        corvane_.Unbind();
        if (window_) Win32_DestroyWindow(window_);
    }

    // The next message of the kind after those already taken.
    Message Await(UINT message) {
        Message found{0, 0, 0};
        const bool got = testing_vcl::RunUntil(
            [&] {
                for (std::size_t i = taken_; i < messages_.size(); ++i) {
                    if (messages_[i].message != message) continue;
                    found = messages_[i];
                    taken_ = i + 1;
                    return true;
                }
                return false;
            },
            30000);
        EXPECT_TRUE(got) << "message 0x" << std::hex << message << " never came";
        return found;
    }

    // The grey in the middle of the grabbed picture (away from the moving box), and the second
    // the module says the frame is of.
    int CentreGrey(std::int32_t& second) {
        std::uint8_t* pixels = nullptr;
        second = -1;
        if (frame_(kWidth, kHeight, nullptr, &pixels, &second) != 0 || !pixels) return -1;
        const std::uint8_t* centre = pixels + (static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3;
        return centre[1];
    }

    std::string LastError() { return corvane_.LastError(); }

    testing_vcl::TTempFolder folder_{"corvane_grab_seconds"};
    testing_vcl::TCorvaneLibrary corvane_;
    X_Get_Frame_fn& frame_ = corvane_.X_Get_Frame;
    X_GetFrame_Init_fn& init_ = corvane_.X_GetFrame_Init;
    X_Set_NextFrame_Time_fn& next_ = corvane_.X_Set_NextFrame_Time;
    X_GetFrame_UnInit_fn& uninit_ = corvane_.X_GetFrame_UnInit;
    X_GetLastErrorText_fn& lastError_ = corvane_.X_GetLastErrorText;
    HWND window_ = nullptr;
    std::vector<Message> messages_;
    std::size_t taken_ = 0;
};

TEST_F(CorvaneGrabSecondsTest, GrabberShowsTheAskedSecondInEveryContainer) {
    for (const ContainerCase& c : kContainers) {
        SCOPED_TRACE(c.file);
        const std::string path = folder_[c.file];
        ASSERT_TRUE(Ffmpeg("-f lavfi -i \"" + kSecondsPicture + "\" -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" +
                               std::to_string(kSeconds) + " -t " + std::to_string(kSeconds) + " " + c.options,
                           path))
            << "ffmpeg could not make the clip";
        ASSERT_GT(BFrames(path), 10) << "the clip has B-frames, as a camera's has";
        messages_.clear();
        taken_ = 0;
        // Started at second 0, on the file's first picture.
        init_(window_, 2, path.c_str(), "", "0");
        ASSERT_EQ(Await(CORVANE_WM_MEDIA_INIT_DONE).wParam, 1u) << LastError();
        std::int32_t second = -1;
        EXPECT_NEAR(CentreGrey(second), GreyOf(0), kGreyTolerance) << "the start second's picture";
        for (int asked : kAskedSeconds) {
            SCOPED_TRACE("second " + std::to_string(asked));
            next_(asked);
            const Message ready = Await(CORVANE_WM_MEDIA_FRAME_READY);
            EXPECT_EQ(ready.wParam, 1u) << LastError();
            EXPECT_EQ(ready.lParam, asked);
            EXPECT_NEAR(CentreGrey(second), GreyOf(asked), kGreyTolerance);
            EXPECT_EQ(second, asked);
        }
        uninit_();
        Await(CORVANE_WM_MEDIA_UNINIT_DONE);
    }
}

}  // namespace
