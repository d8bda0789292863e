// Which field of an interlaced picture comes first, told by the pictures: the measure on two
// following pictures drawn here (a bar that moves a step every field, woven in either order),
// and the follower that turns the measures of a clip into each picture's order.
#include <gtest/gtest.h>

#include "libs/corvane/FieldScan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using corvane::FieldOrderEvidence;
using corvane::FieldOrderFollower;
using corvane::LumaPlane;
using corvane::Scan;

constexpr int kWidth = 96;
constexpr int kHeight = 48;
constexpr int kBarWidth = 12;

// A picture of two fields: the top field's lines show a bar at topX, the bottom field's at
// bottomX; light on dark, each sample of sampleBytes bytes.
struct Picture {
    std::vector<std::uint8_t> bytes;
    int sampleBytes = 1;
    LumaPlane Plane() const { return {bytes.data(), kWidth * sampleBytes, kWidth, kHeight, sampleBytes, sampleBytes == 1 ? 8 : 10}; }
};

Picture Woven(int topX, int bottomX, int sampleBytes = 1) {
    Picture picture;
    picture.sampleBytes = sampleBytes;
    picture.bytes.assign(static_cast<std::size_t>(kWidth) * kHeight * sampleBytes, 0);
    const int light = sampleBytes == 1 ? 220 : 880;
    const int dark = sampleBytes == 1 ? 20 : 80;
    for (int y = 0; y < kHeight; ++y) {
        const int barX = y % 2 == 0 ? topX : bottomX;
        for (int x = 0; x < kWidth; ++x) {
            const int value = x >= barX && x < barX + kBarWidth ? light : dark;
            std::uint8_t* sample = &picture.bytes[(static_cast<std::size_t>(y) * kWidth + x) * sampleBytes];
            sample[0] = static_cast<std::uint8_t>(value & 0xFF);
            if (sampleBytes == 2) sample[1] = static_cast<std::uint8_t>(value >> 8);
        }
    }
    return picture;
}

// The n-th frame of a bar moving speed samples a field, its fields in the order given.
Picture FrameOf(int n, int speed, Scan order, int sampleBytes = 1) {
    const int earlier = 4 + speed * 2 * n;
    const int later = earlier + speed;
    return order == Scan::TopFieldFirst ? Woven(earlier, later, sampleBytes) : Woven(later, earlier, sampleBytes);
}

struct EvidenceCase {
    const char* what;
    Picture earlier;
    Picture later;
    int sign;   // of the evidence: 1 top first, -1 bottom first, 0 untold
};

TEST(FieldOrderEvidence, TheFieldsNearerInTimeTellTheOrder) {
    const EvidenceCase cases[] = {
        {"top first", FrameOf(0, 3, Scan::TopFieldFirst), FrameOf(1, 3, Scan::TopFieldFirst), 1},
        {"bottom first", FrameOf(0, 3, Scan::BottomFieldFirst), FrameOf(1, 3, Scan::BottomFieldFirst), -1},
        {"fast, top first", FrameOf(2, 8, Scan::TopFieldFirst), FrameOf(3, 8, Scan::TopFieldFirst), 1},
        {"slow, bottom first", FrameOf(5, 1, Scan::BottomFieldFirst), FrameOf(6, 1, Scan::BottomFieldFirst), -1},
        {"ten-bit samples, top first", FrameOf(0, 3, Scan::TopFieldFirst, 2), FrameOf(1, 3, Scan::TopFieldFirst, 2), 1},
        {"ten-bit samples, bottom first", FrameOf(0, 3, Scan::BottomFieldFirst, 2), FrameOf(1, 3, Scan::BottomFieldFirst, 2), -1},
        {"nothing moves", Woven(30, 30), Woven(30, 30), 0},
        {"a still picture woven of two moments", Woven(30, 36), Woven(30, 36), 0},
        {"a cut to a picture without the bar", FrameOf(0, 3, Scan::TopFieldFirst), Woven(-100, -100), 0},
    };
    for (const EvidenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double evidence = FieldOrderEvidence(c.earlier.Plane(), c.later.Plane());
        EXPECT_GE(evidence, -1.0);
        EXPECT_LE(evidence, 1.0);
        if (c.sign > 0) {
            EXPECT_GT(evidence, 0.15);
        } else if (c.sign < 0) {
            EXPECT_LT(evidence, -0.15);
        } else {
            EXPECT_NEAR(evidence, 0.0, 0.05);
        }
    }
}

TEST(FieldOrderEvidence, PicturesThatDontMatchTellNothing) {
    const Picture top = FrameOf(0, 3, Scan::TopFieldFirst);
    const Picture next = FrameOf(1, 3, Scan::TopFieldFirst);
    LumaPlane shorter = next.Plane();
    shorter.height -= 2;
    LumaPlane tiny = top.Plane();
    tiny.height = 6;
    LumaPlane tinyNext = next.Plane();
    tinyNext.height = 6;
    EXPECT_EQ(FieldOrderEvidence(top.Plane(), shorter), 0.0);
    EXPECT_EQ(FieldOrderEvidence(tiny, tinyNext), 0.0);
    EXPECT_EQ(FieldOrderEvidence(top.Plane(), FrameOf(1, 3, Scan::TopFieldFirst, 2).Plane()), 0.0);
    EXPECT_EQ(FieldOrderEvidence(LumaPlane{}, next.Plane()), 0.0);
    EXPECT_EQ(FieldOrderEvidence(static_cast<const AVFrame*>(nullptr), nullptr), 0.0);
}

// Each picture's evidence against the one before it: '+' top first, '-' bottom first, '0' none
// (the first picture's is never looked at).
std::vector<double> EvidenceOf(const std::string& marks) {
    std::vector<double> evidence;
    for (char mark : marks) evidence.push_back(mark == '+' ? 0.5 : mark == '-' ? -0.5 : 0.0);
    return evidence;
}

// The orders handed out, 'T' or 'B' each, taken as soon as they are known, then at the end.
std::string Follow(Scan flagged, const std::vector<double>& evidence, std::size_t& takenBeforeEnd) {
    FieldOrderFollower follower(flagged);
    std::string orders;
    auto take = [&] {
        while (follower.Decided()) orders += follower.Next() == Scan::TopFieldFirst ? 'T' : 'B';
    };
    for (double e : evidence) {
        follower.Add(e);
        take();
    }
    takenBeforeEnd = orders.size();
    follower.End();
    take();
    return orders;
}

struct FollowCase {
    const char* what;
    Scan flagged;
    const char* evidence;
    const char* orders;
};

TEST(FieldOrderFollower, EachStretchTakesTheOrderItsPicturesTell) {
    const FollowCase cases[] = {
        {"pictures that agree with the flags", Scan::TopFieldFirst, "0++++++++++", "TTTTTTTTTTT"},
        {"pictures that contradict the flags from the first on", Scan::TopFieldFirst, "0----------", "BBBBBBBBBBB"},
        {"pictures that tell nothing keep the flags", Scan::BottomFieldFirst, "00000000000", "BBBBBBBBBBB"},
        // The pair across the join tells nothing; the change is on the first picture after it.
        {"a join of two orders", Scan::TopFieldFirst, "0+++++++++0---------", "TTTTTTTTTTBBBBBBBBBB"},
        {"a join back again", Scan::TopFieldFirst, "0-------0+++++++++", "BBBBBBBBTTTTTTTTTT"},
        {"two pictures that say otherwise by chance", Scan::TopFieldFirst, "0+++++++--+++++++", "TTTTTTTTTTTTTTTTT"},
        {"still pictures, then the other order", Scan::TopFieldFirst, "00000------", "TTTTBBBBBBB"},
        {"a change in the last pictures", Scan::TopFieldFirst, "0+++++++0--", "TTTTTTTTBBB"},
        {"one picture", Scan::BottomFieldFirst, "0", "B"},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string evidence = c.evidence;
        std::size_t takenBeforeEnd = 0;
        EXPECT_EQ(Follow(c.flagged, EvidenceOf(evidence), takenBeforeEnd), c.orders);
        // Each order waits for the pictures looked at after it, and no longer.
        const std::size_t waiting = FieldOrderFollower::kLookAhead;
        EXPECT_EQ(takenBeforeEnd, evidence.size() > waiting ? evidence.size() - waiting : 0u);
    }
}

// The measure and the follower together, on a clip drawn here whose order changes part way.
TEST(FieldOrderFollower, FollowsDrawnPicturesAcrossAJoin) {
    std::vector<Picture> pictures;
    for (int n = 0; n < 8; ++n) pictures.push_back(FrameOf(n, 2, Scan::TopFieldFirst));
    for (int n = 8; n < 16; ++n) pictures.push_back(FrameOf(n, 2, Scan::BottomFieldFirst));
    std::vector<double> evidence{0.0};
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        evidence.push_back(FieldOrderEvidence(pictures[i - 1].Plane(), pictures[i].Plane()));
    }
    std::size_t takenBeforeEnd = 0;
    EXPECT_EQ(Follow(Scan::BottomFieldFirst, evidence, takenBeforeEnd), "TTTTTTTTBBBBBBBB");
}

}  // namespace
