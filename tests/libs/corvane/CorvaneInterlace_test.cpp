// Interlaced clips on the disc: camcorder and broadcast video made here from a white bar that
// moves a step every field, woven into interlaced frames of either field order and encoded as
// cameras do, some flagged with the other order than their pictures have, one joined from two
// pieces of different orders. The converted title's flags are read with ffprobe, and its decoded
// frames are split into their fields to see where the bar is in each: an interlaced title shows
// the source's two moments in the two fields of a frame, the earlier one in the field shown
// first, so the bar never steps back from field to field, and keeps to the DVD player's video
// buffer.
#include <gtest/gtest.h>

#include "libs/corvane/CorvaneDLL.h"
#include "platform/win32/Windows.h"
#include "tests/support/CorvaneLibrary.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Shell.h"
#include "tests/support/VbvCheck.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_vcl::Ffmpeg;
using testing_vcl::Ffprobe;
using testing_vcl::Quote;
using testing_vcl::Shell;

// The bar: 32 pixels wide, at x = kBarStart + speed * n in the n-th field (the n-th picture of
// the source drawn at the field rate), white on black.
constexpr int kBarStart = 20;
constexpr int kBarWidth = 32;
constexpr double kSeconds = 1.6;

struct FieldCase {
    const char* file;
    int width, height;
    const char* fieldRate;    // the pictures drawn a second, one a field
    int speed;                // pixels a field
    const char* weave;        // tinterlace's mode; "" for a progressive source of half the rate
    const char* codec;        // ffmpeg's options for the source
    int standard;             // the disc: 1 NTSC, 2 PAL
    const char* fieldOrder;   // ffprobe's for the title
    const char* flags = "";   // setfield's mode: the order the frames are flagged with, whatever their pictures
};

const char kX264Fields[] = "-c:v libx264 -preset ultrafast -flags +ildct+ilme -pix_fmt yuv420p";

const FieldCase kFieldCases[] = {
    // HDV: 1440x1080 MPEG-2, 25 frames of two fields, top first, on a PAL disc.
    {"hdv.ts", 1440, 1080, "50", 12, "interleave_top", "-c:v mpeg2video -flags +ildct+ilme -b:v 15M", 2, "tt"},
    // A camcorder's interlaced H.264 in MPEG-TS, at a quarter of 1080i's size.
    {"avchd.ts", 960, 540, "50", 8, "interleave_top", kX264Fields, 2, "tt"},
    // Bottom first: the transport stream's field order says top first, the frames say otherwise.
    {"bottom_first.ts", 960, 540, "50", 8, "interleave_bottom", kX264Fields, 2, "bb"},
    // NTSC DV, bottom first, on an NTSC disc.
    {"ntsc.dv", 720, 480, "60000/1001", 5, "interleave_bottom", "-c:v dvvideo -pix_fmt yuv411p", 1, "bb"},
    // The same on a PAL disc: a frame in six is left out, the fields of the others are kept.
    {"ntsc_on_pal.dv", 720, 480, "60000/1001", 5, "interleave_bottom", "-c:v dvvideo -pix_fmt yuv411p", 2, "bb"},
    // 25 frames on an NTSC disc: a frame in five would be shown twice, so the pictures are whole.
    {"pal_on_ntsc.ts", 960, 540, "50", 8, "interleave_top", kX264Fields, 1, "progressive"},
    // A progressive source stays progressive.
    {"progressive.mp4", 960, 540, "25", 8, "", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p", 2, "progressive"},
    // Flags that contradict the pictures: the pictures' order is kept.
    {"top_flagged_bottom.ts", 960, 540, "50", 8, "interleave_top", kX264Fields, 2, "tt", "bff"},
    {"bottom_flagged_top.ts", 1440, 1080, "50", 12, "interleave_bottom", "-c:v mpeg2video -flags +ildct+ilme -b:v 15M", 2, "bb", "tff"},
    {"ntsc_top_flagged_bottom.ts", 720, 480, "60000/1001", 5, "interleave_top", kX264Fields, 1, "tt", "bff"},
};

bool MakeSource(const FieldCase& c, const std::string& path) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    const std::string bar = "color=c=black:s=" + size + ":r=" + c.fieldRate + ":d=" + std::to_string(kSeconds) +
                            "[bg];color=c=white:s=" + std::to_string(kBarWidth) + "x" + std::to_string(c.height) +
                            ":r=" + c.fieldRate + "[bar];[bg][bar]overlay=x='" + std::to_string(kBarStart) + "+" +
                            std::to_string(c.speed) + "*n':y=0:eval=frame:shortest=1";
    std::string weave = *c.weave ? std::string(" -vf tinterlace=mode=") + c.weave : std::string();
    if (*c.flags) weave += std::string(",setfield=") + c.flags;
    return Ffmpeg("-f lavfi -i \"" + bar + "\"" + weave + " " + c.codec + " -an", path);
}

// ffprobe's field order of the title's picture stream, and each of its first frames' flags as
// "interlaced,top first".
std::string StreamFieldOrder(const std::string& file) {
    std::string order = Ffprobe("-select_streams v:0 -show_entries stream=field_order -of csv=p=0", file);
    while (!order.empty() && (order.back() == '\n' || order.back() == ',')) order.pop_back();
    return order;
}
std::vector<std::string> FrameFlags(const std::string& file, int frames) {
    std::istringstream lines(Ffprobe("-select_streams v:0 -read_intervals %+#" + std::to_string(frames) +
                                     " -show_entries frame=interlaced_frame,top_field_first -of csv=p=0", file));
    std::vector<std::string> flags;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() >= 3) flags.push_back(line.substr(0, 3));
    }
    return flags;
}

// The progressive_sequence bit of every sequence extension in the file: "1" or "0" each.
std::string ProgressiveSequenceBits(const std::string& file) {
    const std::string bytes = testing_vcl::ReadText(file);
    const std::string extension("\0\0\1\xB5", 4);
    std::string bits;
    for (std::size_t at = bytes.find(extension); at != std::string::npos && at + 6 <= bytes.size();
         at = bytes.find(extension, at + 4)) {
        const auto identifier = static_cast<unsigned char>(bytes[at + 4]) >> 4;
        if (identifier == 1) bits += (static_cast<unsigned char>(bytes[at + 5]) & 0x08) ? '1' : '0';
    }
    return bits;
}

// The luma of the title's frames, each width x height bytes.
std::vector<std::string> Frames(const std::string& file, int width, int height) {
    std::string bytes = Shell("ffmpeg -nostdin -v error -i " + Quote(file) + " -map 0:v -f rawvideo -pix_fmt gray -");
    const std::size_t size = static_cast<std::size_t>(width) * height;
    std::vector<std::string> frames;
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) frames.push_back(bytes.substr(at, size));
    return frames;
}

// The bar's middle in one field (0 top, 1 bottom) of a frame: the mean column of its light.
double BarMiddle(const std::string& frame, int width, int field) {
    double sum = 0, weight = 0;
    for (std::size_t row = field; (row + 1) * width <= frame.size(); row += 2) {
        for (int x = 0; x < width; ++x) {
            const double light = static_cast<unsigned char>(frame[row * width + x]) - 40.0;
            if (light <= 0) continue;
            sum += light * x;
            weight += light;
        }
    }
    return weight > 0 ? sum / weight : -1.0;
}

// Which field of the source, counted from its first, a middle in the title shows.
double SourceFieldOf(double middle, const FieldCase& c, int titleWidth) {
    const double sourceMiddle = (middle + 0.5) * c.width / titleWidth - 0.5;
    return (sourceMiddle - kBarStart - (kBarWidth - 1) / 2.0) / c.speed;
}

// The title says how it is scanned where a player reads it: the sequences' progressive flag, each
// picture's interlaced and top-field-first flags (as ffprobe reads them), and the field order.
void ExpectScan(const std::string& output, const std::string& order) {
    EXPECT_EQ(StreamFieldOrder(output), order);
    const std::string flags = order == "tt" ? "1,1" : order == "bb" ? "1,0" : "0,0";
    const std::vector<std::string> frameFlags = FrameFlags(output, 4);
    ASSERT_EQ(frameFlags.size(), 4u);
    for (const std::string& flag : frameFlags) EXPECT_EQ(flag, flags) << "interlaced_frame,top_field_first";
    const std::string sequences = ProgressiveSequenceBits(output);
    ASSERT_FALSE(sequences.empty());
    EXPECT_EQ(sequences.find(order == "progressive" ? '0' : '1'), std::string::npos) << "progressive_sequence " << sequences;
}

// Each frame of the title shows in the field it shows first the first field of a source frame,
// and in the other the source's next field, as far from it as in the source.
void ExpectSourceMoments(const FieldCase& c, const std::string& source, const std::vector<std::string>& frames, int first) {
    // The weave may begin the source's frames on either of the drawn pictures.
    const std::vector<std::string> sourceFrames = Frames(source, c.width, c.height);
    ASSERT_GE(sourceFrames.size(), 4u);
    const double sourceEarlier = SourceFieldOf(BarMiddle(sourceFrames[2], c.width, first), c, c.width);
    const double sourceGap = SourceFieldOf(BarMiddle(sourceFrames[2], c.width, 1 - first), c, c.width) - sourceEarlier;
    ASSERT_NEAR(sourceGap, 1.0, 0.25) << "the source's fields show two moments";
    // Frames away from the ends, where the bar is well inside the picture.
    for (std::size_t i = 4; i + 4 < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const double earlier = SourceFieldOf(BarMiddle(frames[i], 720, first), c, 720);
        const double later = SourceFieldOf(BarMiddle(frames[i], 720, 1 - first), c, 720);
        EXPECT_NEAR(std::remainder(earlier - sourceEarlier, 2.0), 0.0, 0.25) << "a source frame's first field at " << earlier;
        EXPECT_NEAR(later - earlier, sourceGap, 0.25) << "the source's next field";
    }
}

// Field after field, as the player shows them, the bar moves on by one field of the source.
void ExpectFieldsStepForward(const FieldCase& c, const std::vector<std::string>& frames, int first) {
    std::vector<double> shown;
    for (std::size_t i = 4; i + 4 < frames.size(); ++i) {
        shown.push_back(SourceFieldOf(BarMiddle(frames[i], 720, first), c, 720));
        shown.push_back(SourceFieldOf(BarMiddle(frames[i], 720, 1 - first), c, 720));
    }
    ASSERT_GE(shown.size(), 100u);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i] - shown[i - 1], 1.0, 0.25) << "from field " << i - 1 << " at " << shown[i - 1];
    }
}

class CorvaneInterlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(corvane_.Bind()) << "CorvaneDLL.so beside the test program";
        window_ = Win32_CreateWindow([](UINT, WPARAM, LPARAM) -> LRESULT { return 0; }, false, "");
        ASSERT_NE(window_, nullptr);
        ASSERT_FALSE(folder_.Path().empty());
    }
    void TearDown() override {
        corvane_.Unbind();
        if (window_) Win32_DestroyWindow(window_);
    }

    int Convert(const std::string& source, int standard, const std::string& output) {
        const char* frame = standard == 2 ? "720:576" : "720:480";
        const char* rate = standard == 2 ? "25" : "30000/1001";
        return convert_(window_, 2, source.c_str(), "1", "0", "48000", "16:9", "mpeg2", "dvd", "6000", "192", frame, frame,
                        "MyVideo", "MyVideo", "MyVideo", rate, "0", "0", output.c_str(), "0", "0", 0, standard, "ac3", 2);
    }

    testing_vcl::TTempFolder folder_{"corvane_interlace"};
    testing_vcl::TCorvaneLibrary corvane_;
    X_SetPar_D2MPEG_fn& convert_ = corvane_.X_SetPar_D2MPEG;
    HWND window_ = nullptr;
};

TEST_F(CorvaneInterlaceTest, InterlacedSourcesKeepTheirFieldsAndFieldOrder) {
    for (const auto& c : kFieldCases) {
        SCOPED_TRACE(std::string(c.file) + (c.standard == 2 ? " on PAL" : " on NTSC"));
        const std::string source = folder_[c.file];
        ASSERT_TRUE(MakeSource(c, source)) << "ffmpeg could not make the source";
        const std::string output = folder_["title.vob"];
        ASSERT_EQ(Convert(source, c.standard, output), 0);
        const std::string order = c.fieldOrder;
        ExpectScan(output, order);
        const testing_vcl::TVbvReport buffer = testing_vcl::CheckVbvFile(output);
        EXPECT_TRUE(buffer.Passes()) << buffer.Describe();
        const std::vector<std::string> frames = Frames(output, 720, c.standard == 2 ? 576 : 480);
        ASSERT_GE(frames.size(), 30u);
        if (order != "progressive") ExpectSourceMoments(c, source, frames, order == "tt" ? 0 : 1);
    }
}

// A clip joined from two pieces woven in different orders: top field first, then bottom field
// first, its frames flagged as each piece is or all as the first piece.
struct JoinCase {
    const char* file;
    const char* secondFlags;   // setfield's mode for the second piece
};
const JoinCase kJoins[] = {{"joined.ts", "bff"}, {"joined_flagged_top.ts", "tff"}};

TEST_F(CorvaneInterlaceTest, AClipWhoseFieldOrderChangesPartWayStepsForwardInEveryField) {
    // Twice as long as the others, at half the speed: 160 fields, 80 in each piece.
    const FieldCase c{"joined", 960, 540, "50", 4, "", kX264Fields, 2, "tt"};
    const std::string bar = "color=c=black:s=960x540:r=50:d=" + std::to_string(2 * kSeconds) + "[bg];color=c=white:s=" +
                            std::to_string(kBarWidth) + "x540:r=50[bar];[bg][bar]overlay=x='" + std::to_string(kBarStart) +
                            "+4*n':y=0:eval=frame:shortest=1";
    for (const JoinCase& join : kJoins) {
        SCOPED_TRACE(join.file);
        const std::string pieces =
            "[0:v]split[a][b];[a]trim=0:1.6,setpts=PTS-STARTPTS,tinterlace=mode=interleave_top,setfield=tff[x];"
            "[b]trim=1.6:3.2,setpts=PTS-STARTPTS,tinterlace=mode=interleave_bottom,setfield=" +
            std::string(join.secondFlags) + "[y];[x][y]concat=n=2:v=1:a=0[v]";
        const std::string source = folder_[join.file];
        ASSERT_TRUE(Ffmpeg("-f lavfi -i \"" + bar + "\" -filter_complex \"" + pieces + "\" -map \"[v]\" " + kX264Fields + " -an",
                           source))
            << "ffmpeg could not make the source";
        const std::string output = folder_["title.vob"];
        ASSERT_EQ(Convert(source, 2, output), 0);
        ExpectScan(output, "tt");
        const std::vector<std::string> frames = Frames(output, 720, 576);
        ASSERT_GE(frames.size(), 78u);
        ExpectFieldsStepForward(c, frames, 0);
    }
}

}  // namespace
