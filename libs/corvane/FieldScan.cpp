#include "libs/corvane/FieldScan.h"

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/frame.h>
}

namespace corvane {

namespace {

// A source this much slower than the disc still counts as its rate: frame rates read from
// time stamps are a little off, and a frame shown twice in a hundred goes by unseen.
constexpr double kSlowerAtMost = 0.01;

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

}  // namespace corvane
