// The preview picture of a recording joined end to end (camcorder pieces joined with cat, each
// clock starting again or leaping ahead): the picture at a second is the one an encode trimmed
// there starts with, in the piece that holds the second, whatever the pieces' own time stamps
// say, and a picture reads a bounded part of a large file. Each piece is one solid colour.
#include <gtest/gtest.h>

#include "libs/corvane/CorvaneDLL.h"
#include "tests/support/CorvaneLibrary.h"
#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_vcl::Ffmpeg;
using testing_vcl::Quote;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// What one preview picture may read, and one information call.
constexpr long long kMostBytesPerPicture = 16LL << 20;
constexpr long long kMostBytesPerInformation = 16LL << 20;

struct Colour {
    const char* name;   // FFmpeg's
    int blue, green, red;
};
const Colour kRed{"red", 0, 0, 255};
const Colour kGreen{"lime", 0, 255, 0};
const Colour kBlue{"blue", 255, 0, 0};
const Colour kYellow{"yellow", 0, 255, 255};
// Coding and the move between colour spaces shift a flat colour by a few levels; the colours
// here are 255 apart.
constexpr int kColourTolerance = 60;

struct Piece {
    Colour colour;
    double seconds;
    double clockSec;   // its clock's start (FFmpeg's own 1.4 s lead comes on top)
};

// Four pieces of 6.4 s: the joins at 6.4, 12.8 and 19.2 s fall between whole seconds. The first
// clock starts at 100 s; the second piece's starts again (FFmpeg reads its stamps as wrapped,
// a day ahead), the third's leaps minutes ahead, the fourth's starts again.
const std::vector<Piece> kPieces{{kRed, 6.4, 100}, {kGreen, 6.4, 0}, {kBlue, 6.4, 300}, {kYellow, 6.4, 0}};

struct Kind {
    const char* name;
    const char* extension;
    const char* options;
};
const Kind kKinds[] = {
    {"camcorder TS", "ts", "-c:v libx264 -preset veryfast -bf 3 -g 12 -pix_fmt yuv420p -c:a aac -b:a 128k -f mpegts"},
    {"AVCHD M2TS", "m2ts", "-c:v libx264 -preset veryfast -bf 3 -g 12 -x264-params open-gop=1 -pix_fmt yuv420p -c:a ac3 "
                           "-f mpegts -mpegts_m2ts_mode 1"},
    {"DVD recorder PS", "mpg", "-c:v mpeg2video -b:v 2M -g 12 -bf 2 -c:a mp2 -f vob"},
};

// The pieces made with options each and joined into one file in folder.
std::string JoinedFile(const testing_vcl::TTempFolder& folder, const std::string& name, const std::vector<Piece>& pieces,
                       const std::string& options, const std::string& extension) {
    const std::string joined = folder[name + "." + extension];
    std::ofstream out(joined, std::ios::binary);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const std::string seconds = std::to_string(p.seconds);
        const std::string piece = folder[name + "_piece" + std::to_string(i) + "." + extension];
        if (!Ffmpeg("-f lavfi -i \"color=c=" + std::string(p.colour.name) + ":s=320x240:r=25:d=" + seconds +
                        ",noise=alls=12:allf=t\" -f lavfi -i sine=frequency=440:sample_rate=48000:d=" + seconds + " " +
                        options + " -output_ts_offset " + std::to_string(p.clockSec),
                    piece)) {
            return "";
        }
        out << std::ifstream(piece, std::ios::binary).rdbuf();
    }
    return joined;
}

// The piece on the joined line at a second (the last one past the end).
const Colour& ColourAt(const std::vector<Piece>& pieces, double second) {
    double start = 0;
    for (const Piece& p : pieces) {
        if (second < start + p.seconds) return p.colour;
        start += p.seconds;
    }
    return pieces.back().colour;
}

// The mean colour of a picture's middle, in its blue-green-red bytes.
struct Mean {
    int blue = -1, green = -1, red = -1;
};
Mean MiddleOf(const std::uint8_t* pixels, int width, int height) {
    long sums[3] = {0, 0, 0};
    int count = 0;
    for (int y = height / 4; y < height * 3 / 4; ++y) {
        for (int x = width / 4; x < width * 3 / 4; ++x, ++count) {
            const std::uint8_t* at = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            for (int c = 0; c < 3; ++c) sums[c] += at[c];
        }
    }
    return {static_cast<int>(sums[0] / count), static_cast<int>(sums[1] / count), static_cast<int>(sums[2] / count)};
}

void ExpectColour(const Mean& mean, const Colour& colour) {
    EXPECT_NEAR(mean.blue, colour.blue, kColourTolerance) << "expected " << colour.name;
    EXPECT_NEAR(mean.green, colour.green, kColourTolerance) << "expected " << colour.name;
    EXPECT_NEAR(mean.red, colour.red, kColourTolerance) << "expected " << colour.name;
}

class CorvaneJoinedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.Path().empty());
        ASSERT_TRUE(corvane_.Bind()) << "CorvaneDLL.so beside the test program";
    }
    void TearDown() override { corvane_.Unbind(); }

    // Starts the grabber on a file and waits until it has opened it and shown its first second.
    void Open(const std::string& path) {
        corvane_.X_GetFrame_Init(nullptr, 2, path.c_str(), "", "0");
        std::uint8_t* pixels = nullptr;
        std::int32_t shown = -1;
        EXPECT_EQ(corvane_.X_Get_Frame(kWidth, kHeight, nullptr, &pixels, &shown), 0) << corvane_.LastError();
    }

    long long BytesRead() {
        std::int64_t bytes = 0;
        corvane_.X_GetReadTally(&bytes, nullptr);
        return bytes;
    }
    // The grabber's picture at a second (the clip editor's preview), and what it read.
    Mean PictureAt(int second, long long& bytes) {
        const long long before = BytesRead();
        corvane_.X_Set_NextFrame_Time(second);
        std::uint8_t* pixels = nullptr;
        std::int32_t shown = -1;
        const int result = corvane_.X_Get_Frame(kWidth, kHeight, nullptr, &pixels, &shown);
        bytes = BytesRead() - before;
        EXPECT_EQ(result, 0) << corvane_.LastError();
        EXPECT_EQ(shown, second);
        return pixels ? MiddleOf(pixels, kWidth, kHeight) : Mean{};
    }
    // The first picture of a title encoded from source trimmed at a second.
    Mean FirstPictureOfTitle(const std::string& source, int second) {
        const std::string vob = folder_["trimmed.vob"];
        const int result = corvane_.X_SetPar_D2MPEG(nullptr, 2, source.c_str(), "1", std::to_string(second).c_str(), "48000", "4:3",
                                                    "mpeg2", "dvd", "4000", "192", "720:576", "720:576", "T", "T", "T", "25", "0",
                                                    "0", vob.c_str(), "0", "1", 0, 2, "ac3", 2);
        EXPECT_EQ(result, 0) << corvane_.LastError();
        const std::string rgb = testing_vcl::Shell("ffmpeg -nostdin -v error -i " + Quote(vob) + " -frames:v 1 -vf scale=" +
                                                   std::to_string(kWidth) + ":" + std::to_string(kHeight) +
                                                   " -pix_fmt bgr24 -f rawvideo -");
        fs::remove(vob);
        if (rgb.size() < static_cast<std::size_t>(kWidth * kHeight * 3)) return {};
        return MiddleOf(reinterpret_cast<const std::uint8_t*>(rgb.data()), kWidth, kHeight);
    }

    // The preview's picture at a second of a freshly opened grabber, and the first picture of
    // the title trimmed there.
    std::pair<Mean, Mean> PreviewAndTitleAt(const std::string& path, int second) {
        Open(path);
        long long bytes = 0;
        const Mean preview = PictureAt(second, bytes);
        corvane_.X_GetFrame_UnInit();
        return {preview, FirstPictureOfTitle(path, second)};
    }

    testing_vcl::TTempFolder folder_{"corvane_joined_pictures"};
    testing_vcl::TCorvaneLibrary corvane_;
};

// Seconds in every piece: either side of each join, the middle of each piece, the last second
// and one past the end; asked out of order, so each picture seeks back as well as on.
const int kAskedSeconds[] = {9, 3, 6, 7, 12, 13, 19, 20, 16, 0, 22, 25, 26, 1};

TEST_F(CorvaneJoinedPicturesTest, ThePictureAtASecondIsThePieceThatHoldsItOnTheJoinedLine) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string path = JoinedFile(folder_, "joined", kPieces, kind.options, kind.extension);
        ASSERT_FALSE(path.empty()) << "ffmpeg could not make the pieces";
        Open(path);
        for (int second : kAskedSeconds) {
            SCOPED_TRACE("second " + std::to_string(second));
            long long bytes = 0;
            ExpectColour(PictureAt(second, bytes), ColourAt(kPieces, second));
        }
        corvane_.X_GetFrame_UnInit();
    }
}

// The preview agrees with the disc: a title trimmed at a second starts with the picture the
// preview showed there.
TEST_F(CorvaneJoinedPicturesTest, ATitleTrimmedAtASecondStartsWithItsPreviewPicture) {
    const std::string path = JoinedFile(folder_, "joined", kPieces, kKinds[0].options, kKinds[0].extension);
    ASSERT_FALSE(path.empty()) << "ffmpeg could not make the pieces";
    for (int second : {7, 13, 20}) {
        SCOPED_TRACE("second " + std::to_string(second));
        const auto [preview, title] = PreviewAndTitleAt(path, second);
        ExpectColour(preview, ColourAt(kPieces, second));
        ExpectColour(title, ColourAt(kPieces, second));
    }
}

// A large joined file (a long first piece at a steady 8 Mbit/s, so the file is several times what
// a picture may read): each picture reads at most 16 MB, wherever it lies, and shows its piece.
TEST_F(CorvaneJoinedPicturesTest, APictureOfALargeJoinedFileReadsABoundedPart) {
    const std::vector<Piece> pieces{{kRed, 60.0, 0}, {kGreen, 6.4, 0}, {kBlue, 6.4, 300}, {kYellow, 6.4, 0}};
    const std::string path = JoinedFile(folder_, "large", pieces,
                                        "-c:v mpeg2video -b:v 8M -minrate 8M -maxrate 8M -bufsize 2M -g 12 -bf 2 -c:a mp2 -f mpegts",
                                        "ts");
    ASSERT_FALSE(path.empty()) << "ffmpeg could not make the pieces";
    ASSERT_GT(static_cast<long long>(fs::file_size(path)), 3 * kMostBytesPerPicture);
    // Opening finds the pieces as an information call finds the length, and shows the first
    // picture: bounded as those two are.
    const long long beforeOpen = BytesRead();
    Open(path);
    const long long openBytes = BytesRead() - beforeOpen;
    EXPECT_LE(openBytes, kMostBytesPerInformation + kMostBytesPerPicture);
    long long most = 0;
    for (int second : {30, 62, 59, 64, 68, 75, 79, 10, 70}) {
        SCOPED_TRACE("second " + std::to_string(second));
        long long bytes = 0;
        ExpectColour(PictureAt(second, bytes), ColourAt(pieces, second));
        EXPECT_LE(bytes, kMostBytesPerPicture);
        most = std::max(most, bytes);
    }
    corvane_.X_GetFrame_UnInit();
    RecordProperty("most_bytes_per_picture", std::to_string(most));
    std::printf("read %lld bytes to open, at most %lld for one picture, of %lld\n", openBytes, most,
                static_cast<long long>(fs::file_size(path)));
}

// At a second where a piece ends (pieces of whole seconds, each clock starting again or leaping):
// the preview shows the piece the title trimmed there starts with, whichever that is by the
// sound's length at the join.
TEST_F(CorvaneJoinedPicturesTest, AtAJoinThePreviewShowsThePieceTheTitleStartsWith) {
    const std::vector<Piece> pieces{{kRed, 6.0, 100}, {kGreen, 6.0, 0}, {kBlue, 6.0, 300}, {kYellow, 6.0, 0}};
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string path = JoinedFile(folder_, "whole_seconds", pieces, kind.options, kind.extension);
        ASSERT_FALSE(path.empty()) << "ffmpeg could not make the pieces";
        for (int second : {6, 12, 18}) {
            SCOPED_TRACE("second " + std::to_string(second));
            const auto [preview, title] = PreviewAndTitleAt(path, second);
            EXPECT_NEAR(preview.blue, title.blue, kColourTolerance);
            EXPECT_NEAR(preview.green, title.green, kColourTolerance);
            EXPECT_NEAR(preview.red, title.red, kColourTolerance);
        }
    }
}

}  // namespace
