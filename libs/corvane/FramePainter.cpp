#include "libs/corvane/FramePainter.h"

#include "libs/corvane/PictureTurn.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace corvane {

namespace {

void FillBlack(AVFrame* frame) {
    for (int row = 0; row < frame->height; ++row) {
        std::memset(frame->data[0] + static_cast<std::ptrdiff_t>(row) * frame->linesize[0], 16, frame->width);
    }
    for (int plane = 1; plane < 3; ++plane) {
        for (int row = 0; row < frame->height / 2; ++row) {
            std::memset(frame->data[plane] + static_cast<std::ptrdiff_t>(row) * frame->linesize[plane], 128, frame->width / 2);
        }
    }
}

// Paints black over the columns from column on, in every row (chroma from the first column
// that holds none of the picture's).
void BlackenFrom(AVFrame* frame, int column) {
    if (column >= frame->width) return;
    for (int row = 0; row < frame->height; ++row) {
        std::memset(frame->data[0] + static_cast<std::ptrdiff_t>(row) * frame->linesize[0] + column, 16,
                    frame->width - column);
    }
    const int chromaColumn = (column + 1) / 2;
    if (chromaColumn >= frame->width / 2) return;
    for (int plane = 1; plane < 3; ++plane) {
        for (int row = 0; row < frame->height / 2; ++row) {
            std::memset(frame->data[plane] + static_cast<std::ptrdiff_t>(row) * frame->linesize[plane] + chromaColumn,
                        128, frame->width / 2 - chromaColumn);
        }
    }
}

FramePtr NewPicture(int width, int height) {
    FramePtr frame(av_frame_alloc());
    if (!frame) return nullptr;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
    return frame;
}

std::uint8_t* PlaneAt(AVFrame* frame, int plane, int x, int y) {
    int shift = plane == 0 ? 0 : 1;
    return frame->data[plane] + static_cast<std::ptrdiff_t>(y >> shift) * frame->linesize[plane] + (x >> shift);
}

// A view of width x height pixels of frame from (x, y) on, sharing its buffers.
FramePtr PlaceIn(AVFrame* frame, int x, int y, int width, int height) {
    FramePtr place(av_frame_alloc());
    if (!place || av_frame_ref(place.get(), frame) < 0) return nullptr;
    for (int plane = 0; plane < 3; ++plane) place->data[plane] = PlaneAt(frame, plane, x, y);
    place->width = width;
    place->height = height;
    return place;
}

// A view of the first rows lines of one field of frame (0 the top, 1 the bottom), sharing its
// buffers: every other line from the field's first, in every plane (the chroma lines of a 4:2:0
// interlaced picture alternate between the fields as the luma lines do).
FramePtr FieldOf(const AVFrame* frame, int field, int rows) {
    FramePtr view(av_frame_alloc());
    if (!view || av_frame_ref(view.get(), frame) < 0) return nullptr;
    const int planes = av_pix_fmt_count_planes(static_cast<AVPixelFormat>(frame->format));
    for (int plane = 0; plane < planes; ++plane) {
        view->data[plane] += static_cast<std::ptrdiff_t>(field) * frame->linesize[plane];
        view->linesize[plane] *= 2;
    }
    view->height = rows;
    return view;
}

// Moves the lines from y to y + height - 1 up by one in every plane (rows y / 2 on in the chroma
// planes); the last line repeats the line of its field above it. Each field then shows where
// the other was: the top field the picture's bottom one, the bottom field its top one a line
// lower. In a 4:2:0 picture of fields the chroma lines alternate between the fields as the luma
// lines do, so they move by a line as well.
void RaiseOneLine(AVFrame* frame, int y, int height) {
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int first = y >> shift;
        const int rows = height >> shift;
        const int width = frame->width >> shift;
        if (rows < 3) continue;
        auto row = [&](int r) { return frame->data[plane] + static_cast<std::ptrdiff_t>(first + r) * frame->linesize[plane]; };
        for (int r = 0; r + 1 < rows; ++r) std::memcpy(row(r), row(r + 1), width);
        std::memcpy(row(rows - 1), row(rows - 3), width);
    }
}

// The lines of each field that are scaled: an even count, so that in a 4:2:0 picture both fields
// have every chroma line the scaler reads (a picture of 4n + 2 lines leaves out its last two).
int FieldRows(int height) { return height / 2 & ~1; }

// Where a 4:2:0 field's chroma sits between its first two lines, in 256ths of a line: a quarter
// of the way down in the top field, three quarters in the bottom one.
constexpr int kFieldChromaPosition[2] = {64, 192};
constexpr int kNoChromaPosition = -1;

bool HalfHeightChroma(int format) {
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    return description && description->log2_chroma_h == 1;
}

// A scaler to YUV 4:2:0 of the shape; chromaPosition places the chroma lines of both sides'
// 4:2:0 pictures (kNoChromaPosition: the scaler's own choice).
SwsContext* NewScaler(int sourceWidth, int sourceHeight, int sourceFormat, int width, int height, int threads,
                      int chromaPosition) {
    SwsContext* scaler = sws_alloc_context();
    if (!scaler) return nullptr;
    av_opt_set_int(scaler, "srcw", sourceWidth, 0);
    av_opt_set_int(scaler, "srch", sourceHeight, 0);
    av_opt_set_int(scaler, "src_format", sourceFormat, 0);
    av_opt_set_int(scaler, "dstw", width, 0);
    av_opt_set_int(scaler, "dsth", height, 0);
    av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(scaler, "sws_flags", SWS_BICUBIC, 0);
    // The frame-based call spreads its slices over these threads; the plain one would not.
    av_opt_set_int(scaler, "threads", threads, 0);
    if (chromaPosition != kNoChromaPosition) {
        if (HalfHeightChroma(sourceFormat)) av_opt_set_int(scaler, "src_v_chr_pos", chromaPosition, 0);
        av_opt_set_int(scaler, "dst_v_chr_pos", chromaPosition, 0);
    }
    if (sws_init_context(scaler, nullptr, nullptr) < 0) {
        sws_freeContext(scaler);
        return nullptr;
    }
    return scaler;
}

}  // namespace

FramePainter::FramePainter(const EncodeJob& job, int scalerThreads) : job_(job), scalerThreads_(scalerThreads) {}

FramePainter::~FramePainter() {
    sws_freeContext(scaler_);
    for (SwsContext* scaler : fieldScalers_) sws_freeContext(scaler);
}

FramePtr FramePainter::Paint(const AVFrame* source, const FieldPlan& plan) {
    FramePtr out = NewPicture(job_.frameWidth, job_.frameHeight);
    if (!out) return nullptr;
    const bool fields = plan.shown != Scan::Progressive;
    int width = std::min(job_.pictureWidth, job_.frameWidth);
    int height = std::min(job_.pictureHeight, job_.frameHeight);
    // Two fields of whole chroma lines each: heights and places by fours.
    if (fields) height &= ~3;
    // Bars only where the picture leaves room; a full frame is all scaled over.
    if (width < job_.frameWidth || height < job_.frameHeight) FillBlack(out.get());
    // Even offsets keep the chroma planes aligned with the picture.
    int x = (job_.frameWidth - width) / 2 & ~1;
    int y = (job_.frameHeight - height) / 2 & (fields ? ~3 : ~1);
    int turn = ClockwiseTurnOf(source);
    bool painted = turn != 0 ? ScaleAndTurn(source, out.get(), x, y, width, height, turn)
                   : fields  ? ScaleFields(source, out.get(), x, y, width, height)
                             : ScaleInPlace(source, out.get(), x, y, width, height);
    // The scaler writes its lines in blocks of 8 or 16 pixels: a picture whose width is no
    // multiple of that gets a few grey pixels of its own past its right edge, on the bar.
    if (painted) BlackenFrom(out.get(), x + width);
    if (fields) {
        // A picture whose earlier moment is in the other field than the one shown first: each
        // field moves into the other's lines, a line higher, so the earlier is shown first.
        if (painted && turn == 0 && plan.source != Scan::Progressive && plan.source != plan.shown) {
            RaiseOneLine(out.get(), y, height);
        }
        out->interlaced_frame = 1;
        out->top_field_first = plan.shown == Scan::TopFieldFirst;
    }
    return painted ? std::move(out) : nullptr;
}

bool FramePainter::ScaleInPlace(const AVFrame* source, AVFrame* out, int x, int y, int width, int height) {
    if (!Prepare(source, width, height)) return false;
    // A view of the picture's place in out: the scaler writes there and allocates nothing.
    FramePtr place = PlaceIn(out, x, y, width, height);
    return place && sws_scale_frame(scaler_, place.get(), source) >= 0;
}

// Scaled whole, every line of an interlaced picture would mix both fields' moments.
bool FramePainter::ScaleFields(const AVFrame* source, AVFrame* out, int x, int y, int width, int height) {
    const int rows = FieldRows(source->height);
    if (rows < 2) return ScaleInPlace(source, out, x, y, width, height);
    if (!PrepareFields(source, width, height / 2)) return false;
    FramePtr place = PlaceIn(out, x, y, width, height);
    if (!place) return false;
    for (int field = 0; field < 2; ++field) {
        FramePtr from = FieldOf(source, field, rows);
        FramePtr into = FieldOf(place.get(), field, height / 2);
        if (!from || !into || sws_scale_frame(fieldScalers_[field], into.get(), from.get()) < 0) return false;
    }
    return true;
}

bool FramePainter::ScaleAndTurn(const AVFrame* source, AVFrame* out, int x, int y, int width, int height, int turn) {
    int sideWidth = TurnSwapsSides(turn) ? height : width;
    int sideHeight = TurnSwapsSides(turn) ? width : height;
    if (!Prepare(source, sideWidth, sideHeight)) return false;
    if (!sideways_ || sideways_->width != sideWidth || sideways_->height != sideHeight) {
        sideways_ = NewPicture(sideWidth, sideHeight);
        if (!sideways_) return false;
    }
    if (sws_scale_frame(scaler_, sideways_.get(), source) < 0) return false;
    for (int plane = 0; plane < 3; ++plane) {
        int shift = plane == 0 ? 0 : 1;
        TurnPixels(sideways_->data[plane], sideways_->linesize[plane], sideWidth >> shift, sideHeight >> shift, 1, turn,
                   PlaneAt(out, plane, x, y), out->linesize[plane]);
    }
    return true;
}

bool FramePainter::Prepare(const AVFrame* source, int width, int height) {
    const ScalerShape shape{source->width, source->height, source->format, width, height};
    if (scaler_ && shape == shape_) return true;
    sws_freeContext(scaler_);
    scaler_ = NewScaler(shape.sourceWidth, shape.sourceHeight, shape.sourceFormat, width, height, scalerThreads_,
                        kNoChromaPosition);
    shape_ = shape;
    return scaler_ != nullptr;
}

bool FramePainter::PrepareFields(const AVFrame* source, int width, int height) {
    const ScalerShape shape{source->width, FieldRows(source->height), source->format, width, height};
    if (fieldScalers_[0] && fieldScalers_[1] && shape == fieldShape_) return true;
    for (int field = 0; field < 2; ++field) {
        sws_freeContext(fieldScalers_[field]);
        fieldScalers_[field] = NewScaler(shape.sourceWidth, shape.sourceHeight, shape.sourceFormat, width, height,
                                         scalerThreads_, kFieldChromaPosition[field]);
    }
    fieldShape_ = shape;
    return fieldScalers_[0] && fieldScalers_[1];
}

}  // namespace corvane
