// The media library on the less common files people bring: a picture that rests while the
// sound goes on, several sound tracks, sound bit rates the container does not state, a clip
// without sound; and on the output side: the work file in a shared folder, and a full disk.
#include <gtest/gtest.h>

#include "libs/corvane/CorvaneDLL.h"
#include "platform/win32/Windows.h"
#include "tests/support/CorvaneLibrary.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Shell.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_vcl::Ffmpeg;
using testing_vcl::Ffprobe;
using testing_vcl::Quote;
using testing_vcl::Shell;

// A red picture for two seconds, then (fifteen seconds later by its time stamps) a blue one for
// two, while a tone runs the whole twenty seconds: a slide show, or a screen recording whose
// screen rests.
const char* kRestingPicture =
    "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 -filter_complex "
    "\"color=c=red:s=320x240:r=25:d=2[a];color=c=blue:s=320x240:r=25:d=2[b];"
    "[a][b]concat=n=2:v=1:a=0,setpts='if(gte(N,50),PTS+15/TB,PTS)'[v]\" -map \"[v]\" -map 0:a -fps_mode passthrough "
    "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac";

// The channels of aevalsrc, each a 440 Hz tone at -6 dBFS, all in step.
std::string LoudChannels(int count) {
    std::string channels;
    for (int i = 0; i < count; ++i) channels += (i ? "|" : "") + std::string("0.5*sin(2*PI*440*t)");
    return channels;
}

// The clips, made once in a temporary folder that goes at exit.
struct Clips : testing_vcl::TTempFolder {
    bool made = false;

    Clips() : TTempFolder("corvane_unusual") {
        if (Path().empty()) return;
        const std::string picture = "-f lavfi -i color=c=red:s=320x240:r=25:d=2 ";
        const std::string tone = "-f lavfi -i sine=frequency=1000:sample_rate=48000:duration=2 ";
        const std::string quiet = "-f lavfi -i anullsrc=r=48000:cl=stereo ";
        const std::string h264 = "-c:v libx264 -preset ultrafast -pix_fmt yuv420p ";
        made = Ffmpeg(kRestingPicture, (*this)["resting.mkv"]) &&
               // And the other way round: the picture runs twenty seconds, the sound rests from
               // 2 s to 17 s by its time stamps.
               Ffmpeg("-f lavfi -i color=c=red:s=320x240:r=25:d=20 -f lavfi -i sine=frequency=440:sample_rate=48000:"
                      "duration=4 -af \"asetpts='if(gte(T,2),PTS+15/TB,PTS)'\" " + h264 + "-c:a pcm_s16le",
                      (*this)["resting_sound.mkv"]) &&
               // A picture of three seconds with twelve of sound.
               Ffmpeg("-f lavfi -i color=c=0x00FF00:s=320x240:r=25:d=3 -f lavfi -i sine=frequency=440:sample_rate=48000:"
                      "duration=12 " + h264 + "-c:a aac",
                      (*this)["short_picture.mkv"]) &&
               // An MPEG-TS with English AC-3 5.1 (the tone) and French MP2 (silence), no default.
               Ffmpeg(picture + tone + quiet + "-map 0:v -map 1:a -map 2:a -t 2 -c:v mpeg2video -c:a:0 ac3 -ac:a:0 6 "
                      "-b:a:0 192k -c:a:1 mp2 -b:a:1 384k -metadata:s:a:0 language=eng -metadata:s:a:1 language=fre",
                      (*this)["two_tracks.ts"]) &&
               // Silence first, the tone second, and the second marked as the default.
               Ffmpeg(picture + quiet + tone + "-map 0:v -map 1:a -map 2:a -t 2 " + h264 +
                      "-c:a mp2 -metadata:s:a:0 language=eng -metadata:s:a:1 language=fre "
                      "-disposition:a:0 0 -disposition:a:1 default",
                      (*this)["default_second.mkv"]) &&
               // Sound whose container states no bit rate of its own.
               Ffmpeg("-f lavfi -i color=c=red:s=320x240:r=25:d=4 -f lavfi -i sine=frequency=440:sample_rate=48000:"
                      "duration=4 " + h264 + "-c:a aac -b:a 128k",
                      (*this)["aac.mkv"]) &&
               Ffmpeg("-f lavfi -i color=c=red:s=320x240:r=25:d=4 -f lavfi -i sine=frequency=440:sample_rate=48000:"
                      "duration=4 " + h264 + "-c:a aac -b:a 128k",
                      (*this)["aac.ts"]) &&
               Ffmpeg("-f lavfi -i color=c=red:s=320x240:r=25:d=4 -f lavfi -i sine=frequency=440:sample_rate=48000:"
                      "duration=4 -c:v libvpx -b:v 200k -c:a libopus -b:a 96k",
                      (*this)["opus.webm"]) &&
               Ffmpeg("-f lavfi -i color=c=red:s=320x240:r=25:d=4 -f lavfi -i sine=frequency=440:sample_rate=44100:"
                      "duration=4 -c:v libtheora -q:v 5 -c:a libvorbis -b:a 128k",
                      (*this)["vorbis.ogg"]) &&
               Ffmpeg("-f lavfi -i color=c=red:s=320x240:r=25:d=3 " + h264 + "-an", (*this)["silent.mp4"]) &&
               // Every channel of a 5.1 mix at -6 dBFS, in step: its stereo mix sums them.
               Ffmpeg(picture + "-f lavfi -i \"aevalsrc=" + LoudChannels(6) + ":s=48000:d=2:c=5.1\" " + h264 + "-c:a flac",
                      (*this)["loud51.mkv"]) &&
               // The same six channels where the file names no layout.
               Ffmpeg(picture + "-f lavfi -i \"aevalsrc=" + LoudChannels(6) + ":s=48000:d=2\" " + h264 + "-c:a pcm_s16le",
                      (*this)["loud6.mkv"]) &&
               Ffmpeg(picture + "-f lavfi -i \"aevalsrc=" + LoudChannels(2) + ":s=48000:d=2:c=stereo\" " + h264 +
                      "-c:a pcm_s16le",
                      (*this)["loud_stereo.mkv"]) &&
               // Motion JPEG in AVI, whose sizes the test rewrites.
               Ffmpeg("-f lavfi -i color=c=gray:s=160x120:r=25:d=1 -c:v mjpeg -pix_fmt yuvj420p", (*this)["small.avi"]) &&
               // Pictures that keep the encoder busy: a few megabytes of output.
               Ffmpeg("-f lavfi -i testsrc2=s=720x480:r=25:d=6 " + h264 + "-crf 30 -an", (*this)["busy.mp4"]);
    }
};

const Clips& TestClips() {
    static Clips clips;
    return clips;
}

// What ffprobe counts in a VOB: seconds of pictures and of AC-3 sound.
struct Lengths {
    double pictureSec = 0;
    double soundSec = 0;
};
Lengths LengthsOf(const std::string& vob) {
    Lengths lengths;
    auto frames = [&](const char* stream) {
        return std::atof(Ffprobe("-count_frames -select_streams " + std::string(stream) +
                                 " -show_entries stream=nb_read_frames -of csv=p=0", vob)
                             .c_str());
    };
    lengths.pictureSec = frames("v:0") * 1001.0 / 30000.0;
    lengths.soundSec = frames("a:0") * 1536.0 / 48000.0;
    return lengths;
}

// The colour in the middle of the picture at a time, as "r,g,b" rounded to red, blue or other.
std::string ColourAt(const std::string& vob, double second) {
    std::string bytes = Shell("ffmpeg -nostdin -v error -ss " + std::to_string(second) + " -i " + Quote(vob) +
                            " -frames:v 1 -vf crop=2:2 -f rawvideo -pix_fmt rgb24 -");
    if (bytes.size() < 3) return "none";
    const int r = static_cast<unsigned char>(bytes[0]), g = static_cast<unsigned char>(bytes[1]),
              b = static_cast<unsigned char>(bytes[2]);
    if (r > 200 && g < 60 && b < 60) return "red";
    if (b > 200 && r < 60 && g < 60) return "blue";
    if (g > 200 && r < 60 && b < 60) return "green";
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

// The VOB's sound from its first sample, 48 kHz mono.
std::vector<std::int16_t> SoundOf(const std::string& vob) {
    const std::string bytes = Shell("ffmpeg -nostdin -v quiet -i " + Quote(vob) + " -map 0:a:0 -f s16le -ac 1 -ar 48000 -");
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Whether half a second of the sound from a time holds a tone (louder than -30 dB).
bool ToneAt(const std::vector<std::int16_t>& sound, double second) {
    constexpr int kTone = 1036;   // -30 dB of full scale
    const std::size_t from = static_cast<std::size_t>(second * 48000);
    for (std::size_t i = from; i < from + 24000 && i < sound.size(); ++i)
        if (std::abs(sound[i]) > kTone) return true;
    return false;
}

// The loudest sample of the VOB's sound, in dB (-91 for digital silence).
double LoudestDb(const std::string& vob) {
    std::string log = Shell("ffmpeg -nostdin -i " + Quote(vob) + " -map 0:a:0 -af volumedetect -f null -", testing_vcl::TCommandLog::Kept);
    auto at = log.find("max_volume:");
    return at == std::string::npos ? -999.0 : std::atof(log.c_str() + at + 11);
}

float FloatOf(std::int32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// A fresh binding of the module for each test, a window of ours, and an output folder.
class CorvaneUnusualTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TestClips().made) << "ffmpeg could not make the test clips";
        ASSERT_TRUE(corvane_.Bind()) << "CorvaneDLL.so beside the test program";
        window_ = Win32_CreateWindow([](UINT, WPARAM, LPARAM) -> LRESULT { return 0; }, false, "");
        ASSERT_NE(window_, nullptr);
        ASSERT_FALSE(out_.Path().empty());
    }
    void TearDown() override {
        corvane_.Unbind();
        if (window_) Win32_DestroyWindow(window_);
    }

    // A clip encode to NTSC 4:3 with the arguments the program passes.
    int Convert(const std::string& source, const std::string& start, const std::string& duration, const std::string& output) {
        return convert_(window_, 2, source.c_str(), "1", start.c_str(), "48000", "4:3", "mpeg2", "dvd", "4000", "192",
                        "720:480", "720:480", "MyVideo", "MyVideo", "MyVideo", "30000/1001", "0", "0", output.c_str(), "0",
                        duration.c_str(), 0, 1, "ac3", 2);
    }
    std::string LastError() const { return corvane_.LastError(); }
    std::string LastNote() const { return corvane_.LastNote(); }
    std::vector<std::string> FolderEntries(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    testing_vcl::TTempFolder out_{"corvane_unusual_out"};
    testing_vcl::TCorvaneLibrary corvane_;
    X_SetPar_D2MPEG_fn& convert_ = corvane_.X_SetPar_D2MPEG;
    X_GetFileinfo_GetPic_fn& info_ = corvane_.X_GetFileinfo_GetPic;
    X_GetLastErrorText_fn& lastError_ = corvane_.X_GetLastErrorText;
    X_GetLastNoteText_fn& lastNote_ = corvane_.X_GetLastNoteText;
    HWND window_ = nullptr;
};

// ---- a picture that rests -------------------------------------------------------------------

// The title is as long as the clip (its longer stream, within the trim); across a gap in the
// picture's time stamps the last picture stays, and the sound runs on beside it. A gap in the
// sound's is silence, and the sound after it stays where it belongs.
TEST_F(CorvaneUnusualTest, APictureThatRestsIsHeldWhileTheSoundGoesOn) {
    struct RestCase {
        const char* file;
        const char* start;
        const char* duration;
        double seconds;
        std::vector<std::pair<double, const char*>> colours;   // output second, colour
        std::vector<std::pair<double, bool>> sound;             // output second, a tone there
    };
    const RestCase cases[] = {
        {"resting.mkv", "0", "0", 20.0, {{1.0, "red"}, {10.0, "red"}, {16.5, "red"}, {18.0, "blue"}}, {{10.0, true}, {19.0, true}}},
        {"resting.mkv", "1", "10", 10.0, {{0.5, "red"}, {9.5, "red"}}, {{9.0, true}}},
        {"resting.mkv", "10", "0", 10.0, {{1.0, "red"}, {8.0, "blue"}}, {{9.0, true}}},
        {"short_picture.mkv", "0", "0", 12.0, {{1.0, "green"}, {11.0, "green"}}, {{11.0, true}}},
        {"resting_sound.mkv", "0", "0", 20.0, {{1.0, "red"}, {19.0, "red"}}, {{1.0, true}, {10.0, false}, {18.0, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " from " + c.start + " for " + c.duration);
        const std::string output = out_["rest.vob"];
        ASSERT_EQ(Convert(TestClips()[c.file], c.start, c.duration, output), 0) << LastError();
        const Lengths lengths = LengthsOf(output);
        EXPECT_NEAR(lengths.pictureSec, c.seconds, 0.3);
        EXPECT_NEAR(lengths.soundSec, lengths.pictureSec, 0.1) << "the sound as long as the picture";
        for (const auto& [second, colour] : c.colours) EXPECT_EQ(ColourAt(output, second), colour) << "at " << second << " s";
        const std::vector<std::int16_t> sound = SoundOf(output);
        for (const auto& [second, tone] : c.sound) EXPECT_EQ(ToneAt(sound, second), tone) << "sound at " << second << " s";
        fs::remove(output);
    }
}

// The clip editor's pictures agree with the disc: at a second inside the rest, the picture
// still shown.
TEST_F(CorvaneUnusualTest, TheGrabberShowsThePictureThatRests) {
    auto init = corvane_.X_GetFrame_Init;
    auto next = corvane_.X_Set_NextFrame_Time;
    auto frame = corvane_.X_Get_Frame;
    auto uninit = corvane_.X_GetFrame_UnInit;
    ASSERT_TRUE(init && next && frame && uninit);
    const std::string path = TestClips()["resting.mkv"];
    // Without a window the frame call waits for the answer.
    ASSERT_EQ(init(nullptr, 2, path.c_str(), "", "10"), 0);
    const std::pair<int, const char*> grabs[] = {{10, "red"}, {1, "red"}, {16, "red"}, {18, "blue"}, {5, "red"}};
    bool first = true;
    for (const auto& [second, colour] : grabs) {
        if (!first) next(second);
        first = false;
        std::uint8_t* pixels = nullptr;
        std::int32_t shown = -1;
        ASSERT_EQ(frame(40, 30, nullptr, &pixels, &shown), 0) << "at " << second << " s";
        const int b = pixels[(15 * 40 + 20) * 3], g = pixels[(15 * 40 + 20) * 3 + 1], r = pixels[(15 * 40 + 20) * 3 + 2];
        const std::string seen = r > 200 && g < 60 && b < 60 ? "red" : b > 200 && r < 60 && g < 60 ? "blue" : "other";
        EXPECT_EQ(seen, colour) << "at " << second << " s";
    }
    uninit();
}

// ---- several sound tracks ---------------------------------------------------------------------

// The track the file marks as default, else the first, is taken, whatever its bit rate; the
// information record describes that track, and the log is told which one it is.
TEST_F(CorvaneUnusualTest, TheDefaultSoundTrackElseTheFirstIsTakenAndNamed) {
    struct TrackCase {
        const char* file;
        int channels;
        std::vector<const char*> said;
    };
    const TrackCase cases[] = {
        {"two_tracks.ts", 6, {"2 sound tracks", "track 1 (eng, ac3, 5.1", "the first", "make it the file's default"}},
        {"default_second.mkv", 1, {"2 sound tracks", "track 2 (fre, mp2, mono", "the file's default"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string output = out_["tracks.vob"];
        ASSERT_EQ(Convert(TestClips()[c.file], "0", "0", output), 0) << LastError();
        EXPECT_GT(LoudestDb(output), -30.0) << "the tone's track, not the silent one";
        const std::string note = LastNote();
        for (const char* words : c.said) EXPECT_NE(note.find(words), std::string::npos) << note;
        std::int32_t record[10] = {};
        std::string path = TestClips()[c.file];
        ASSERT_EQ(info_(path.data(), 10, record), 0);
        EXPECT_EQ(record[7], c.channels) << "the record describes the taken track";
        fs::remove(output);
    }
    // A clip with one track has nothing to tell, and the note is the last encode's only.
    ASSERT_EQ(Convert(TestClips()["aac.mkv"], "0", "0", out_["one.vob"]), 0);
    EXPECT_EQ(LastNote(), "");
}

// ---- loud sound mixed down ----------------------------------------------------------------------

// The loudest sample of the VOB's sound (both sides, full scale 1) and how many sit at full scale.
struct Peak {
    double loudest = 0;
    std::size_t clipped = 0;
};
Peak PeakOf(const std::string& vob) {
    const std::string bytes = Shell("ffmpeg -nostdin -v quiet -i " + Quote(vob) + " -map 0:a:0 -f s16le -ac 2 -");
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    Peak peak;
    for (std::int16_t sample : samples) {
        const int size = std::abs(static_cast<int>(sample));
        peak.loudest = std::max(peak.loudest, size / 32768.0);
        if (size >= 32767) ++peak.clipped;
    }
    return peak;
}

// A mix down to stereo adds channels into each side: loud channels in step never sum past full
// scale, and the mix is as loud as its channels; stereo keeps its level.
TEST_F(CorvaneUnusualTest, LoudChannelsMixDownWithoutClipping) {
    struct LoudCase {
        const char* file;
        double peakDb;
    };
    const LoudCase cases[] = {{"loud51.mkv", -6.0}, {"loud6.mkv", -6.0}, {"loud_stereo.mkv", -6.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string output = out_["loud.vob"];
        ASSERT_EQ(Convert(TestClips()[c.file], "0", "0", output), 0) << LastError();
        const Peak peak = PeakOf(output);
        EXPECT_EQ(peak.clipped, 0u);
        EXPECT_NEAR(20 * std::log10(std::max(peak.loudest, 1e-6)), c.peakDb, 1.0);
        fs::remove(output);
    }
}

// ---- pictures too large ---------------------------------------------------------------------------

// A copy of a motion JPEG AVI that states pictures of width x height, in its headers and in
// each picture's own: a few kilobytes on disk however large.
bool WriteAviOfSize(const std::string& from, const std::string& to, int width, int height) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto little = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    auto big16 = [&](std::size_t at, int value) {
        bytes[at] = static_cast<char>(value >> 8);
        bytes[at + 1] = static_cast<char>(value);
    };
    const std::size_t main = bytes.find("avih"), format = bytes.find("strf");
    if (main == std::string::npos || format == std::string::npos) return false;
    little(main + 8 + 32, width);   // the main header's width and height
    little(main + 8 + 36, height);
    little(format + 8 + 4, width);  // the picture format's
    little(format + 8 + 8, height);
    // Each picture's start of frame: marker, length, precision, height, width.
    for (std::size_t at = bytes.find("\xff\xc0"); at != std::string::npos; at = bytes.find("\xff\xc0", at + 2)) {
        big16(at + 5, height);
        big16(at + 7, width);
    }
    std::ofstream out(to, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// A YUV4MPEG stream of one picture that states width x height, with bytes of the picture's
// whole size (the stated size, when smaller than 200 kB) or of 8.
void WriteYuv4mpeg(const std::string& path, int width, int height) {
    const long long whole = static_cast<long long>(width) * height * 3 / 2;
    std::string data(whole <= 200000 ? static_cast<std::size_t>(whole) : 8u, '\x80');
    testing_vcl::WriteText(path, "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) +
                                     " F25:1 Ip A1:1 C420jpeg\nFRAME\n" + data);
}

// The information call and the encode refuse the same pictures, with the same reason that says
// they are too large, before any is decoded; the largest size taken is taken by both.
TEST_F(CorvaneUnusualTest, PicturesTooLargeAreRefusedAlikeByTheInformationAndTheEncode) {
    enum class Kind { Avi, Yuv4mpeg };
    struct SizeCase {
        Kind kind;
        int width, height;
        bool taken;
    };
    const SizeCase cases[] = {
        {Kind::Avi, 16000, 16000, false},   {Kind::Avi, 65535, 65535, false},
        {Kind::Yuv4mpeg, 65535, 65535, false}, // FFmpeg itself refuses to open it
        {Kind::Yuv4mpeg, 16000, 16000, false}, {Kind::Yuv4mpeg, 9000, 100, false},
        {Kind::Yuv4mpeg, 8192, 16, true},
    };
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        SCOPED_TRACE(size + (c.kind == Kind::Avi ? " AVI" : " YUV4MPEG"));
        const std::string source = out_[c.kind == Kind::Avi ? "large.avi" : "large.y4m"];
        if (c.kind == Kind::Avi) {
            ASSERT_TRUE(WriteAviOfSize(TestClips()["small.avi"], source, c.width, c.height));
        } else {
            WriteYuv4mpeg(source, c.width, c.height);
        }
        std::int32_t record[10] = {};
        std::string path = source;
        const int informed = info_(path.data(), 10, record);
        const std::string infoReason = LastError();
        const std::string output = out_["large.vob"];
        const int converted = Convert(source, "0", "0", output);
        const std::string convertReason = LastError();
        if (c.taken) {
            EXPECT_EQ(informed, 0) << infoReason;
            EXPECT_EQ(record[3], c.width);
            EXPECT_EQ(converted, 0) << convertReason;
        } else {
            EXPECT_EQ(informed, -1);
            EXPECT_EQ(infoReason, "'" + source + "' has pictures of " + size + ", too large: at most 8192 x 8192 is supported");
            EXPECT_EQ(converted, -1);
            EXPECT_NE(convertReason.find(infoReason), std::string::npos) << convertReason;
            EXPECT_FALSE(fs::exists(output));
        }
        fs::remove(output);
        fs::remove(source);
    }
}

// ---- bit rates the container does not state ------------------------------------------------

TEST_F(CorvaneUnusualTest, TheSoundBitRateIsMeasuredWhereTheFileDoesNotStateIt) {
    struct RateCase {
        const char* file;
        double kbps;       // as encoded; 0: no sound
        int sampleRate;
    };
    const RateCase cases[] = {
        {"aac.mkv", 128, 48000}, {"aac.ts", 128, 48000}, {"opus.webm", 96, 48000}, {"vorbis.ogg", 128, 44100},
        {"silent.mp4", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::int32_t record[10] = {};
        std::string path = TestClips()[c.file];
        ASSERT_EQ(info_(path.data(), 10, record), 0) << LastError();
        EXPECT_EQ(record[6], c.sampleRate);
        if (c.kbps > 0) {
            EXPECT_NEAR(FloatOf(record[8]), c.kbps, c.kbps * 0.35) << "audio kbit/s";
        } else {
            EXPECT_EQ(FloatOf(record[8]), 0.0f);
        }
        EXPECT_GT(FloatOf(record[2]), 0.0f) << "video kbit/s";
    }
}

// ---- the work file ------------------------------------------------------------------------------

// In a shared folder another user may plant links where the encoder writes: none of them is
// followed or replaced but the output's own name, which becomes a file of its own. Whatever
// else holds that name (a FIFO, a folder) is met as it is, in a folder whose name a shell
// would trip over.
TEST_F(CorvaneUnusualTest, WhatIsPlantedBesideTheOutputIsNeverWrittenThrough) {
    testing_vcl::TTempFolder other("corvane_victim");
    const std::string victim = other["precious.txt"];
    testing_vcl::WriteText(victim, "keep me");
    enum class Planted { Link, Fifo, Folder };
    struct PlantCase {
        const char* name;
        Planted planted;
        bool written;
    };
    const PlantCase cases[] = {
        {"a link to another file", Planted::Link, true},
        {"a FIFO", Planted::Fifo, true},
        {"a folder", Planted::Folder, false},
    };
    const std::string folder = out_["-it's \xc3\xa9t\xc3\xa9"];
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string output = folder + "/clip.vob";
    // Where the work file used to be written, through whatever was there.
    ASSERT_EQ(::symlink(victim.c_str(), (output + ".part").c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.planted == Planted::Link) {
            ASSERT_EQ(::symlink(victim.c_str(), output.c_str()), 0);
        }
        if (c.planted == Planted::Fifo) {
            ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
        }
        if (c.planted == Planted::Folder) {
            ASSERT_TRUE(fs::create_directory(output));
        }
        EXPECT_EQ(Convert(TestClips()["aac.mkv"], "0", "1", output), c.written ? 0 : -1) << LastError();
        EXPECT_EQ(testing_vcl::ReadText(victim), "keep me");
        EXPECT_TRUE(fs::is_symlink(output + ".part")) << "the link planted there is left as it was";
        if (c.written) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(output))) << "the output is a file of its own";
            EXPECT_GT(fs::file_size(output), 2048u);
        } else {
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(output)));
            EXPECT_TRUE(fs::is_empty(output));
            EXPECT_NE(LastError().find("can't be renamed"), std::string::npos) << LastError();
        }
        // Nothing else is left beside it: no work file, no copy.
        EXPECT_EQ(FolderEntries(folder).size(), 2u);
        fs::remove(output);
    }
    // A failed encode over a name a link holds leaves the link and makes nothing.
    ASSERT_EQ(::symlink(victim.c_str(), output.c_str()), 0);
    EXPECT_EQ(Convert(TestClips()["aac.mkv"], "60", "0", output), -1);
    EXPECT_EQ(testing_vcl::ReadText(victim), "keep me");
    EXPECT_TRUE(fs::is_symlink(output));
    EXPECT_EQ(FolderEntries(folder).size(), 2u);
}

// ---- a full disk --------------------------------------------------------------------------------

// A file system of one megabyte, mounted for the test where the system allows it.
class SmallDisk {
public:
    SmallDisk() {
        if (folder_.Path().empty()) return;
        mounted_ = ::mount("tmpfs", folder_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    std::string operator[](const std::string& name) const { return folder_[name]; }
    const std::string& Path() const { return folder_.Path(); }

private:
    testing_vcl::TTempFolder folder_{"corvane_small_disk"};
    bool mounted_ = false;
};

// An encode that fills the output folder's disk says so, and what to do; nothing is left there.
TEST_F(CorvaneUnusualTest, AFullDiskIsNamedAndLeavesNothing) {
    SmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no small file system can be mounted here (not root)";
    const std::string output = disk["clip.vob"];
    EXPECT_EQ(Convert(TestClips()["busy.mp4"], "0", "0", output), -1);
    const std::string why = LastError();
    EXPECT_NE(why.find("clip.vob' was not written"), std::string::npos) << why;
    EXPECT_NE(why.find("the disk of the output folder '" + disk.Path() + "' is full"), std::string::npos) << why;
    EXPECT_NE(why.find("choose an output folder on another disk"), std::string::npos) << why;
    EXPECT_TRUE(FolderEntries(disk.Path()).empty());
}

}  // namespace
