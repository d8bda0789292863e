// A file's time stamps made into one time line. Where they start again (two recordings joined
// end to end, a broadcast clock that resets) or leap far ahead of everything the file held so
// far, the stream goes on from where the data reached; the other streams joining at the same
// place take the same shift, so picture and sound stay as they were in step. A gap in one
// stream that another stream's data spans is kept: a picture that rests, or silence.
//
// Fed the packets of the tracked streams in the file's order. Pure arithmetic: the same packets
// give the same line, so two readers of one file agree. Owned by one thread.
#pragma once

#include <cstddef>
#include <vector>

namespace corvane {

class TimeMend {
public:
    // The streams (their indices in the file) whose packets are fed.
    explicit TimeMend(std::vector<int> streams = {});

    // The seconds to add to a packet's times (and its frames'). at: its time in seconds on the
    // file's own line (NaN when it has none); length: how long it lasts (0: not known).
    // An untracked stream gets 0.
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
        double last = 0;   // the last packet's mended time
        double end = 0;    // the mended end of the stream's data so far
        bool seen = false;
        std::size_t joins = 0;   // of joins_ taken so far
    };
    struct Join {
        double at;      // the first packet's own time after the jump
        double shift;
    };
    Track* Find(int stream);
    const Track* Find(int stream) const;
    // The shift a track takes at a jump to at: the one the other streams took at the same
    // place, else one that lands it where the data reached.
    double JoinAt(Track& track, double at);

    std::vector<Track> tracks_;
    std::vector<Join> joins_;
    double reach_;
};

// What a scan of a file's data found: where its mended line ends (from the file's start), and
// how much of the file the scan read.
struct DataScan {
    double endSec = 0;            // NaN when no packet was timed
    long long bytesRead = 0;
    long long fileBytes = 0;      // 0 when not known
    bool whole = false;           // the scan reached the end of the file
};

// The length to report for a file that states statedSec (0 or NaN: nothing): the data's own when
// the scan read it all; else an estimate from the part read, which the header's figure replaces
// only when it is within a factor of two of it (a header that lies by more is not taken).
double DurationFromData(const DataScan& scan, double statedSec);

}  // namespace corvane
