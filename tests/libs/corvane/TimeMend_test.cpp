// The mending of a file's time line: joined recordings and clocks that reset or leap go on from
// where the data reached, picture and sound by the same shift; gaps that another stream's data
// spans stay. And the length the information record reports from a scan of the data.
#include "libs/corvane/TimeMend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using corvane::kNoStamp;
using corvane::PacketStamps;
using corvane::ShiftedStamp;
using corvane::StampSeconds;
using corvane::TicksOf;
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
// as a muxer writes them (by time; the sound soundLag seconds behind the picture in the file,
// or ahead when negative).
std::vector<Packet> Recording(double from, double seconds, bool picture = true, bool sound = true, double soundLag = 0) {
    std::vector<Packet> packets;
    const long pictures = picture ? std::lround(seconds / kFrame) : 0;
    const long sounds = sound ? static_cast<long>(std::ceil(seconds / kSoundPacket)) : 0;
    for (long v = 0, a = 0; v < pictures || a < sounds;) {
        if (v < pictures && (a >= sounds || static_cast<double>(v) * kFrame <= static_cast<double>(a) * kSoundPacket + soundLag)) {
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

// ordered: the packets' decoding times are known (they are their showing times); else only the
// showing times are.
Mended Mend(const std::vector<Packet>& packets, bool ordered = false) {
    TimeMend mend({kVideo, kAudio});
    Mended out;
    for (const Packet& p : packets) {
        const double shift = ordered ? mend.Shift(p.stream, {p.at, p.at, p.length}) : mend.Shift(p.stream, p.at, p.length);
        const double at = p.at + shift;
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

// Where each piece of a joined file starts on the mended line, per stream (NaN: it has none
// there), fed as the file holds them, one piece after the other.
struct PieceStarts {
    std::vector<double> video;
    std::vector<double> audio;
    double videoEnd = 0;
    double audioEnd = 0;
};

PieceStarts StartsOf(const std::vector<std::vector<Packet>>& pieces, bool ordered) {
    TimeMend mend({kVideo, kAudio});
    PieceStarts starts;
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (const auto& piece : pieces) {
        starts.video.push_back(none);
        starts.audio.push_back(none);
        for (const Packet& p : piece) {
            const double shift = ordered ? mend.Shift(p.stream, {p.at, p.at, p.length}) : mend.Shift(p.stream, p.at, p.length);
            double& first = p.stream == kVideo ? starts.video.back() : starts.audio.back();
            if (std::isnan(first)) first = p.at + shift;
        }
    }
    starts.videoEnd = mend.EndOf(kVideo);
    starts.audioEnd = mend.EndOf(kAudio);
    return starts;
}

// Recordings joined end to end, each clock starting at 1.4 s, some without sound: each piece's
// sound starts with its own pictures, wherever the sound lies in the file beside them (behind
// the picture, as FFmpeg's transport streams have it, or ahead), decoding times known or not.
TEST(CorvaneTimeMend, EachPieceKeepsItsOwnSoundAndNoneWhereItHasNone) {
    const struct {
        const char* name;
        std::vector<bool> sound;   // per six-second piece
    } cases[] = {
        {"the middle piece silent", {true, false, true}},
        {"the first piece silent", {false, true, true}},
        {"two silent pieces between", {true, false, false, true}},
        {"the last piece silent", {true, true, false}},
    };
    for (const auto& c : cases) {
        for (double lag : {0.0, 1.8, -0.5}) {
            for (bool ordered : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + ", sound lag " + std::to_string(lag) + (ordered ? ", ordered" : ", showing times only"));
                std::vector<std::vector<Packet>> pieces;
                for (bool sound : c.sound) pieces.push_back(Recording(1.4, 6, true, sound, lag));
                const PieceStarts starts = StartsOf(pieces, ordered);
                for (std::size_t i = 0; i < pieces.size(); ++i) {
                    SCOPED_TRACE("piece " + std::to_string(i + 1));
                    EXPECT_NEAR(starts.video[i], 1.4 + 6.0 * static_cast<double>(i), 0.05);
                    if (c.sound[i]) EXPECT_NEAR(starts.audio[i], starts.video[i], kSoundPacket);
                    else EXPECT_TRUE(std::isnan(starts.audio[i]));
                }
                const double end = 1.4 + 6.0 * static_cast<double>(pieces.size());
                EXPECT_NEAR(starts.videoEnd, end, 0.05);
                EXPECT_LE(starts.audioEnd, end - (c.sound.back() ? 0.0 : 6.0) + 0.05);
            }
        }
    }
}

// Pieces whose clocks overlap (the second starts before the first ended, by seconds or by less
// than one): a join as any other, where the decoding times show it; nothing is laid over.
TEST(CorvaneTimeMend, ClocksThatGoBackAtAllAreJoins) {
    for (double back : {3.0, 0.9, 0.4, 0.3}) {
        for (double lag : {0.0, 1.8}) {
            SCOPED_TRACE("back " + std::to_string(back) + " s, sound lag " + std::to_string(lag));
            const PieceStarts starts = StartsOf({Recording(1.4, 6, true, true, lag), Recording(7.4 - back, 6, true, true, lag)}, true);
            EXPECT_NEAR(starts.video[1], 7.4, 0.05);
            EXPECT_NEAR(starts.audio[1], starts.video[1], kSoundPacket);
            EXPECT_NEAR(starts.videoEnd, 13.4, 0.05);
            EXPECT_NEAR(starts.audioEnd, 13.4, 0.05);
        }
    }
}

// Pictures reordered for B-frames show out of order (0, 3, 1, 2 frames) while they decode in
// order: no join.
TEST(CorvaneTimeMend, ReorderedPicturesAreNoJoin) {
    for (bool ordered : {true, false}) {
        TimeMend mend({kVideo, kAudio});
        for (int i = 0; i < 200; ++i) {
            const int shown = i % 4 == 0 ? i : i % 4 == 1 ? i + 2 : i - 1;
            const double at = 1.4 + shown * kFrame, order = 1.4 + (i - 1) * kFrame;
            EXPECT_EQ(ordered ? mend.Shift(kVideo, {at, order, kFrame}) : mend.Shift(kVideo, at, kFrame), 0) << i;
        }
        EXPECT_FALSE(mend.Joined());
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

// A stream's ticks and a shift in seconds: whatever the figures, a stamp stays within what a
// stream can carry, none stays none and a present one never becomes none.
TEST(CorvaneTimeMend, StampsMoveWithinTheirRange) {
    constexpr long long kMost = std::numeric_limits<long long>::max();
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        long long stamp;
        double shift;
        double tick;
        long long moved;
    } cases[] = {
        {90000, 10.0, 1.0 / 90000, 990000},
        {90000, -1.0, 1.0 / 90000, 0},
        {1000, 0.0016, 0.001, 1002},   // rounded to the nearest tick
        {kNoStamp, 10.0, 1.0 / 90000, kNoStamp},
        {kMost - 5, 1.0, 1.0 / 90000, kMost},
        {-kMost + 5, -1.0, 1.0 / 90000, -kMost},
        {-kMost, -1e-3, 1.0 / 90000, -kMost},
        {0, 1e30, 1.0 / 90000, kMost},
        {0, -1e30, 1.0 / 90000, -kMost},
        {0, inf, 1.0, kMost},
        {0, -inf, 1.0, -kMost},
        {42, nan, 1.0, 42},
        {42, 5.0, 0.0, 42},    // a time base that is not one: no move
        {42, 5.0, -1.0, 42},
        {42, 5.0, nan, 42},
        {5, 9.3e18, 1.0, kMost},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShiftedStamp(c.stamp, c.shift, c.tick), c.moved) << c.stamp << " by " << c.shift << " s of " << c.tick;
    }
    EXPECT_TRUE(std::isnan(StampSeconds(kNoStamp, 0.001)));
    EXPECT_TRUE(std::isnan(StampSeconds(5, 0.0)));
    EXPECT_DOUBLE_EQ(StampSeconds(-90000, 1.0 / 90000), -1.0);
    EXPECT_EQ(TicksOf(nan, 1.0), 0);
    EXPECT_EQ(TicksOf(1e300, 1e-9), kMost);
}

// Crafted time stamps (the range's ends, huge jumps, times that are no numbers) fed through the
// mending as a file's packets would be: no arithmetic overflows (the sanitizer build checks),
// every shift and end is a number (or none) of a size that samples and frames can count, and
// the stamps stay within their range.
TEST(CorvaneTimeMend, CraftedStampsNeverOverflow) {
    constexpr long long kMost = std::numeric_limits<long long>::max();
    const long long stamps[] = {kNoStamp, kNoStamp + 1, -kMost / 2, -8589934592LL, -1, 0, 1, 90000, 8589934591LL,
                                8589934592LL, kMost / 2, kMost - 1, kMost};
    const double ticks[] = {1.0 / 90000, 1.0 / 1000, 1.0 / 48000, 1.0, 1001.0 / 30000, 1e-9, 2147483647.0, 1.0 / 2147483647};
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e308, -1e308, 1e15, 9.9e9, -9.9e9, 4.9e-324, -0.0};
    std::mt19937_64 random(20261213);
    auto pick = [&random](auto& list) { return list[random() % std::size(list)]; };
    for (int file = 0; file < 300; ++file) {
        TimeMend mend({0, 1, 2});
        const double tick[3] = {pick(ticks), pick(ticks), pick(ticks)};
        long long clock[3] = {0, 0, 0};
        for (int n = 0; n < 400; ++n) {
            const int stream = static_cast<int>(random() % 4);   // 3: untracked
            const double tickSec = tick[stream % 3];
            PacketStamps packet;
            switch (random() % 6) {
            case 0:   // a stamp from the list
                packet.pts = pick(stamps);
                packet.dts = pick(stamps);
                packet.duration = pick(stamps);
                break;
            case 1:   // a leap or a fall anywhere
                clock[stream % 3] = static_cast<long long>(random());
                [[fallthrough]];
            default: {   // a stream going on from its clock
                long long& now = clock[stream % 3];
                const long long step = static_cast<long long>(random() % 5000);
                now = now > kMost - step ? kMost : now + step;
                packet.dts = now;
                packet.pts = random() % 8 == 0 ? kNoStamp : now + static_cast<long long>(random() % 3);
                packet.duration = static_cast<long long>(random() % 4000);
            }
            }
            const PacketStamps before = packet;
            corvane::MendStamps(mend, stream, tickSec, packet);
            EXPECT_EQ(packet.pts == kNoStamp, before.pts == kNoStamp);
            EXPECT_EQ(packet.dts == kNoStamp, before.dts == kNoStamp);
            // Times fed as they are, not from stamps.
            const double shift = mend.Shift(static_cast<int>(random() % 3), {pick(odd), pick(odd), pick(odd)});
            // The line stays where a count of samples or frames can follow it.
            ASSERT_LE(std::fabs(shift), 4e10) << "file " << file << ", packet " << n;
            ASSERT_FALSE(std::fabs(mend.Reach()) > 4e10);
            for (int s = 0; s < 3; ++s) ASSERT_FALSE(std::fabs(mend.EndOf(s)) > 4e10);
        }
    }
}
