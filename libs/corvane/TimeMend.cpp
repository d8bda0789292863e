#include "libs/corvane/TimeMend.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace corvane {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// Showing times go back this little within a stream where pictures are reordered (B-frames);
// where the decoding time is known, the line goes back only at a join.
constexpr double kBackwardSlackSec = 1.0;
// Decoding times that go back this little are rounding or a muxer that wrote no decoding time
// for a reordered picture: the overlap, if it is one, is dropped by the frame timing in step.
// A stream that goes back at all where another stream just joined joins with it.
constexpr double kOrderSlackSec = 0.25;
constexpr double kOrderRoundingSec = 0.001;
// A packet this far ahead of all the data the file held so far is a clock that leapt. A muxer
// lets one stream run up to ten seconds ahead of another in the file (FFmpeg's interleaving
// limit), so a stream's own rest may first show as a lead that long; a gap all streams share is
// no longer than this (a recorder that lost its signal for a while). Holding a picture over a
// longer one would make minutes of one frozen frame.
constexpr double kLeapSec = 30.0;
// A stream's packets lag or lead the others' in a file by less than this (muxers keep them
// within a second or two). A stream that comes back this far behind a join it did not take has
// had no data since: the join is not its own.
constexpr double kInterleaveSec = 5.0;
// A time beyond this (some three hundred years; a network clock counting from 1900 is at less
// than half of it) is a damaged stamp, not a place in a recording. Keeping the line within it
// keeps every sum finite, and a time in samples or frames within what a count can hold.
constexpr double kFarthestSec = 1e10;
// The stamps a stream can carry, short of the value that means none.
constexpr long long kMostTicks = std::numeric_limits<long long>::max();
// Below 2^63: a tick count this large or larger is held at the end of the range.
constexpr double kMostTicksAsDouble = 9.2e18;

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

double TimeMend::Shift(int stream, double at, double length) { return Shift(stream, Times{at, kNone, length}); }

double TimeMend::Shift(int stream, const Times& times) {
    Track* track = Find(stream);
    if (!track) return 0;
    const double at = times.at;
    if (!std::isfinite(at) || std::fabs(at) > kFarthestSec) return track->shift;
    const double order = std::isfinite(times.order) && std::fabs(times.order) <= kFarthestSec ? times.order : kNone;
    // A packet that claims to last longer than a leap is a damaged figure.
    const double length = times.length > 0 && times.length < kLeapSec ? times.length : 0.0;
    double mended = at + track->shift;
    const Jump jump = JumpOf(*track, mended, order);
    if (jump != Jump::None) {
        track->shift = JoinAt(*track, at, jump);
        mended = at + track->shift;
    }
    const double end = mended + length;
    track->end = track->seen ? std::max(track->end, end) : end;
    track->last = mended;
    track->lastOrder = std::isnan(order) ? kNone : order + track->shift;
    track->seen = true;
    reach_ = std::isnan(reach_) ? end : std::max(reach_, end);
    return track->shift;
}

TimeMend::Jump TimeMend::JumpOf(const Track& track, double mended, double order) const {
    const bool untaken = track.joins < joins_.size();
    if (track.seen) {
        const bool ordered = !std::isnan(order) && !std::isnan(track.lastOrder);
        const double back = ordered ? track.lastOrder - (order + track.shift) : track.last - mended;
        if (back > (ordered ? kOrderSlackSec : kBackwardSlackSec)) return Jump::Join;
        if (ordered && untaken && back > kOrderRoundingSec) return Jump::Follow;
    }
    if (std::isnan(reach_)) return Jump::None;
    if (mended > reach_ + kLeapSec) return Jump::Join;
    if (mended >= reach_ - kInterleaveSec) return Jump::None;
    // Far behind the data read: a stream whose first piece this is starts where the data
    // reached, even before the others' jump to the same piece is read.
    return !track.seen ? Jump::Join : untaken ? Jump::Follow : Jump::None;
}

double TimeMend::JoinAt(Track& track, double at, Jump jump) {
    if (track.joins < joins_.size()) {
        const double shift = joins_.back();
        const double landed = at + shift;
        if (landed >= reach_ - kInterleaveSec && landed <= reach_ + kInterleaveSec) {
            track.joins = joins_.size();
            return shift;
        }
    }
    if (jump == Jump::Follow) return track.shift;
    // The line stays within the farthest time, so the shift does too.
    const double shift = std::clamp(reach_ - at, -2 * kFarthestSec, 2 * kFarthestSec);
    joins_.push_back(shift);
    track.joins = joins_.size();
    return shift;
}

double TimeMend::EndOf(int stream) const {
    const Track* track = Find(stream);
    return track && track->seen ? track->end : kNone;
}

double StampSeconds(long long stamp, double tickSec) {
    if (stamp == kNoStamp || !std::isfinite(tickSec) || tickSec <= 0) return kNone;
    return static_cast<double>(stamp) * tickSec;
}

long long TicksOf(double seconds, double tickSec) {
    if (std::isnan(seconds) || !std::isfinite(tickSec) || tickSec <= 0) return 0;
    const double ticks = seconds / tickSec;
    if (ticks >= kMostTicksAsDouble) return kMostTicks;
    if (ticks <= -kMostTicksAsDouble) return -kMostTicks;
    return std::llround(ticks);
}

long long ShiftedStamp(long long stamp, double shiftSec, double tickSec) {
    if (stamp == kNoStamp) return stamp;
    const long long ticks = TicksOf(shiftSec, tickSec);
    long long moved;
    if (__builtin_add_overflow(stamp, ticks, &moved)) return ticks > 0 ? kMostTicks : -kMostTicks;
    return moved == kNoStamp ? -kMostTicks : moved;
}

void MendStamps(TimeMend& mend, int stream, double tickSec, PacketStamps& stamps) {
    // The showing time: the first picture after a join then shows where the data before it
    // ended (B-frames' reordering moves it less than a jump).
    const long long shown = stamps.pts != kNoStamp ? stamps.pts : stamps.dts;
    const TimeMend::Times times{StampSeconds(shown, tickSec), StampSeconds(stamps.dts, tickSec),
                                stamps.duration > 0 ? StampSeconds(stamps.duration, tickSec) : 0.0};
    const double shift = mend.Shift(stream, times);
    if (shift == 0) return;
    stamps.pts = ShiftedStamp(stamps.pts, shift, tickSec);
    stamps.dts = ShiftedStamp(stamps.dts, shift, tickSec);
}

}  // namespace corvane
