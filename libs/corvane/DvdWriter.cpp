/*
 * Builds a DVD program stream through FFmpeg's "dvd" muxer. Open makes the muxer context, adds the
 * video stream from a job's MPEG-2 encoder, then its own AC-3 encoder and audio stream, and only
 * then writes the header into the caller's I/O context. EncodeAudio feeds the sound encoder and
 * passes its packets to a sink. Write rescales each packet, from either stream, out of its
 * encoder's time base into the stream's and hands it to the interleaving writer, in the order
 * Before gives. Finish writes the trailer and reports the caller's context's error state.
 */
#include "libs/corvane/DvdWriter.h"

#include <cstdint>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

namespace corvane {

namespace {

// Passed as text to the muxer's muxrate and packetsize options when the header is written.
constexpr const char* kMuxRate = "10080000";       // the DVD's total rate
constexpr const char* kPackSize = "2048";

}  // namespace

// Any failure drops the half-built writer, and its destructor frees whatever of the context and
// encoder exists; both streams must exist before the header is written, hence OpenFile last.
std::unique_ptr<DvdWriter> DvdWriter::Open(const EncodeJob& job, AVIOContext* file, std::string& error) {
    std::unique_ptr<DvdWriter> writer(new DvdWriter);
    int result = avformat_alloc_output_context2(&writer->format_, nullptr, "dvd", nullptr);
    if (result < 0) {
        error = "no DVD muxer: " + ErrorText(result);
        return nullptr;
    }
    if ((result = writer->OpenVideo(job)) < 0) {
        error = "the MPEG-2 encoder does not open: " + ErrorText(result);
        return nullptr;
    }
    if ((result = writer->OpenAudio()) < 0) {
        error = "the AC-3 encoder does not open: " + ErrorText(result);
        return nullptr;
    }
    if ((result = writer->OpenFile(file)) < 0) {
        error = "'" + job.output + "' can't be written: " + ErrorText(result);
        return nullptr;
    }
    return writer;
}

// Both calls accept null, so a writer that failed part way through Open is freed the same way.
DvdWriter::~DvdWriter() {
    avformat_free_context(format_);   // the file is the caller's
    avcodec_free_context(&audio_);
}

// The video stream is the file's first, as the encoders' packets say.
int DvdWriter::OpenVideo(const EncodeJob& job) {
    int result = 0;
    // The encoder is opened only to copy its parameters and side data; it is released when
    // OpenVideo returns.
    auto encoder = Mpeg2Encoder::Open(job, job.gopFrames, 1, result);
    if (!encoder) return result;
    const AVCodecContext* video = encoder->Context();
    videoStream_ = avformat_new_stream(format_, nullptr);
    if (!videoStream_) return AVERROR(ENOMEM);
    // The encoders stamp their packets with kMpeg2StreamIndex, so the new stream must land on that
    // index; any other is reported as AVERROR_BUG instead of sending packets to the wrong stream.
    if (videoStream_->index != kMpeg2StreamIndex) return AVERROR_BUG;
    result = avcodec_parameters_from_context(videoStream_->codecpar, video);
    if (result < 0) return result;
    // Kept apart from the stream's time base, which avformat_write_header may replace; Write
    // rescales from this one.
    videoTimeBase_ = video->time_base;
    videoStream_->time_base = video->time_base;
    // The muxer sizes the video buffer from the encoder's buffer properties.
    for (int i = 0; i < video->nb_coded_side_data; ++i) {
        const AVPacketSideData& data = video->coded_side_data[i];
        std::uint8_t* copy = av_stream_new_side_data(videoStream_, data.type, data.size);
        if (!copy) return AVERROR(ENOMEM);
        std::memcpy(copy, data.data, data.size);
    }
    videoStream_->sample_aspect_ratio = video->sample_aspect_ratio;
    return 0;
}

int DvdWriter::OpenAudio() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AC3);
    if (!codec) return AVERROR_ENCODER_NOT_FOUND;
    audio_ = avcodec_alloc_context3(codec);
    if (!audio_) return AVERROR(ENOMEM);
    audio_->sample_rate = kDvdSampleRate;
    audio_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    // Stereo in the default two-channel layout, as planar float, which FFmpeg's AC-3 encoder
    // takes.
    av_channel_layout_default(&audio_->ch_layout, 2);
    audio_->bit_rate = kDvdAudioKbps * 1000;
    // One tick per sample, so audio pts count samples.
    audio_->time_base = {1, kDvdSampleRate};
    int result = avcodec_open2(audio_, codec, nullptr);
    if (result < 0) return result;
    audioStream_ = avformat_new_stream(format_, nullptr);
    if (!audioStream_) return AVERROR(ENOMEM);
    result = avcodec_parameters_from_context(audioStream_->codecpar, audio_);
    if (result < 0) return result;
    audioStream_->time_base = audio_->time_base;
    return 0;
}

int DvdWriter::OpenFile(AVIOContext* file) {
    if (!file) return AVERROR(EINVAL);
    format_->pb = file;
    // Marks pb as the caller's, so freeing the context leaves it open.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "muxrate", kMuxRate, 0);
    av_dict_set(&options, "packetsize", kPackSize, 0);
    int result = avformat_write_header(format_, &options);
    av_dict_free(&options);
    // avformat_write_header may return a positive value on success; it is flattened to 0.
    return result < 0 ? result : 0;
}

// 1536, the AC-3 frame length, is used when the opened encoder reports no frame size.
int DvdWriter::AudioFrameSamples() const { return audio_->frame_size > 0 ? audio_->frame_size : 1536; }

int DvdWriter::EncodeAudio(const AVFrame* frame, const PacketSink& sink) {
    return EncodeInto(audio_, audioStream_->index, frame, sink);
}

bool DvdWriter::IsVideo(const AVPacket& packet) const { return packet.stream_index == videoStream_->index; }

AVRational DvdWriter::TimeBaseOf(const AVPacket& packet) const { return IsVideo(packet) ? videoTimeBase_ : audio_->time_base; }

bool DvdWriter::Before(const AVPacket& a, const AVPacket& b) const {
    // av_compare_ts compares across time bases exactly: with a video base of 1/25, dts 1 is 0.04 s
    // and audio dts 1536 at 1/48000 is 0.032 s, so the audio packet goes first.
    return av_compare_ts(a.dts, TimeBaseOf(a), b.dts, TimeBaseOf(b)) < 0;
}

int DvdWriter::Write(PacketPtr packet) {
    const AVStream* stream = format_->streams[packet->stream_index];
    av_packet_rescale_ts(packet.get(), TimeBaseOf(*packet), stream->time_base);
    // av_interleaved_write_frame takes the packet's contents, and the PacketPtr frees only the
    // emptied shell.
    return av_interleaved_write_frame(format_, packet.get());
}

int DvdWriter::Finish() {
    int result = av_write_trailer(format_);
    if (result < 0) return result;
    // The trailer's bytes may still sit in pb's buffer; flushing pushes them out, and a failed
    // write recorded in pb->error surfaces here even when the trailer call succeeded.
    avio_flush(format_->pb);
    return format_->pb->error < 0 ? format_->pb->error : 0;
}

}  // namespace corvane
