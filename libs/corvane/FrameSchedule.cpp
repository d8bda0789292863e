#include "libs/corvane/FrameSchedule.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// A time stamp this far past the file's end is a broken file's jump, not a still to hold: the
// stream goes on from where it is (holding it could mean hours of repeated frames). Without a
// known end, a jump this long is taken for one.
constexpr double kFarPastSec = 10.0;
// Time stamps that go back this little are the stream's own jitter (reordered or rounded
// frames), which the frame timing absorbs.
constexpr double kBackwardSlackSec = 1.0;

}  // namespace

bool IsBrokenJump(double fromSec, double toSec, double endSec) {
    if (std::isnan(toSec) || std::isnan(fromSec)) return false;
    if (toSec < fromSec - kBackwardSlackSec) return true;
    if (!std::isnan(endSec)) return toSec > std::max(endSec, fromSec) + kFarPastSec;
    return toSec > fromSec + kFarPastSec;
}

FrameSchedule::FrameSchedule(const EncodeJob& job, double sourceEndSec, const std::atomic<bool>& stop)
    : job_(job), stop_(stop), sourceEndSec_(sourceEndSec) {
    if (job.durationSec > 0) lastFrame_ = std::llround(job.durationSec * job.frameRate.Value());
}

bool FrameSchedule::Run(const Source& source, const Sink& sink) {
    for (;;) {
        if (stop_) return false;
        std::optional<SourcePicture> picture = source();
        if (!picture) break;
        double time = job_.still ? 0.0 : picture->timeSec + shiftSec_;
        // Before the first picture only a jump forward counts, measured from the start (the
        // pictures before the start second lead up to it).
        const double shownUntil = held_ ? heldEnd_ : 0.0;
        if ((held_ || time > shownUntil) && IsBrokenJump(shownUntil, time, sourceEndSec_ + shiftSec_)) {
            shiftSec_ -= time - shownUntil;
            time = shownUntil;
        }
        long long at = std::isnan(time) ? next_ : std::llround(time * job_.frameRate.Value());
        if (!EmitHeldUntil(at, sink)) return false;
        if (!job_.still && lastFrame_ > 0 && next_ >= lastFrame_) return true;
        heldEnd_ = time + picture->durationSec;
        held_ = std::move(picture->frame);
        if (job_.still) break;
    }
    if (stop_) return false;
    // Nothing decodable from the start on (a start past the end included).
    if (!held_ || (!job_.still && next_ == 0 && heldEnd_ <= 0)) {
        failure_ = "no picture decodes from the start second on";
        return false;
    }
    // To the source's end: the last picture stays while the sound goes on.
    const double sourceEnd = sourceEndSec_ + shiftSec_;
    const double endSec = std::isnan(sourceEnd) ? heldEnd_ : std::max(heldEnd_, sourceEnd);
    long long end = lastFrame_ > 0 ? lastFrame_ : std::max(next_ + 1, std::llround(endSec * job_.frameRate.Value()));
    return EmitHeldUntil(end, sink);
}

bool FrameSchedule::EmitHeldUntil(long long at, const Sink& sink) {
    if (lastFrame_ > 0) at = std::min(at, lastFrame_);
    // The frames before the first picture wait for it: it is shown from the start, so a
    // picture that begins after the sound (B-frame delay, a stream offset) stays in step.
    if (next_ >= at || !held_) return true;
    const long long first = next_;
    next_ = at;
    // Its last use: the next picture, or the end, follows.
    return sink(HeldPicture{std::move(held_), first, at - first});
}

}  // namespace corvane
