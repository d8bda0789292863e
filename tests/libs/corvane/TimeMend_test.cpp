// The mending of a file's time line: joined recordings and clocks that reset or leap go on from
// where the data reached, picture and sound by the same shift; gaps that another stream's data
// spans stay. And the length the information record reports from a scan of the data.
#include "libs/corvane/TimeMend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using corvane::DataScan;
using corvane::DurationFromData;
using corvane::TimeMend;

constexpr int kVideo = 0;
constexpr int kAudio = 1;
constexpr double kFrame = 0.04;            // 25 pictures a second
constexpr double kSoundPacket = 1024.0 / 48000;

struct Packet {
    int stream;
    double at;
    double length;
};

// A recording of seconds from its own time from on, its picture and sound packets interleaved
// as a muxer writes them (by time).
std::vector<Packet> Recording(double from, double seconds, bool picture = true, bool sound = true) {
    std::vector<Packet> packets;
    const long pictures = picture ? std::lround(seconds / kFrame) : 0;
    const long sounds = sound ? static_cast<long>(std::ceil(seconds / kSoundPacket)) : 0;
    for (long v = 0, a = 0; v < pictures || a < sounds;) {
        if (v < pictures && (a >= sounds || v * kFrame <= a * kSoundPacket)) {
            packets.push_back({kVideo, from + static_cast<double>(v++) * kFrame, kFrame});
        } else {
            packets.push_back({kAudio, from + static_cast<double>(a++) * kSoundPacket, kSoundPacket});
        }
    }
    return packets;
}

std::vector<Packet> Joined(std::vector<std::vector<Packet>> pieces) {
    std::vector<Packet> all;
    for (auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

struct Mended {
    std::vector<double> video;   // each packet's mended time, per stream
    std::vector<double> audio;
    double videoEnd = 0;
    double audioEnd = 0;
};

Mended Mend(const std::vector<Packet>& packets) {
    TimeMend mend({kVideo, kAudio});
    Mended out;
    for (const Packet& p : packets) {
        const double at = p.at + mend.Shift(p.stream, p.at, p.length);
        (p.stream == kVideo ? out.video : out.audio).push_back(at);
    }
    out.videoEnd = mend.EndOf(kVideo);
    out.audioEnd = mend.EndOf(kAudio);
    return out;
}

// The first mended time at or after a stream's index.
double At(const std::vector<double>& times, std::size_t index) { return index < times.size() ? times[index] : -1.0; }

// Every time after the first goes forward by at most a packet and a little: no jump is left.
bool Continuous(const std::vector<double>& times, double step) {
    for (std::size_t i = 1; i < times.size(); ++i)
        if (times[i] < times[i - 1] - 1e-9 || times[i] > times[i - 1] + step + 0.05) return false;
    return true;
}

}  // namespace

TEST(CorvaneTimeMend, ACleanFileIsLeftAsItIs) {
    const Mended m = Mend(Recording(1.4, 10));
    EXPECT_DOUBLE_EQ(m.video.front(), 1.4);
    EXPECT_NEAR(m.video.back(), 1.4 + 10 - kFrame, 1e-9);
    EXPECT_NEAR(m.videoEnd, 11.4, 1e-9);
    EXPECT_NEAR(m.audioEnd, 11.4, kSoundPacket);
}

// Two recordings joined end to end, whose clock starts again (1.4 s, as every MPEG-TS piece), or
// leaps as a stamp that wrapped at 2^33 ticks does: both streams go on from the end of the first
// piece, by the same shift, so they stay in step as they were in the second piece.
TEST(CorvaneTimeMend, JoinedRecordingsGoOnWherePictureAndSoundReached) {
    const struct {
        const char* name;
        double secondFrom;
    } cases[] = {{"clock starts again", 1.4}, {"clock leaps (a wrapped stamp)", 95443.7 + 1.4}, {"clock leaps a minute", 171.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mended m = Mend(Joined({Recording(101.4, 10), Recording(c.secondFrom, 10)}));
        ASSERT_EQ(m.video.size(), 500u);
        EXPECT_TRUE(Continuous(m.video, kFrame));
        EXPECT_TRUE(Continuous(m.audio, kSoundPacket));
        const std::size_t secondVideo = 250, secondAudio = m.audio.size() / 2 + 1;
        EXPECT_NEAR(At(m.video, secondVideo), 111.4, 0.05) << "the second piece's first picture";
        // In step as in the second piece: the sound's packet that started with the picture still does.
        double soundAtJoin = -1;
        for (std::size_t i = secondAudio - 5; i < secondAudio + 5; ++i)
            if (std::fabs(At(m.audio, i) - At(m.video, secondVideo)) < 1e-6) soundAtJoin = At(m.audio, i);
        EXPECT_GE(soundAtJoin, 0) << "no sound packet starts with the second piece's first picture";
        EXPECT_NEAR(m.videoEnd, 121.4, 0.05);
        EXPECT_NEAR(m.audioEnd, m.videoEnd, 0.03);
    }
}

// Three pieces that each start at 1.4 s: the third is not laid on the second.
TEST(CorvaneTimeMend, EachJoinOfManyPiecesGoesOnFromTheOneBefore) {
    const Mended m = Mend(Joined({Recording(1.4, 4), Recording(1.4, 4), Recording(1.4, 4)}));
    EXPECT_TRUE(Continuous(m.video, kFrame));
    EXPECT_TRUE(Continuous(m.audio, kSoundPacket));
    EXPECT_NEAR(m.videoEnd, 13.4, 0.05);
    EXPECT_NEAR(m.audioEnd, 13.4, 0.05);
}

// A gap that the other stream's data spans is kept (a picture that rests while the sound goes
// on; silence while the picture goes on); one stream's leap past everything read is joined; a
// gap in both is kept when short and joined when long.
TEST(CorvaneTimeMend, GapsTheDataSpansStayLeapsBeyondItAreJoined) {
    const struct {
        const char* name;
        std::vector<Packet> packets;
        double videoEnd;
        double audioEnd;
    } cases[] = {
        {"picture rests 15 s under the sound",
         Joined({Recording(0, 2), Recording(2, 15, false, true), Recording(17, 2)}), 19.0, 19.0},
        {"sound rests 15 s under the picture",
         Joined({Recording(0, 2), Recording(2, 15, true, false), Recording(17, 2)}), 19.0, 19.0},
        {"both pause 5 s", Joined({Recording(0, 5), Recording(10, 5)}), 15.0, 15.0},
        {"both leap 60 s", Joined({Recording(0, 5), Recording(65, 5)}), 10.0, 10.0},
        {"the picture alone leaps 200 s",
         [] {
             std::vector<Packet> packets = Recording(0, 10);
             for (Packet& p : packets)
                 if (p.stream == kVideo && p.at >= 5) p.at += 200;
             return packets;
         }(),
         10.0, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mended m = Mend(c.packets);
        EXPECT_NEAR(m.videoEnd, c.videoEnd, 0.06);
        EXPECT_NEAR(m.audioEnd, c.audioEnd, 0.06);
    }
}

TEST(CorvaneTimeMend, PacketsWithoutTimesAndOtherStreamsChangeNothing) {
    TimeMend mend({kVideo, kAudio});
    const double none = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(mend.Shift(kVideo, none, 0), 0);
    EXPECT_TRUE(std::isnan(mend.Reach()));
    EXPECT_EQ(mend.Shift(kVideo, 5, kFrame), 0);
    EXPECT_EQ(mend.Shift(7, 9000, 1), 0) << "an untracked stream";
    EXPECT_NEAR(mend.Reach(), 5 + kFrame, 1e-9);
    EXPECT_TRUE(std::isnan(mend.EndOf(kAudio)));
    EXPECT_FALSE(mend.Joined());
}

TEST(CorvaneTimeMend, TheRecordLengthIsTheDataOrABoundedEstimate) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        DataScan scan;
        double stated;
        double length;
    } cases[] = {
        {"read whole: the data", {20.0, 5'000'000, 5'000'000, true}, 95349.0, 20.0},
        {"read whole, cut short", {4.9, 1'000'000, 1'000'000, true}, 10.0, 4.9},
        {"read whole, header absurd", {10.0, 900'000, 900'000, true}, 2147483648.0, 10.0},
        {"part read, header agrees", {60.0, 64'000'000, 640'000'000, false}, 590.0, 590.0},
        {"part read, header lies", {60.0, 64'000'000, 640'000'000, false}, 95349.0, 600.0},
        {"part read, header states nothing", {60.0, 64'000'000, 640'000'000, false}, 0.0, 600.0},
        {"nothing timed: the header", {none, 1000, 1000, true}, 12.0, 12.0},
        {"nothing at all", {none, 0, 0, true}, none, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(DurationFromData(c.scan, c.stated), c.length, 1e-6) << c.name;
}
