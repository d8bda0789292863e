// Source pictures turned upright and scaled into the centre of a black DVD frame.
//
// Owned by one thread (a painter of the encode). With scaler threads, each picture is cut into
// slices scaled on threads of the scaler's own; 0 means as many as the machine has.
#pragma once

#include "libs/corvane/EncodeJob.h"
#include "libs/corvane/MediaDecoder.h"

extern "C" {
struct SwsContext;
}

namespace corvane {

// How a picture's fields are painted: the order the disc shows them in (Progressive: whole
// frames), and the order of the picture's own two moments.
struct FieldPlan {
    Scan shown = Scan::Progressive;
    Scan source = Scan::Progressive;
};

class FramePainter {
public:
    FramePainter(const EncodeJob& job, int scalerThreads);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // A new YUV 4:2:0 frame of the job's frame size; null when the source can't be scaled. With
    // fields shown, a frame of two fields in that order, the source's earlier moment in the
    // field shown first.
    FramePtr Paint(const AVFrame* source, const FieldPlan& fields);

private:
    // What a scaler was made for; it is made again when any of it changes.
    struct ScalerShape {
        int sourceWidth = 0;
        int sourceHeight = 0;
        int sourceFormat = -1;
        int width = 0;
        int height = 0;
        bool operator==(const ScalerShape&) const = default;
    };
    // A scaler from the source's size and format to width x height.
    bool Prepare(const AVFrame* source, int width, int height);
    // The two scalers of a field each, from the source's fields to fields of width x height.
    bool PrepareFields(const AVFrame* source, int width, int height);
    // The picture scaled straight into its place in out.
    bool ScaleInPlace(const AVFrame* source, AVFrame* out, int x, int y, int width, int height);
    // Each field of the picture scaled on its own into the same field of its place in out.
    bool ScaleFields(const AVFrame* source, AVFrame* out, int x, int y, int width, int height);
    // The picture scaled on its side, then turned into its place in out.
    bool ScaleAndTurn(const AVFrame* source, AVFrame* out, int x, int y, int width, int height, int turn);

    const EncodeJob& job_;
    const int scalerThreads_;
    SwsContext* scaler_ = nullptr;
    ScalerShape shape_;
    SwsContext* fieldScalers_[2] = {nullptr, nullptr};   // top, bottom
    ScalerShape fieldShape_;
    FramePtr sideways_;   // the scaled picture before its turn
};

}  // namespace corvane
