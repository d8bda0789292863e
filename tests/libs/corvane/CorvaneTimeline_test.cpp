// Camcorder recordings and downloads whose time lines are not clean: two MPEG-TS pieces joined
// with cat (the clock starts again, leaps as a wrapped stamp, or leaps a few minutes ahead), a
// file cut in half, a header that states an absurd length. The disc follows the data: the title
// is as long as the picture and sound the file holds, the flash and the beep of every two
// seconds stay together to the last one, and the information record says the same length.
#include <gtest/gtest.h>

#include "libs/corvane/CorvaneDLL.h"
#include "platform/win32/Windows.h"
#include "tests/support/CorvaneLibrary.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Shell.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_vcl::Ffmpeg;
using testing_vcl::Ffprobe;
using testing_vcl::Quote;
using testing_vcl::Shell;

// Ten seconds of black and silence with a white flash and a 1 kHz beep together, 0.12 s long,
// at 0.5, 2.5, 4.5, 6.5 and 8.5 s. H.264 with B-frames and AAC, as a camcorder's.
std::string Piece(const std::string& options) {
    const std::string when = "between(mod(t\\,2)\\,0.5\\,0.62)";
    return "-f lavfi -i \"color=c=black:s=320x240:r=25:d=10,drawbox=c=white:t=fill:enable='" + when +
           "'\" -f lavfi -i \"aevalsrc='if(" + when + ",0.8*sin(2*PI*1000*t),0)':s=48000:d=10\" "
           "-c:v libx264 -preset veryfast -bf 3 -g 25 -pix_fmt yuv420p -c:a aac -b:a 128k " + options;
}

void Join(const std::vector<std::string>& pieces, const std::string& joined) {
    std::ofstream out(joined, std::ios::binary);
    for (const std::string& piece : pieces) {
        std::ifstream in(piece, std::ios::binary);
        out << in.rdbuf();
    }
}

// The file's first bytes, as a download that stopped half way: a little more than half of them,
// so that the picture and sound of the third event are whole (5.2 s of data).
void CutHalfWay(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream(to, std::ios::binary) << bytes.substr(0, bytes.size() * 58 / 100);
}

// The Matroska header's duration (element 0x4489, an 8-byte float in milliseconds) set to
// seconds; false when the element is not there.
bool StateDuration(const std::string& path, double seconds) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::size_t at = bytes.find(std::string("\x44\x89\x88", 3));
    if (at == std::string::npos || at > 4096) return false;
    const double ms = seconds * 1000;
    std::uint64_t bits;
    std::memcpy(&bits, &ms, sizeof bits);
    char big[8];
    for (int i = 0; i < 8; ++i) big[i] = static_cast<char>(bits >> (56 - 8 * i));
    file.seekp(static_cast<std::streamoff>(at + 3));
    file.write(big, 8);
    return file.good();
}

double StatedSeconds(const std::string& path) {
    return std::atof(Ffprobe("-show_entries format=duration -of csv=p=0", path).c_str());
}

struct Clips : testing_vcl::TTempFolder {
    bool made = false;

    Clips() : TTempFolder("corvane_timeline") {
        if (Path().empty()) return;
        made = Ffmpeg(Piece("-f mpegts"), (*this)["piece.ts"]) &&
               Ffmpeg(Piece("-f mpegts -output_ts_offset 100"), (*this)["piece_at_100.ts"]) &&
               Ffmpeg(Piece("-f mpegts -output_ts_offset 200"), (*this)["piece_at_200.ts"]) &&
               Ffmpeg(Piece("-f matroska"), (*this)["download.mkv"]);
        if (!made) return;
        // The clock starts again at 1.4 s; the clock is at 101.4 s and starts again at 1.4 s,
        // which FFmpeg reads as a stamp that wrapped (95,000 s ahead); it leaps 190 s ahead.
        Join({(*this)["piece.ts"], (*this)["piece.ts"]}, (*this)["again.ts"]);
        Join({(*this)["piece_at_100.ts"], (*this)["piece.ts"]}, (*this)["wrapped.ts"]);
        Join({(*this)["piece.ts"], (*this)["piece_at_200.ts"]}, (*this)["leap.ts"]);
        CutHalfWay((*this)["download.mkv"], (*this)["cut.mkv"]);
        fs::copy_file((*this)["download.mkv"], (*this)["absurd.mkv"]);
        made = StateDuration((*this)["absurd.mkv"], 2147483648.0);
    }
};

const Clips& TestClips() {
    static Clips clips;
    return clips;
}

// The times where the picture flashes and the beeps start in a VOB, from its first picture.
struct Onsets {
    std::vector<double> flashes;
    std::vector<double> beeps;
    double pictureSec = 0;
    double soundSec = 0;
};

Onsets OnsetsOf(const std::string& vob) {
    constexpr double kFrame = 1001.0 / 30000.0;
    Onsets onsets;
    const std::string grey = Shell("ffmpeg -nostdin -v error -i " + Quote(vob) + " -map 0:v -vf scale=8:8 -pix_fmt gray -f rawvideo -");
    bool bright = false;
    for (std::size_t frame = 0; (frame + 1) * 64 <= grey.size(); ++frame) {
        int sum = 0;
        for (std::size_t i = 0; i < 64; ++i) sum += static_cast<unsigned char>(grey[frame * 64 + i]);
        const bool now = sum / 64 > 128;
        if (now && !bright) onsets.flashes.push_back(static_cast<double>(frame) * kFrame);
        bright = now;
    }
    onsets.pictureSec = static_cast<double>(grey.size() / 64) * kFrame;
    double videoStart = 0, audioStart = 0;
    std::istringstream lines(Ffprobe("-show_entries stream=codec_type,start_time -of csv=p=0", vob));
    for (std::string line; std::getline(lines, line);) {
        const auto comma = line.find(',');
        if (comma == std::string::npos) continue;
        const double start = std::atof(line.c_str() + comma + 1);
        if (line.rfind("video", 0) == 0) videoStart = start;
        if (line.rfind("audio", 0) == 0) audioStart = start;
    }
    const std::string pcm = Shell("ffmpeg -nostdin -v error -i " + Quote(vob) + " -map 0:a -ac 1 -ar 48000 -f s16le -");
    std::size_t quietSince = 0;
    bool loud = false;
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(pcm[i]) | (static_cast<unsigned char>(pcm[i + 1]) << 8));
        const std::size_t n = i / 2;
        if (std::abs(sample) > 3000) {
            if (!loud) onsets.beeps.push_back(audioStart - videoStart + static_cast<double>(n) / 48000.0);
            loud = true;
            quietSince = n;
        } else if (loud && n - quietSince > 9600) {
            loud = false;
        }
    }
    onsets.soundSec = static_cast<double>(pcm.size() / 2) / 48000.0;
    return onsets;
}

class CorvaneTimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TestClips().made) << "ffmpeg could not make the test clips";
        ASSERT_TRUE(corvane_.Bind()) << "CorvaneDLL.so beside the test program";
        ASSERT_FALSE(out_.Path().empty());
    }
    void TearDown() override {
        corvane_.Unbind();
    }

    // A clip encode to NTSC 4:3, to the end of the file unless a duration is given.
    int Convert(const std::string& source, const std::string& output, const std::string& duration = "0",
                const std::string& start = "0") {
        return convert_(nullptr, 2, source.c_str(), "1", start.c_str(), "48000", "4:3", "mpeg2", "dvd", "4000", "192", "720:480",
                        "720:480", "MyVideo", "MyVideo", "MyVideo", "30000/1001", "0", "0", output.c_str(), "0",
                        duration.c_str(), 0, 1, "ac3", 2);
    }
    int RecordSeconds(const std::string& path) {
        std::int32_t words[CORVANE_RECORD_WORDS] = {};
        return info_(path.c_str(), CORVANE_RECORD_WORDS, words) == 0 ? words[0] : -1;
    }
    // The frames the last encode wrote, as the program reads them when it has returned.
    int FramesWritten() {
        std::int32_t info[3] = {};
        progress_(info);
        return info[2];
    }
    std::string LastError() const { return corvane_.LastError(); }
    std::string LastNote() const { return corvane_.LastNote(); }

    testing_vcl::TTempFolder out_{"corvane_timeline_out"};
    testing_vcl::TCorvaneLibrary corvane_;
    X_SetPar_D2MPEG_fn& convert_ = corvane_.X_SetPar_D2MPEG;
    X_GetFileinfo_GetPic_fn& info_ = corvane_.X_GetFileinfo_GetPic;
    X_Get_Info_fn& progress_ = corvane_.X_Get_Info;
    X_GetLastErrorText_fn& lastError_ = corvane_.X_GetLastErrorText;
    X_GetLastNoteText_fn& lastNote_ = corvane_.X_GetLastNoteText;
};

constexpr double kInStep = 0.040;

// Two ten-second pieces joined: a twenty-second title, every flash at its time on the joined
// line and its beep within 40 ms of it, to the last; the record says twenty seconds too.
TEST_F(CorvaneTimelineTest, JoinedPiecesMakeOneTitleInStepToTheLastFrame) {
    const struct {
        const char* file;
        const char* how;
    } cases[] = {{"again.ts", "the clock starts again"}, {"wrapped.ts", "the clock reads as wrapped"},
                 {"leap.ts", "the clock leaps 190 s ahead"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.how);
        const std::string source = TestClips()[c.file];
        EXPECT_NEAR(RecordSeconds(source), 20, 1) << "the record's length (the header says " << StatedSeconds(source) << " s)";
        const std::string vob = out_["joined.vob"];
        ASSERT_EQ(Convert(source, vob), 0) << LastError();
        const Onsets onsets = OnsetsOf(vob);
        EXPECT_NEAR(onsets.pictureSec, 20.0, 0.2);
        EXPECT_NEAR(onsets.soundSec, onsets.pictureSec, 0.1) << "the sound as long as the picture";
        EXPECT_NEAR(FramesWritten() * 1001.0 / 30000.0, onsets.pictureSec, 0.05) << "what the program reads back";
        ASSERT_EQ(onsets.flashes.size(), 10u);
        ASSERT_EQ(onsets.beeps.size(), 10u);
        for (std::size_t i = 0; i < 10; ++i) {
            SCOPED_TRACE("event " + std::to_string(i + 1));
            EXPECT_NEAR(onsets.flashes[i], 0.5 + 2.0 * static_cast<double>(i), 0.1);
            EXPECT_NEAR(onsets.beeps[i], onsets.flashes[i], kInStep);
        }
        fs::remove(vob);
    }
}

// A trim start in the second piece of a joined file, whose own time stamps do not reach it: the
// title starts there on the joined line, in step, and runs to the end of the data.
TEST_F(CorvaneTimelineTest, ATrimStartInTheSecondPieceStartsThere) {
    const std::string vob = out_["trimmed.vob"];
    ASSERT_EQ(Convert(TestClips()["again.ts"], vob, "0", "15"), 0) << LastError();
    const Onsets onsets = OnsetsOf(vob);
    EXPECT_NEAR(onsets.pictureSec, 5.0, 0.2);
    EXPECT_NEAR(onsets.soundSec, onsets.pictureSec, 0.1);
    ASSERT_EQ(onsets.flashes.size(), 2u);
    ASSERT_EQ(onsets.beeps.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(onsets.flashes[i], 1.5 + 2.0 * static_cast<double>(i), 0.1);
        EXPECT_NEAR(onsets.beeps[i], onsets.flashes[i], kInStep);
    }
}

// Data that ends before the header's end, or a header's absurd length: the title ends with the
// data, the record says the data's length, and the log is told where the file ends.
TEST_F(CorvaneTimelineTest, TheTitleEndsWithTheDataWhateverTheHeaderSays) {
    const struct {
        const char* file;
        const char* duration;   // asked of the encode
        double dataSec;         // what the file holds, about
        double titleSec;
        const char* stated;     // in the note
        int events;
    } cases[] = {
        {"cut.mkv", "0", 5.0, 5.0, ", 10 s stated", 3},
        {"cut.mkv", "8", 5.0, 5.0, ", 8 s stated", 3},
        {"absurd.mkv", "0", 10.0, 10.0, ", 2147483648 s stated", 5},
        {"download.mkv", "0", 10.0, 10.0, "", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " for " + c.duration);
        const std::string source = TestClips()[c.file];
        EXPECT_NEAR(RecordSeconds(source), c.dataSec, 1.0) << "the header says " << StatedSeconds(source) << " s";
        const std::string vob = out_["data.vob"];
        ASSERT_EQ(Convert(source, vob, c.duration), 0) << LastError();
        const Onsets onsets = OnsetsOf(vob);
        EXPECT_NEAR(onsets.pictureSec, c.titleSec, 0.6);
        EXPECT_NEAR(onsets.soundSec, onsets.pictureSec, 0.1);
        ASSERT_EQ(onsets.flashes.size(), static_cast<std::size_t>(c.events));
        ASSERT_EQ(onsets.beeps.size(), onsets.flashes.size());
        for (std::size_t i = 0; i < onsets.flashes.size(); ++i) EXPECT_NEAR(onsets.beeps[i], onsets.flashes[i], kInStep);
        const std::string note = LastNote();
        if (*c.stated) {
            EXPECT_NE(note.find("'" + source + "' ends at "), std::string::npos) << note;
            EXPECT_NE(note.find(c.stated), std::string::npos) << note;
        } else {
            EXPECT_EQ(note, "");
        }
        fs::remove(vob);
    }
}

}  // namespace
