// The media library's length, cost and bit rates on files made here: joined pieces whose clocks
// restart, downloads cut short, files whose data carries no times, each checked against what
// FFmpeg's own tools read from the data.
#include <gtest/gtest.h>

#include "libs/corvane/CorvaneDLL.h"
#include "platform/win32/Windows.h"
#include "tests/support/CorvaneLibrary.h"
#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"

#include <cmath>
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
using testing_vcl::Ffmpeg;
using testing_vcl::Quote;

// What one information call (with its first picture) or one preview picture may read.
constexpr long long kMostBytesPerCall = 16LL << 20;
// The made files' picture rate.
constexpr double kFramesPerSecond = 25.0;
constexpr double kOnePicture = 1.0 / kFramesPerSecond;
// Bit rates within this share of what ffprobe reads.
constexpr double kRateShare = 0.05;

double Probed(const std::string& path, const std::string& entry, const std::string& streams = "");

// Where the picture's and the sound's packets end, as ffprobe reads them (no joining), from the
// file's start.
double ProbedDataEnd(const std::string& path) {
    std::istringstream lines(testing_vcl::Shell("ffprobe -v quiet -show_entries packet=pts_time,duration_time -of csv=p=0 " + Quote(path)));
    double end = 0;
    for (std::string line; std::getline(lines, line);) {
        double at = 0, length = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf", &at, &length) >= 1) end = std::max(end, at + length);
    }
    const double start = Probed(path, "format=start_time");
    return std::isfinite(start) ? end - start : end;
}

// One of ffprobe's figures ("stream=bit_rate" of the first video stream, say); NaN when it has none.
double Probed(const std::string& path, const std::string& entry, const std::string& streams) {
    const std::string text = testing_vcl::Shell("ffprobe -v quiet " + (streams.empty() ? "" : "-select_streams " + streams + " ") +
                                    "-show_entries " + entry + " -of default=nw=1:nk=1 " + Quote(path));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? NAN : value;
}

void Cut(const std::string& from, const std::string& to, double share) {
    const auto bytes = static_cast<long long>(static_cast<double>(fs::file_size(from)) * share);
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::vector<char> block(static_cast<std::size_t>(bytes));
    in.read(block.data(), bytes);
    out.write(block.data(), in.gcount());
}

// Small pictures, quick to make; the joined pieces at a steady 8 Mbit/s, so that their 45 s are
// far more than one call may read.
const std::string kPicture = "-f lavfi -i testsrc2=s=320x240:r=25:d=";
const std::string kSound = "-f lavfi -i sine=frequency=440:sample_rate=48000:d=";
const std::string kSteady = " -b:v 8M -minrate 8M -maxrate 8M -bufsize 2M ";

struct Files : testing_vcl::TTempFolder {
    bool made = false;
    Files() : TTempFolder("corvane_length") {
        if (Path().empty()) return;
        const Files& f = *this;
        auto ts = [&](const std::string& name, int seconds, bool sound) {
            return Ffmpeg(kPicture + std::to_string(seconds) + " " + (sound ? kSound + std::to_string(seconds) : "") +
                              " -c:v mpeg2video" + kSteady + (sound ? "-c:a mp2" : "-an") + " -f mpegts",
                          (*this)[name]);
        };
        made = ts("piece1.ts", 20, true) && ts("piece2.ts", 10, false) && ts("piece3.ts", 15, true) &&
               Ffmpeg(kPicture + "40 " + kSound + "40 -c:v libx264 -preset ultrafast -b:v 2M -c:a aac", (*this)["whole.mkv"]) &&
               Ffmpeg("-i " + Quote((*this)["whole.mkv"]) + " -c copy -movflags +faststart", (*this)["whole.mp4"]) &&
               Ffmpeg("-i " + Quote((*this)["whole.mkv"]) + " -c copy", (*this)["indexlast.mp4"]) &&
               Ffmpeg("-i " + Quote((*this)["whole.mkv"]) + " -c copy -f mpegts -mpegts_m2ts_mode 1", (*this)["whole.m2ts"]) &&
               Ffmpeg("-i " + Quote((*this)["piece1.ts"]) + " -c copy -f vob", (*this)["whole.mpg"]) &&
               Ffmpeg("-i " + Quote((*this)["whole.mkv"]) + " -c:v copy -c:a aac -f flv", (*this)["whole.flv"]) &&
               // The VP8 encoder is slow: few and small pictures.
               Ffmpeg("-f lavfi -i testsrc2=s=160x120:r=25:d=6 " + kSound + "6 -c:v libvpx -deadline realtime -cpu-used 8 "
                      "-b:v 500k -c:a libvorbis", (*this)["whole.webm"]) &&
               Ffmpeg(kPicture + "20 -c:v mpeg4 -q:v 2 -an", (*this)["whole.avi"]) &&
               Ffmpeg(kPicture + "2 -c:v mpeg4 -q:v 2 -an", (*this)["short.avi"]) &&
               Ffmpeg(kPicture + "0.04 -c:v mpeg2video -f mpegts", (*this)["onepicture.ts"]) &&
               Ffmpeg(kPicture + "0.6 " + kSound + "0.6 -c:v mpeg2video" + kSteady + "-c:a mp2 -f mpegts", (*this)["brief.ts"]) &&
               Ffmpeg(kPicture + "0.3 " + kSound + "0.3 -c:v mpeg2video" + kSteady + "-c:a mp2 -output_ts_offset 100 -f mpegts",
                      (*this)["later.ts"]) &&
               Ffmpeg(kPicture + "0.8 " + kSound + "0.8 -c:v mpeg2video" + kSteady + "-c:a mp2 -f mpegts", (*this)["last.ts"]) &&
               Ffmpeg(kPicture + "0.04 -c:v mpeg2video -f vob", (*this)["onepicture.mpg"]) &&
               Ffmpeg(kPicture + "8 " + kSound + "8 -c:v mpeg2video" + kSteady + "-c:a mp2 -f vob", (*this)["piece.mpg"]) &&
               Ffmpeg(kPicture + "1 " + kSound + "1 -c:v mpeg2video" + kSteady + "-c:a mp2 -f vob", (*this)["second.mpg"]) &&
               // Some 65 Mbit/s: its last three seconds hold more than a call may read.
               Ffmpeg("-f lavfi -i testsrc2=s=3200x1800:r=25:d=4 -c:v mjpeg -q:v 1 -pix_fmt yuvj420p", (*this)["fast.mp4"]);
        if (!made) return;
        std::ofstream joined((*this)["joined.ts"], std::ios::binary);
        for (const char* piece : {"piece1.ts", "piece2.ts", "piece3.ts"}) joined << std::ifstream(f[piece], std::ios::binary).rdbuf();
        joined.close();
        // Pieces whose clocks go back less than a second where they are joined.
        std::ofstream rejoined((*this)["rejoined.ts"], std::ios::binary);
        for (const char* piece : {"brief.ts", "piece3.ts", "brief.ts", "brief.ts"})
            rejoined << std::ifstream(f[piece], std::ios::binary).rdbuf();
        rejoined.close();
        // A clock that leaps ahead, then starts again just inside the part read as the tail.
        std::ofstream leaps((*this)["leaps.ts"], std::ios::binary);
        for (const char* piece : {"piece3.ts", "later.ts", "last.ts"}) leaps << std::ifstream(f[piece], std::ios::binary).rdbuf();
        leaps.close();
        // A download with a hole the size of a few calls' reads in it, as a file that was not
        // fetched whole holds: zeros between two recordings.
        std::ofstream holed((*this)["holed.mpg"], std::ios::binary);
        holed << std::ifstream(f["piece.mpg"], std::ios::binary).rdbuf() << std::string(24 << 20, '\0')
              << std::ifstream(f["piece.mpg"], std::ios::binary).rdbuf();
        holed.close();
        // The same where the hole starts within what a demuxer probes for its streams.
        std::ofstream holedEarly((*this)["holedearly.mpg"], std::ios::binary);
        holedEarly << std::ifstream(f["second.mpg"], std::ios::binary).rdbuf() << std::string(24 << 20, '\0')
                   << std::ifstream(f["second.mpg"], std::ios::binary).rdbuf();
        holedEarly.close();
        for (const char* name : {"whole.mkv", "whole.mp4", "whole.m2ts", "whole.flv", "whole.webm", "indexlast.mp4"})
            Cut(f[name], f[std::string("cut.") + fs::path(name).stem().string() + fs::path(name).extension().string()], 0.6);
    }
};

const Files& TestFiles() {
    static Files files;
    return files;
}

class CorvaneLengthTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TestFiles().made) << "ffmpeg could not make the test files";
        ASSERT_TRUE(corvane_.Bind()) << "CorvaneDLL.so beside the test program";
    }
    void TearDown() override {
        corvane_.Unbind();
    }

    long long BytesRead() {
        std::int64_t bytes = 0;
        tally_(&bytes, nullptr);
        return bytes;
    }
    std::string Text(X_GetLastNoteText_fn get) {
        char text[2048] = {};
        get(text, sizeof text);
        return text;
    }
    // The information call with its first picture, as the clip editor makes them.
    int Info(const std::string& path, std::int32_t (&words)[10], long long& bytes) {
        const long long before = BytesRead();
        const int result = info_(path.c_str(), 10, words);
        std::uint8_t* pixels = nullptr;
        std::int32_t second = 0;
        if (result == 0) frame_(words[3], words[4], "2.bmp", &pixels, &second);
        bytes = BytesRead() - before;
        return result;
    }
    // The seconds a note gives after "plays" ("... data plays 24.02 s, ..."); NaN without.
    static double PlaysSeconds(const std::string& note) {
        const auto at = note.find("plays ");
        return at == std::string::npos ? NAN : std::strtod(note.c_str() + at + 6, nullptr);
    }

    testing_vcl::TCorvaneLibrary corvane_;
    X_GetFileinfo_GetPic_fn& info_ = corvane_.X_GetFileinfo_GetPic;
    X_Get_Frame_fn& frame_ = corvane_.X_Get_Frame;
    X_GetFrame_Init_fn& init_ = corvane_.X_GetFrame_Init;
    X_Set_NextFrame_Time_fn& next_ = corvane_.X_Set_NextFrame_Time;
    X_GetFrame_UnInit_fn& uninit_ = corvane_.X_GetFrame_UnInit;
    X_GetLastNoteText_fn& note_ = corvane_.X_GetLastNoteText;
    X_GetLastErrorText_fn& error_ = corvane_.X_GetLastErrorText;
    X_GetReadTally_fn& tally_ = corvane_.X_GetReadTally;
    X_SetPar_D2MPEG_fn& convert_ = corvane_.X_SetPar_D2MPEG;
};

// Each container whose data carries times: the length is where its data ends (joins joined up,
// a cut end found), the note gives it beside a header's figure that differs, and the call reads
// a bounded part of the file.
TEST_F(CorvaneLengthTest, TheLengthIsWhereTheDataEndsWithinOnePictureAtABoundedCost) {
    const Files& f = TestFiles();
    struct Case {
        const char* name;
        double dataEnd;   // 0: as ffprobe reads the packets
    };
    const Case cases[] = {
        {"joined.ts", 45.0}, {"cut.whole.mkv", 0}, {"cut.whole.mp4", 0}, {"cut.whole.m2ts", 0},
        {"cut.whole.flv", 0}, {"cut.whole.webm", 0}, {"whole.mpg", 0},   {"whole.mkv", 0},
        {"whole.mp4", 0},     {"whole.m2ts", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = f[c.name];
        const double expected = c.dataEnd > 0 ? c.dataEnd : ProbedDataEnd(path);
        std::int32_t words[10];
        long long bytes = 0;
        ASSERT_EQ(Info(path, words, bytes), 0) << Text(error_);
        EXPECT_EQ(words[0], std::lround(expected));
        EXPECT_LE(bytes, kMostBytesPerCall);
        const std::string note = Text(note_);
        const double stated = Probed(path, "format=duration");
        if (std::isfinite(stated) && std::fabs(stated - expected) > 1.0) {
            EXPECT_NEAR(PlaysSeconds(note), expected, kOnePicture + 0.011) << note;
        }
    }
    // The joined file is far larger than a call may read.
    EXPECT_GT(static_cast<long long>(fs::file_size(f["joined.ts"])), 2 * kMostBytesPerCall);
}

// Where the data is not what a call can read within its bound, the call keeps to the bound:
// a file of a high bit rate is still read at its end, and a stretch without any packet in it is
// not read through (the length is then an estimate, and said to be one).
TEST_F(CorvaneLengthTest, ACallKeepsToItsBoundWhereTheDataIsDenseOrMissing) {
    const Files& f = TestFiles();
    std::int32_t words[10];
    long long bytes = 0;
    ASSERT_EQ(Info(f["fast.mp4"], words, bytes), 0) << Text(error_);
    EXPECT_LE(bytes, kMostBytesPerCall);
    EXPECT_EQ(words[0], std::lround(ProbedDataEnd(f["fast.mp4"])));
    EXPECT_EQ(Text(note_), "");
    for (const char* name : {"holed.mpg", "holedearly.mpg"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Info(f[name], words, bytes), 0) << Text(error_);
        EXPECT_LE(bytes, kMostBytesPerCall);
        EXPECT_NE(Text(note_).find("is estimated"), std::string::npos) << Text(note_);
    }
}

// Short files of joined pieces play as long as their pieces together: a clock that goes back
// less than a second at a join is a join, as an encode joins it; samples closer in time than a
// second still tell the file's pace; and a join just inside the tail counts once.
TEST_F(CorvaneLengthTest, ShortJoinedFilesPlayAsLongAsTheirPieces) {
    const Files& f = TestFiles();
    struct Case {
        const char* name;
        std::vector<const char*> pieces;
    };
    const Case cases[] = {{"rejoined.ts", {"brief.ts", "piece3.ts", "brief.ts", "brief.ts"}},
                          {"leaps.ts", {"piece3.ts", "later.ts", "last.ts"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double expected = 0;
        for (const char* piece : c.pieces) expected += ProbedDataEnd(f[piece]);
        std::int32_t words[10];
        long long bytes = 0;
        ASSERT_EQ(Info(f[c.name], words, bytes), 0) << Text(error_);
        EXPECT_NEAR(PlaysSeconds(Text(note_)), expected, kOnePicture + 0.011) << Text(note_);
    }
}

// A file of one picture is read whole: its length is its data's, not an estimate.
TEST_F(CorvaneLengthTest, AFileOfOnePictureHasItsDatasLength) {
    for (const char* name : {"onepicture.ts", "onepicture.mpg"}) {
        SCOPED_TRACE(name);
        std::int32_t words[10];
        long long bytes = 0;
        ASSERT_EQ(Info(TestFiles()[name], words, bytes), 0) << Text(error_);
        EXPECT_EQ(Text(note_), "");
    }
}

TEST_F(CorvaneLengthTest, ACutMp4SaysItIsIncomplete) {
    const Files& f = TestFiles();
    std::int32_t words[10];
    long long bytes = 0;
    ASSERT_EQ(Info(f["cut.whole.mp4"], words, bytes), 0);
    EXPECT_NE(Text(note_).find("incomplete"), std::string::npos) << Text(note_);
    // Its index came last and is gone: refused, saying why.
    EXPECT_EQ(Info(f["cut.indexlast.mp4"], words, bytes), -1);
    EXPECT_NE(Text(error_).find("is incomplete"), std::string::npos) << Text(error_);
}

// Box sizes are the file's word: one as large as a 64-bit size can say runs past the end like
// any other, and is no sum that overflows.
TEST_F(CorvaneLengthTest, AnMp4WhoseBoxRunsFarPastItsEndSaysItIsIncomplete) {
    testing_vcl::TTempFolder folder("corvane_length_boxes");
    const std::string path = folder["farbox.mp4"];
    std::string bytes("\0\0\0\x10" "ftypisom\0\0\0\0", 16);
    bytes += std::string("\0\0\0\x01" "free" "\x7f\xff\xff\xff\xff\xff\xff\xf0", 16);
    bytes += std::string(64, '\0');
    std::ofstream(path, std::ios::binary) << bytes;
    std::int32_t words[10];
    long long read = 0;
    EXPECT_EQ(Info(path, words, read), -1);
    EXPECT_NE(Text(error_).find("is incomplete"), std::string::npos) << Text(error_);
}

TEST_F(CorvaneLengthTest, AFileWithoutTimesHasItsStatedLengthSaidToBeOne) {
    std::int32_t words[10];
    long long bytes = 0;
    ASSERT_EQ(Info(TestFiles()["whole.avi"], words, bytes), 0);
    EXPECT_EQ(words[0], 20);
    EXPECT_NE(Text(note_).find("no time stamps"), std::string::npos) << Text(note_);
}

// The conversion's log says so too: its length is no measure of the data.
TEST_F(CorvaneLengthTest, AnEncodeOfAFileWithoutTimesSaysItsLengthIsTheStatedOne) {
    testing_vcl::TTempFolder out("corvane_length_out");
    const std::string vob = out["short.vob"];
    ASSERT_EQ(convert_(nullptr, 2, TestFiles()["short.avi"].c_str(), "1", "0", "48000", "4:3", "mpeg2", "dvd", "4000", "192",
                       "720:576", "720:576", "T", "T", "T", "25", "0", "0", vob.c_str(), "0", "0", 0, 2, "ac3", 2),
              0)
        << Text(error_);
    EXPECT_NE(Text(note_).find("no time stamps"), std::string::npos) << Text(note_);
}

TEST_F(CorvaneLengthTest, APreviewPictureAtTheMiddleReadsABoundedPart) {
    for (const char* name : {"joined.ts", "whole.mkv", "cut.whole.mkv", "whole.mp4"}) {
        SCOPED_TRACE(name);
        const std::string path = TestFiles()[name];
        std::int32_t words[10];
        long long bytes = 0;
        ASSERT_EQ(Info(path, words, bytes), 0);
        init_(nullptr, 2, path.c_str(), "", "0");
        std::uint8_t* pixels = nullptr;
        std::int32_t second = 0;
        frame_(64, 48, nullptr, &pixels, &second);
        const long long before = BytesRead();
        next_(words[0] / 2);
        EXPECT_EQ(frame_(64, 48, nullptr, &pixels, &second), 0);
        EXPECT_LE(BytesRead() - before, kMostBytesPerCall);
        uninit_();
    }
}

// The clip row's bit rates beside ffprobe's: a stated rate as stated, else the file's size over
// its length (less the sound's); sound rates as ffprobe reads them, or from the packets.
TEST_F(CorvaneLengthTest, BitRatesAreWithinFivePercentOfFfprobes) {
    const Files& f = TestFiles();
    struct Case {
        const char* name;
        double lengthSec;   // the data's length, for a video rate the file does not state
    };
    const Case cases[] = {{"joined.ts", 45.0}, {"whole.mkv", 40.0}, {"whole.mp4", 40.0}, {"whole.webm", 6.0},
                          {"whole.flv", 40.0}, {"whole.mpg", 20.0}, {"whole.m2ts", 40.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = f[c.name];
        std::int32_t words[10];
        long long bytes = 0;
        ASSERT_EQ(Info(path, words, bytes), 0);
        float video = 0, sound = 0;
        std::memcpy(&video, &words[2], sizeof video);
        std::memcpy(&sound, &words[8], sizeof sound);
        double probedSound = Probed(path, "stream=bit_rate", "a:0") / 1000.0;
        if (!std::isfinite(probedSound)) {
            // From the sound's packets: their bytes over their time.
            std::istringstream lines(testing_vcl::Shell("ffprobe -v quiet -select_streams a:0 -show_entries packet=size -of csv=p=0 " + Quote(path)));
            double total = 0;
            for (std::string line; std::getline(lines, line);) total += std::atof(line.c_str());
            probedSound = total * 8 / ProbedDataEnd(path) / 1000.0;
        }
        EXPECT_NEAR(sound, probedSound, probedSound * kRateShare);
        double probedVideo = Probed(path, "stream=bit_rate", "v:0") / 1000.0;
        if (!std::isfinite(probedVideo))
            probedVideo = static_cast<double>(fs::file_size(path)) * 8 / c.lengthSec / 1000.0 - probedSound;
        EXPECT_NEAR(video, probedVideo, probedVideo * kRateShare);
    }
}

}  // namespace
