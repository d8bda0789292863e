// Interlaced sources: how a source's pictures are scanned, and whether the disc keeps its fields.
//
//   Scan source = SourceScan(ScanOfFrame(firstFrame), ScanOfFieldOrder(stream->codecpar->field_order));
//   job.scan = DiscScan(source, sourceFrameRate, job.frameRate);
//
// Plain functions of their arguments: any thread.
#pragma once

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

}  // namespace corvane
