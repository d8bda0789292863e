// Interlaced sources: how a source's pictures are scanned, whether the disc keeps its fields, and
// which field of each picture is really the earlier one.
//
//   Scan source = SourceScan(ScanOfFrame(firstFrame), ScanOfFieldOrder(stream->codecpar->field_order));
//   job.scan = DiscScan(source, sourceFrameRate, job.frameRate);
//   per picture, in order:  follower.Add(FieldOrderEvidence(previous, picture));
//                           while (follower.Decided()) order of the next picture = follower.Next();
//   at the end:             follower.End(); the rest as above.
//
// The flags a file carries may say the wrong order (an encoder that flags every picture bottom
// field first, a camera's DV) or one order for a clip that was joined from two. The pictures say
// it themselves: of two following frames, the fields that are a field apart in time differ less
// than those that are three apart, wherever something moves.
//
// Plain functions of their arguments, and a follower owned by one thread.
#pragma once

#include <cstdint>
#include <deque>

#include "libs/corvane/EncodeJob.h"

extern "C" {
struct AVFrame;
}

namespace corvane {

// A decoded frame's own flags; progressive for a frame that carries none (or for no frame).
Scan ScanOfFrame(const AVFrame* frame);
// A stream's field order (AVFieldOrder) by the field shown first; progressive when unknown.
Scan ScanOfFieldOrder(int fieldOrder);
// The frames' flags tell what the decoder saw; the stream's field order is the container's word
// for files whose decoder flags nothing.
Scan SourceScan(Scan ofFrame, Scan ofStream);
// The disc's scan for a source of frameRate frames a second on a disc of discRate.
Scan DiscScan(Scan source, double frameRate, const Ratio& discRate);

// The luma samples of a picture: width x height samples of bits bits in 1 or 2 bytes
// (little-endian), rows stride bytes apart.
struct LumaPlane {
    const std::uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    int sampleBytes = 1;
    int bits = 8;
};
// How strongly two following pictures say which of their fields is shown first: from -1 to 1,
// above 0 the top field, below 0 the bottom one, near 0 when they don't tell (nothing moves, a
// cut, noise). Pictures of different sizes, or of fewer than eight lines, tell nothing. Only a
// sparse grid of samples is read, the same number for any size of picture.
double FieldOrderEvidence(const LumaPlane& earlier, const LumaPlane& later);
// The same for decoded frames; 0 for frames of a format without plain 8- to 16-bit luma samples.
double FieldOrderEvidence(const AVFrame* earlier, const AVFrame* later);

// Follows a source's field order from picture to picture: each picture takes the order its
// evidence and that of the few pictures after it agree on, so a clip whose order changes part
// way changes on the picture where the change is, and a single picture that says otherwise by
// chance changes nothing. Until the pictures tell, the order is the flags'.
class FieldOrderFollower {
public:
    // Pictures that are looked at past the one decided.
    static constexpr int kLookAhead = 6;

    explicit FieldOrderFollower(Scan flagged);
    // The next picture, with its evidence against the one before it (ignored for the first).
    void Add(double evidenceWithPrevious);
    // No more pictures: the rest are decided with what is known.
    void End();
    // Whether the order of the next picture not yet taken is known.
    bool Decided() const;
    // That order (TopFieldFirst or BottomFieldFirst). Only after Decided() said so.
    Scan Next();

private:
    // The picture's own evidence: against the picture before it and the one after it.
    double ScoreOf(std::size_t picture) const;
    bool SwitchesAt(std::size_t picture) const;

    Scan order_;
    std::deque<double> evidence_;   // [i]: between picture taken_ + i - 1 and taken_ + i
    std::size_t taken_ = 0;         // pictures whose order was handed out
    bool ended_ = false;
};

}  // namespace corvane
