#include "libs/corvane/TimeMend.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace corvane {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// Time stamps that go back this little are the stream's own jitter (reordered or rounded
// packets), which the frame timing absorbs.
constexpr double kBackwardSlackSec = 1.0;
// A packet this far ahead of all the data the file held so far is a clock that leapt. A muxer
// lets one stream run up to ten seconds ahead of another in the file (FFmpeg's interleaving
// limit), so a stream's own rest may first show as a lead that long; a gap all streams share is
// no longer than this (a recorder that lost its signal for a while). Holding a picture over a
// longer one would make minutes of one frozen frame.
constexpr double kLeapSec = 30.0;
// Streams that jump within this much of each other's first time after the jump jump together.
constexpr double kSameJoinSec = 2.0;

}  // namespace

TimeMend::TimeMend(std::vector<int> streams) : reach_(kNone) {
    for (int stream : streams) {
        Track track;
        track.stream = stream;
        tracks_.push_back(track);
    }
}

TimeMend::Track* TimeMend::Find(int stream) {
    for (Track& track : tracks_)
        if (track.stream == stream) return &track;
    return nullptr;
}

const TimeMend::Track* TimeMend::Find(int stream) const {
    for (const Track& track : tracks_)
        if (track.stream == stream) return &track;
    return nullptr;
}

double TimeMend::Shift(int stream, double at, double length) {
    Track* track = Find(stream);
    if (!track) return 0;
    if (!std::isfinite(at)) return track->shift;
    double mended = at + track->shift;
    const bool back = track->seen && mended < track->last - kBackwardSlackSec;
    const bool leap = !std::isnan(reach_) && mended > reach_ + kLeapSec;
    if (back || leap) {
        track->shift = JoinAt(*track, at);
        mended = at + track->shift;
    }
    const double end = mended + std::max(length, 0.0);
    track->end = track->seen ? std::max(track->end, end) : end;
    track->last = mended;
    track->seen = true;
    reach_ = std::isnan(reach_) ? end : std::max(reach_, end);
    return track->shift;
}

double TimeMend::JoinAt(Track& track, double at) {
    if (track.joins < joins_.size() && std::fabs(at - joins_[track.joins].at) <= kSameJoinSec) {
        return joins_[track.joins++].shift;
    }
    const double shift = reach_ - at;
    joins_.push_back({at, shift});
    track.joins = joins_.size();
    return shift;
}

double TimeMend::EndOf(int stream) const {
    const Track* track = Find(stream);
    return track && track->seen ? track->end : kNone;
}

double DurationFromData(const DataScan& scan, double statedSec) {
    const bool stated = std::isfinite(statedSec) && statedSec > 0;
    if (!std::isfinite(scan.endSec) || scan.endSec <= 0) return stated ? statedSec : 0.0;
    if (scan.whole || scan.bytesRead <= 0 || scan.fileBytes <= scan.bytesRead) return scan.endSec;
    const double estimate = scan.endSec * static_cast<double>(scan.fileBytes) / static_cast<double>(scan.bytesRead);
    if (stated && statedSec <= 2 * estimate && statedSec >= estimate / 2) return statedSec;
    return estimate;
}

}  // namespace corvane
