#include "libs/corvane/FieldScan.h"

#include <algorithm>
#include <cstdlib>

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

namespace corvane {

namespace {

// A source this much slower than the disc still counts as its rate: frame rates read from
// time stamps are a little off, and a frame shown twice in a hundred goes by unseen.
constexpr double kSlowerAtMost = 0.01;

// The grid the evidence is read on: at most this many columns and line pairs, whatever the size
// (a 1080-line picture: every 8th sample of every 9th line pair, 0.07 ms on this machine).
constexpr int kSampledColumns = 240;
constexpr int kSampledLinePairs = 60;
// Pictures whose fields differ by less than this (in 8-bit levels a sample, on average) tell
// nothing: a still picture's noise and coding say no order.
constexpr double kLeastMotion = 0.25;
// A picture whose evidence is weaker than this does not tell its order.
constexpr double kDecisive = 0.08;
// A change of order is taken where a picture says so, and at least this many of the pictures
// looked at with it (all of them at a clip's end), three in four of those that tell.
constexpr std::size_t kLeastAgreeing = 3;

// Sample x of a row of one or two (little-endian) bytes a sample.
template <typename Sample>
int SampleOf(const std::uint8_t* row, int x);
template <>
int SampleOf<std::uint8_t>(const std::uint8_t* row, int x) { return row[x]; }
template <>
int SampleOf<std::uint16_t>(const std::uint8_t* row, int x) { return row[2 * x] | row[2 * x + 1] << 8; }

// How far the lines of one picture's bottom field are from the lines of another's top field
// around them, summed over the grid: little where the two fields are close in time.
template <typename Sample>
long long Combing(const LumaPlane& top, const LumaPlane& bottom, int columnStep, int lineStep, long long& samples) {
    long long sum = 0;
    for (int y = 1; y + 1 < top.height; y += lineStep) {
        const std::uint8_t* above = top.data + static_cast<std::ptrdiff_t>(y - 1) * top.stride;
        const std::uint8_t* below = above + 2 * static_cast<std::ptrdiff_t>(top.stride);
        const std::uint8_t* between = bottom.data + static_cast<std::ptrdiff_t>(y) * bottom.stride;
        for (int x = 0; x < top.width; x += columnStep) {
            sum += std::abs(2 * SampleOf<Sample>(between, x) - SampleOf<Sample>(above, x) - SampleOf<Sample>(below, x));
            ++samples;
        }
    }
    return sum;
}

long long Combing(const LumaPlane& top, const LumaPlane& bottom, int columnStep, int lineStep, long long& samples) {
    return top.sampleBytes == 1 ? Combing<std::uint8_t>(top, bottom, columnStep, lineStep, samples)
                                : Combing<std::uint16_t>(top, bottom, columnStep, lineStep, samples);
}

double SignOf(Scan order) { return order == Scan::BottomFieldFirst ? -1.0 : 1.0; }

}  // namespace

Scan ScanOfFrame(const AVFrame* frame) {
    if (!frame || !frame->interlaced_frame) return Scan::Progressive;
    return frame->top_field_first ? Scan::TopFieldFirst : Scan::BottomFieldFirst;
}

Scan ScanOfFieldOrder(int fieldOrder) {
    switch (fieldOrder) {
    case AV_FIELD_TT:
    case AV_FIELD_BT:   // bottom coded first, top shown first
        return Scan::TopFieldFirst;
    case AV_FIELD_BB:
    case AV_FIELD_TB:
        return Scan::BottomFieldFirst;
    default:
        return Scan::Progressive;
    }
}

Scan SourceScan(Scan ofFrame, Scan ofStream) { return ofFrame != Scan::Progressive ? ofFrame : ofStream; }

// The disc shows 50 or 59.94 fields a second. A source as fast or faster keeps its fields: the
// frames a faster one has too many are left out whole, so the fields shown still go forward in
// time. A slower one would have frames shown twice, and a frame shown again steps back from its
// second field's moment to its first's: its pictures become whole frames, as any clip's.
Scan DiscScan(Scan source, double frameRate, const Ratio& discRate) {
    if (source == Scan::Progressive || !(frameRate > 0)) return Scan::Progressive;
    return frameRate >= discRate.Value() * (1.0 - kSlowerAtMost) ? source : Scan::Progressive;
}

double FieldOrderEvidence(const LumaPlane& earlier, const LumaPlane& later) {
    if (!earlier.data || !later.data || earlier.width != later.width || earlier.height != later.height ||
        earlier.sampleBytes != later.sampleBytes || earlier.bits != later.bits || earlier.width < 1 || earlier.height < 8) {
        return 0.0;
    }
    const int columnStep = std::max(1, earlier.width / kSampledColumns);
    const int lineStep = 2 * std::max(1, earlier.height / 2 / kSampledLinePairs);
    long long samples = 0;
    // Top field first: the earlier picture's bottom field is a field before the later's top one.
    const long long topFirst = Combing(later, earlier, columnStep, lineStep, samples);
    // Bottom field first: the earlier picture's top field is a field before the later's bottom one.
    const long long bottomFirst = Combing(earlier, later, columnStep, lineStep, samples);
    const double levels = static_cast<double>(1 << std::clamp(earlier.bits - 8, 0, 8));
    const double difference = static_cast<double>(bottomFirst - topFirst);
    if (samples == 0 || std::abs(difference) / levels < kLeastMotion * static_cast<double>(samples)) return 0.0;
    return difference / static_cast<double>(bottomFirst + topFirst);
}

namespace {

// The frame's luma as a plane; no data when its samples are not one to a byte or to two.
LumaPlane LumaOf(const AVFrame* frame) {
    LumaPlane plane;
    const AVPixFmtDescriptor* format = frame ? av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format)) : nullptr;
    if (!format || (format->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BE))) {
        return plane;
    }
    const AVComponentDescriptor& luma = format->comp[0];
    const bool bytes = luma.step == 1 && luma.depth <= 8;
    const bool words = luma.step == 2 && luma.depth > 8 && luma.depth <= 16;
    if (luma.plane != 0 || luma.offset != 0 || luma.shift != 0 || !(bytes || words)) return plane;
    plane.data = frame->data[0];
    plane.stride = frame->linesize[0];
    plane.width = frame->width;
    plane.height = frame->height;
    plane.sampleBytes = luma.step;
    plane.bits = luma.depth;
    return plane;
}

}  // namespace

double FieldOrderEvidence(const AVFrame* earlier, const AVFrame* later) {
    if (!earlier || !later || earlier->format != later->format) return 0.0;
    return FieldOrderEvidence(LumaOf(earlier), LumaOf(later));
}

FieldOrderFollower::FieldOrderFollower(Scan flagged)
    : order_(flagged == Scan::BottomFieldFirst ? Scan::BottomFieldFirst : Scan::TopFieldFirst) {}

void FieldOrderFollower::Add(double evidenceWithPrevious) {
    const bool first = taken_ == 0 && evidence_.empty();
    evidence_.push_back(first ? 0.0 : evidenceWithPrevious);
}

void FieldOrderFollower::End() { ended_ = true; }

bool FieldOrderFollower::Decided() const {
    return ended_ ? !evidence_.empty() : evidence_.size() > static_cast<std::size_t>(kLookAhead);
}

Scan FieldOrderFollower::Next() {
    if (SwitchesAt(0)) order_ = order_ == Scan::TopFieldFirst ? Scan::BottomFieldFirst : Scan::TopFieldFirst;
    if (!evidence_.empty()) evidence_.pop_front();
    ++taken_;
    return order_;
}

double FieldOrderFollower::ScoreOf(std::size_t picture) const {
    double score = evidence_[picture];
    if (picture + 1 < evidence_.size()) score += evidence_[picture + 1];
    return score;
}

bool FieldOrderFollower::SwitchesAt(std::size_t picture) const {
    if (picture >= evidence_.size() || ScoreOf(picture) * SignOf(order_) > -kDecisive) return false;
    const std::size_t window = std::min(evidence_.size() - picture, static_cast<std::size_t>(kLookAhead));
    std::size_t telling = 0, against = 0;
    for (std::size_t i = picture; i < picture + window; ++i) {
        const double score = ScoreOf(i) * SignOf(order_);
        telling += std::abs(score) >= kDecisive;
        against += score <= -kDecisive;
    }
    return against >= std::min(kLeastAgreeing, window) && 4 * against >= 3 * telling;
}

}  // namespace corvane
