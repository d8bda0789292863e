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

#include <algorithm>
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
    std::vector<double> pitches;   // of each beep, in Hz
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
    auto sampleAt = [&pcm](std::size_t n) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(pcm[2 * n]) | (static_cast<unsigned char>(pcm[2 * n + 1]) << 8));
    };
    // A beep's pitch: its zero crossings in its first 0.1 s.
    auto pitchFrom = [&](std::size_t first) {
        const std::size_t last = std::min(first + 4800, pcm.size() / 2);
        int crossings = 0;
        for (std::size_t n = first + 1; n < last; ++n) crossings += (sampleAt(n - 1) < 0) != (sampleAt(n) < 0);
        return crossings / (2 * 0.1);
    };
    std::size_t quietSince = 0;
    bool loud = false;
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
        const std::int16_t sample = sampleAt(i / 2);
        const std::size_t n = i / 2;
        if (std::abs(sample) > 3000) {
            if (!loud) {
                onsets.beeps.push_back(audioStart - videoStart + static_cast<double>(n) / 48000.0);
                onsets.pitches.push_back(pitchFrom(n));
            }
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
        Bind();
    }
    void Bind() {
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

// Recordings joined end to end as a card's files are with cat, each clock starting again: six
// seconds each of black with a white flash at 0.5, 2.5 and 4.5 s and, in a piece with sound, a
// beep of the piece's own pitch with each flash. One kind per camcorder or recorder format.
struct JoinedKind {
    const char* name;
    const char* extension;
    const char* picture;   // size and rate of the source
    const char* video;
    const char* audio;
    const char* format;
};

const JoinedKind kJoinedKinds[] = {
    {"TS", "ts", "320x240:r=25", "-c:v libx264 -preset veryfast -bf 3 -g 25 -pix_fmt yuv420p", "-c:a aac -b:a 128k", "-f mpegts"},
    {"M2TS", "m2ts", "320x240:r=25", "-c:v libx264 -preset veryfast -bf 3 -g 25 -pix_fmt yuv420p", "-c:a ac3 -b:a 192k",
     "-f mpegts -mpegts_m2ts_mode 1"},
    {"PS", "mpg", "320x240:r=25", "-c:v mpeg2video -b:v 2M -g 12 -bf 2", "-c:a mp2 -b:a 192k", "-f vob"},
    {"DV", "dv", "720x480:r=30000/1001", "-c:v dvvideo -pix_fmt yuv411p", "-c:a pcm_s16le", "-f dv"},
};

constexpr double kPieceSec = 6.0;

// The pieces of the given pitches (0: no sound) joined into one file in folder; options go to
// each piece's writing (such as a clock offset).
std::string JoinedFile(const testing_vcl::TTempFolder& folder, const JoinedKind& kind, const std::vector<int>& pitches,
                       const std::vector<std::string>& options = {}) {
    const std::string when = "between(mod(t\\,2)\\,0.5\\,0.62)";
    std::vector<std::string> pieces;
    std::string joined = folder[std::string(kind.name)];
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        const std::string pitch = std::to_string(pitches[i]);
        std::string args = "-f lavfi -i \"color=c=black:s=" + std::string(kind.picture) + ":d=6,drawbox=c=white:t=fill:enable='" +
                           when + "'\" ";
        if (pitches[i] > 0) {
            args += "-f lavfi -i \"aevalsrc='if(" + when + ",0.8*sin(2*PI*" + pitch + "*t),0)':s=48000:c=stereo:d=6\" " +
                    std::string(kind.audio) + " ";
        }
        args += std::string(kind.video) + " " + kind.format + " " + (i < options.size() ? options[i] : "");
        const std::string piece = folder["piece" + std::to_string(i) + "_" + pitch + "." + kind.extension];
        if (!Ffmpeg(args, piece)) return "";
        pieces.push_back(piece);
        joined += "_" + pitch;
    }
    joined += std::string(".") + kind.extension;
    Join(pieces, joined);
    return joined;
}

// What a title from a joined file shows from a start second on: each flash at its place on the
// joined line, the beeps of the pieces with sound with their flashes (within 40 ms) at their own
// pitch, none in the others; the sound as long as the picture, to the end.
void ExpectPieces(const Onsets& onsets, const std::vector<int>& pitches, double startSec) {
    std::vector<double> flashes;
    std::vector<int> flashPitches;
    for (std::size_t piece = 0; piece < pitches.size(); ++piece) {
        for (double at : {0.5, 2.5, 4.5}) {
            const double when = kPieceSec * static_cast<double>(piece) + at - startSec;
            if (when < 0) continue;
            flashes.push_back(when);
            flashPitches.push_back(pitches[piece]);
        }
    }
    const double lengthSec = kPieceSec * static_cast<double>(pitches.size()) - startSec;
    EXPECT_NEAR(onsets.pictureSec, lengthSec, 0.25);
    EXPECT_NEAR(onsets.soundSec, onsets.pictureSec, 0.1) << "the sound as long as the picture";
    ASSERT_EQ(onsets.flashes.size(), flashes.size());
    std::size_t beep = 0;
    for (std::size_t i = 0; i < flashes.size(); ++i) {
        SCOPED_TRACE("the flash at " + std::to_string(flashes[i]) + " s");
        EXPECT_NEAR(onsets.flashes[i], flashes[i], 0.15);
        if (flashPitches[i] == 0) {
            // No sound from another piece under this one's pictures.
            EXPECT_TRUE(beep >= onsets.beeps.size() || onsets.beeps[beep] > onsets.flashes[i] + 1.0)
                << "a beep of " << onsets.pitches[beep] << " Hz at " << onsets.beeps[beep] << " s";
            continue;
        }
        ASSERT_LT(beep, onsets.beeps.size()) << "no beep with it";
        EXPECT_NEAR(onsets.beeps[beep], onsets.flashes[i], kInStep);
        EXPECT_NEAR(onsets.pitches[beep], flashPitches[i], flashPitches[i] * 0.1) << "the beep of another piece";
        ++beep;
    }
    EXPECT_EQ(beep, onsets.beeps.size()) << "beeps with no flash";
}

class CorvaneJoinedPiecesTest : public CorvaneTimelineTest {
protected:
    void SetUp() override { Bind(); }

    // A joined file of three pieces, the middle one without sound, converted whole and from a
    // start second in each piece.
    void ConvertEachWay(const JoinedKind& kind) {
        const std::vector<int> pitches{500, 0, 1500};
        const std::string source = JoinedFile(out_, kind, pitches);
        ASSERT_FALSE(source.empty()) << "ffmpeg could not make the pieces";
        for (int start : {0, 7, 14}) {
            SCOPED_TRACE(std::string(kind.name) + " from " + std::to_string(start) + " s");
            const std::string vob = out_["joined.vob"];
            ASSERT_EQ(Convert(source, vob, "0", std::to_string(start)), 0) << LastError();
            ExpectPieces(OnsetsOf(vob), pitches, start);
            fs::remove(vob);
        }
    }
};

const JoinedKind& KindNamed(const std::string& name) {
    for (const JoinedKind& kind : kJoinedKinds)
        if (name == kind.name) return kind;
    return kJoinedKinds[0];
}

TEST_F(CorvaneJoinedPiecesTest, TransportStreamPiecesKeepTheirOwnSoundFromAnyStart) { ConvertEachWay(KindNamed("TS")); }
TEST_F(CorvaneJoinedPiecesTest, M2tsPiecesKeepTheirOwnSoundFromAnyStart) { ConvertEachWay(KindNamed("M2TS")); }
TEST_F(CorvaneJoinedPiecesTest, ProgramStreamPiecesKeepTheirOwnSoundFromAnyStart) { ConvertEachWay(KindNamed("PS")); }
TEST_F(CorvaneJoinedPiecesTest, DvPiecesKeepTheirOwnSoundFromAnyStart) { ConvertEachWay(KindNamed("DV")); }

// The first or the last piece without sound, in the kinds whose sound lies behind or ahead of
// the pictures in the file: silence there, each other piece's sound under its own pictures.
TEST_F(CorvaneJoinedPiecesTest, AFirstOrLastPieceWithoutSoundStaysSilent) {
    for (const char* name : {"TS", "PS"}) {
        for (const std::vector<int>& pitches : {std::vector<int>{0, 500, 1500}, std::vector<int>{500, 1500, 0}}) {
            const std::string source = JoinedFile(out_, KindNamed(name), pitches);
            ASSERT_FALSE(source.empty()) << "ffmpeg could not make the pieces";
            for (int start : {0, 8}) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(pitches[0]) + "/" + std::to_string(pitches[1]) + "/" +
                             std::to_string(pitches[2]) + " from " + std::to_string(start) + " s");
                const std::string vob = out_["ends.vob"];
                ASSERT_EQ(Convert(source, vob, "0", std::to_string(start)), 0) << LastError();
                ExpectPieces(OnsetsOf(vob), pitches, start);
                fs::remove(vob);
            }
        }
    }
}

// Two pieces whose clocks overlap: the second's starts 3 s, or less than a second, before the
// first's ended. From any start second, each piece's sound stays with its pictures throughout.
TEST_F(CorvaneJoinedPiecesTest, PiecesWhoseClocksOverlapKeepTheirSoundFromAnyStart) {
    const std::vector<int> pitches{500, 1500};
    for (double back : {3.0, 0.4}) {
        const std::string offset = std::to_string(kPieceSec - back);
        const std::string source = JoinedFile(out_, KindNamed("TS"), pitches, {"", "-output_ts_offset " + offset});
        ASSERT_FALSE(source.empty()) << "ffmpeg could not make the pieces";
        for (int start : {0, 3, 8}) {
            SCOPED_TRACE("back " + std::to_string(back) + " s, from " + std::to_string(start) + " s");
            const std::string vob = out_["overlap.vob"];
            ASSERT_EQ(Convert(source, vob, "0", std::to_string(start)), 0) << LastError();
            ExpectPieces(OnsetsOf(vob), pitches, start);
            fs::remove(vob);
        }
        fs::remove(source);
    }
}

}  // namespace
