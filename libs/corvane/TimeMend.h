// A file's time stamps made into one time line. Where they start again (two recordings joined
// end to end, a broadcast clock that resets), go back in the order the packets decode (by more
// than rounding, a second or less included), or leap far ahead of everything the file held so
// far, the stream goes on from where the data reached; the other streams joining at the same
// place take the same shift, so picture and sound stay as they were in step. A stream that has
// no data in a piece (a recording without sound between two with) joins the piece its data
// comes back in, not one it has none in. A gap in one stream that another stream's data spans
// is kept: a picture that rests, or silence.
//
// Fed the packets of the tracked streams in the file's order. Pure arithmetic: the same packets
// give the same line, so two readers of one file agree. Owned by one thread.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace corvane {

class TimeMend {
public:
    // A packet's times on the file's own line, in seconds.
    struct Times {
        double at;       // when it shows; NaN when it has no time
        double order;    // when it decodes, which never goes back within a stream; NaN: not known
        double length;   // how long it lasts; 0: not known
    };

    // The streams (their indices in the file) whose packets are fed.
    explicit TimeMend(std::vector<int> streams = {});

    // The seconds to add to a packet's times (and its frames'). An untracked stream gets 0.
    double Shift(int stream, const Times& times);
    // The same for a packet whose decoding time is not known.
    double Shift(int stream, double at, double length);
    // Where a stream's data ends on the mended line; NaN before its first timed packet.
    double EndOf(int stream) const;
    // The furthest any tracked stream's data reached; NaN before the first timed packet.
    double Reach() const { return reach_; }
    // Whether any jump was joined up.
    bool Joined() const { return !joins_.empty(); }

private:
    struct Track {
        int stream = -1;
        double shift = 0;
        double last = 0;        // the last packet's mended time
        double lastOrder = 0;   // its mended decoding time; NaN when not known
        double end = 0;         // the mended end of the stream's data so far
        bool seen = false;
        std::size_t joins = 0;  // of joins_ made before the track last joined
    };
    // How a packet (at mended with the track's shift so far) starts the track on a new piece:
    // Join when its time or decoding time went back past jitter, it leapt far ahead, or the
    // track's first packet lies far behind the data read; Follow when a join the track has not
    // taken was made and the packet went back a little, or lags far behind where that join led
    // (the track had no data since).
    enum class Jump { None, Follow, Join };
    Track* Find(int stream);
    const Track* Find(int stream) const;
    Jump JumpOf(const Track& track, double mended, double order) const;
    // The shift a track takes at a jump to at: the latest join's, when that lands it with the
    // data being read; else, for a Join, a new one that lands it where the data reached.
    double JoinAt(Track& track, double at, Jump jump);

    std::vector<Track> tracks_;
    std::vector<double> joins_;   // the shift each join gave, in the file's order
    double reach_;
};

// Time stamps as a stream counts them, in ticks of its time base; kNoStamp: none (FFmpeg's value).
inline constexpr long long kNoStamp = std::numeric_limits<long long>::min();

// The stamp's time in seconds, for ticks of tickSec seconds; NaN for none or a tick that is not
// a time.
double StampSeconds(long long stamp, double tickSec);
// The seconds in whole ticks, rounded, held within the stamps a stream can carry (crafted
// figures stop at the ends of that range; NaN gives 0).
long long TicksOf(double seconds, double tickSec);
// The stamp moved by shiftSec, held within the same range: none stays none, and a present
// stamp never becomes none.
long long ShiftedStamp(long long stamp, double shiftSec, double tickSec);

// A packet's stamps, in ticks of its stream's time base.
struct PacketStamps {
    long long pts = kNoStamp;
    long long dts = kNoStamp;
    long long duration = 0;   // 0 or less: not known
};
// The packet's times fed to mend as its stream's, and its stamps moved onto the mended line.
void MendStamps(TimeMend& mend, int stream, double tickSec, PacketStamps& stamps);

}  // namespace corvane
