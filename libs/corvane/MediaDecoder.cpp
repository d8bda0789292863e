#include "libs/corvane/MediaDecoder.h"

#include "libs/corvane/CorvaneDLL.h"
#include "libs/corvane/ContainerTail.h"
#include "libs/corvane/DataLength.h"
#include "libs/corvane/PictureLimit.h"
#include "libs/corvane/PictureTurn.h"
#include "libs/corvane/TimeMend.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

namespace corvane {

namespace {

// A broken file can hold endless garbage between frames; a read gives up after this many
// packets rather than hang (a long GOP of a real file needs a few hundred).
constexpr int kMaxPacketsPerDecode = 200000;
// A bit rate the file does not state is measured over this much of the stream (packets only,
// nothing decoded), or as much of the file as this many packets hold.
constexpr double kMeasuredSec = 30.0;
constexpr int kMostMeasuredPackets = 20000;
constexpr long long kMostMeasuredBytes = 3LL << 20;

// A Matroska index that stops this far before the stated end was lost with the file's end.
constexpr double kIndexGapSec = 30.0;

// A frame-threaded decoder holds seven pictures or so on one thread and two or three more for
// each further one (measured, 4K H.264: 126 MB on one thread, 242 on five, 303 on seven):
// big pictures get fewer threads, so a 4K clip keeps within this much.
constexpr long long kDecoderPictureBytes = 160LL << 20;
constexpr long long kHalfPicturesPerThread = 5;

// A grab lands after the asked frame where the seek found no key frame before it (a transport
// stream's seek ignores key frames; a camcorder's GOP is half a second): the grabber goes back
// this far and tries again, then from the file's start. Small steps first, so a grab decodes
// little more than the GOP it needs.
constexpr double kGrabSeekBacksSec[] = {0.0, 1.0, 4.0, 15.0, 60.0, 1e18};

FramePtr NewFrame() { return FramePtr(av_frame_alloc()); }

// The file ends for its reader once this many more bytes were read (or at the limit already
// set, if that comes first), until the budget goes.
class ReadBudget {
public:
    ReadBudget(CountedFile& file, long long bytes) : file_(file), before_(file.ReadLimit()) {
        const long long limit = file_.Tally().bytes + bytes;
        file_.SetReadLimit(before_ >= 0 ? std::min(before_, limit) : limit);
    }
    ~ReadBudget() { file_.SetReadLimit(before_); }
    ReadBudget(const ReadBudget&) = delete;
    ReadBudget& operator=(const ReadBudget&) = delete;

private:
    CountedFile& file_;
    const long long before_;
};

double Rational(AVRational q) { return q.den > 0 && q.num > 0 ? av_q2d(q) : 0.0; }

// A time in seconds as a stream time stamp; clamped first, so no conversion overflows.
long long StampAt(long long start, double seconds, double timeBase) {
    constexpr double kLimit = 4.0e18;
    double ticks = seconds / timeBase;
    if (!(ticks > 0)) return start;
    if (ticks > kLimit) ticks = kLimit;
    long long offset = static_cast<long long>(ticks);
    return start > 0 && offset > INT64_MAX - start ? INT64_MAX : start + offset;
}

// In doubles: a broken file's time stamps may sit at the ends of the integer range.
bool AtMostOneFrameLate(long long ts, long long target, long long oneFrame) {
    return static_cast<double>(ts) <= static_cast<double>(target) + static_cast<double>(oneFrame);
}

}  // namespace

void FrameDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }

void PacketDeleter::operator()(AVPacket* packet) const { av_packet_free(&packet); }

std::string ErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

namespace {

bool Readable(const AVStream* stream) {
    return stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && avcodec_find_decoder(stream->codecpar->codec_id) != nullptr;
}

std::string TrackText(const AVStream* stream) {
    std::string text;
    if (const AVDictionaryEntry* language = av_dict_get(stream->metadata, "language", nullptr, 0)) text = language->value;
    if (!text.empty()) text += ", ";
    text += avcodec_get_name(stream->codecpar->codec_id);
    char layout[64] = "";
    if (stream->codecpar->ch_layout.nb_channels > 0 &&
        av_channel_layout_describe(&stream->codecpar->ch_layout, layout, sizeof layout) > 0) {
        text += ", " + std::string(layout);
    }
    return text;
}

}  // namespace

int ChosenAudioStream(const AVFormatContext* format) {
    int first = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (!Readable(stream)) continue;
        if (stream->disposition & AV_DISPOSITION_DEFAULT) return static_cast<int>(i);
        if (first < 0) first = static_cast<int>(i);
    }
    return first;
}

std::string AudioTrackNote(const AVFormatContext* format, int chosen, const std::string& path) {
    int count = 0, number = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        ++count;
        if (static_cast<int>(i) == chosen) number = count;
    }
    if (count < 2 || number == 0) return "";
    const AVStream* stream = format->streams[chosen];
    const bool marked = stream->disposition & AV_DISPOSITION_DEFAULT;
    return "'" + path + "' has " + std::to_string(count) + " sound tracks: track " + std::to_string(number) + " (" +
           TrackText(stream) + (marked ? ", the file's default" : ", the first") +
           ") is taken, the others are left out (to take another, make it the file's default track)";
}

bool RegularOrMissing(const std::string& path, std::string& error) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0 || S_ISREG(facts.st_mode)) return true;
    error = "'" + path + "' is not a regular file";
    return false;
}

long long PictureBytesOf(int width, int height) {
    return static_cast<long long>(std::max(width, 16)) * std::max(height, 16) * 3 / 2;
}

int DecoderThreadsFor(int width, int height) {
    // What FFmpeg picks by itself: a thread per core and one more.
    int automatic = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 15u)) + 1;
    long long perThread = PictureBytesOf(width, height) * kHalfPicturesPerThread / 2;
    return static_cast<int>(std::clamp<long long>(kDecoderPictureBytes / perThread, 1, automatic));
}

bool SupportedSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= CORVANE_MAX_SIDE && height <= CORVANE_MAX_SIDE;
}

std::unique_ptr<MediaDecoder> MediaDecoder::Open(const std::string& path, std::string& error, long long mostBytes) {
    // Broken files make the decoders talk a lot; the program has no console to show it on.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    (void)quiet;
    if (!RegularOrMissing(path, error)) return nullptr;
    std::unique_ptr<MediaDecoder> decoder(new MediaDecoder);
    int result = decoder->OpenVideo(path, mostBytes);
    if (result == 0) return decoder;
    error = result == AVERROR_STREAM_NOT_FOUND ? "'" + path + "' has no picture stream"
            : result == kPictureTooLarge       ? OversizeRefusal(path, decoder->format_)
                                               : UnopenedOversizeRefusal(path);
    if (error.empty()) error = "'" + path + "' can't be read: " + ErrorText(result);
    return nullptr;
}

MediaDecoder::~MediaDecoder() {
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}

int MediaDecoder::OpenVideo(const std::string& path, long long mostBytes) {
    int result = CountedFile::OpenInput(path, &format_, file_);
    if (result < 0) return result;
    if (mostBytes >= 0) file_->SetReadLimit(mostBytes);
    // As stated, then as probed: pictures too large are refused before one is decoded.
    if (!OversizeRefusal(path, format_).empty()) return kPictureTooLarge;
    {
        // A demuxer probing for its streams reads on through whatever holds no packet (a stretch
        // of zeros in a file not fetched whole): the probe takes at most half of what a call may
        // read (a probe reads 5 MB at most otherwise), the rest left for the picture and length.
        ReadBudget budget(*file_, kPictureBytes / 2);
        if ((result = avformat_find_stream_info(format_, nullptr)) < 0) return result;
    }
    if (!OversizeRefusal(path, format_).empty()) return kPictureTooLarge;
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0) return stream_;
    if (!codec) return AVERROR_DECODER_NOT_FOUND;
    codec_ = avcodec_alloc_context3(codec);
    if (!codec_) return AVERROR(ENOMEM);
    if ((result = avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar)) < 0) return result;
    // Seeks decode whole GOPs: many threads, but not so many that huge pictures fill the memory.
    const AVCodecParameters* par = format_->streams[stream_]->codecpar;
    codec_->thread_count = DecoderThreadsFor(par->width, par->height);
    if ((result = avcodec_open2(codec_, codec, nullptr)) < 0) return result;
    IndexWhatTheFileLacks();
    // Only the video stream is decoded; the demuxer may skip the others' packets.
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        if (static_cast<int>(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;
    }
    return 0;
}

// A Matroska file cut short has lost its index (its cues come last): its seeks would read every
// cluster up to the time sought. The clusters' own headers make one.
void MediaDecoder::IndexWhatTheFileLacks() {
    if (std::strncmp(format_->iformat->name, "matroska", 8) != 0) return;
    AVStream* stream = format_->streams[stream_];
    const int count = avformat_index_get_entries_count(stream);
    const AVIndexEntry* last = count > 0 ? avformat_index_get_entry(stream, count - 1) : nullptr;
    const double lastSec = last ? static_cast<double>(last->timestamp) * Rational(stream->time_base) : 0.0;
    const double statedSec = format_->duration > 0 ? static_cast<double>(format_->duration) / AV_TIME_BASE : 0.0;
    if (last && lastSec + kIndexGapSec >= statedSec) return;
    IndexMatroskaClusters(*file_, avio_size(format_->pb), format_, stream_);
}

int MediaDecoder::ReceiveInto(AVFrame* frame) {
    int got = avcodec_receive_frame(codec_, frame);
    if (got == 0 && !MarkStreamTurn(frame, format_->streams[stream_])) return AVERROR(ENOMEM);
    return got;
}

FramePtr MediaDecoder::DecodeUntil(long long targetTs, long long lateTs, long long endByte) {
    PacketPtr packet(av_packet_alloc());
    FramePtr last;
    FramePtr current = NewFrame();
    if (!packet || !current) return nullptr;
    for (int packets = 0; packets < kMaxPacketsPerDecode;) {
        int got = ReceiveInto(current.get());
        if (got == 0) {
            long long ts = current->best_effort_timestamp;
            bool reached = targetTs == AV_NOPTS_VALUE || (ts != AV_NOPTS_VALUE && ts >= targetTs);
            // A picture that rests: the one before the gap is still shown at the target.
            if (reached && last && lateTs != AV_NOPTS_VALUE && ts > lateTs) return last;
            last = std::move(current);
            if (reached) return last;
            current = NewFrame();
            if (!current) return last;
            continue;
        }
        if (got != AVERROR(EAGAIN) || flushed_) break;
        const bool read = av_read_frame(format_, packet.get()) >= 0;
        if (!read || (endByte >= 0 && packet->pos >= endByte)) {
            av_packet_unref(packet.get());
            avcodec_send_packet(codec_, nullptr);   // drain what the decoder still holds
            flushed_ = true;
            continue;
        }
        ++packets;
        if (packet->stream_index == stream_) avcodec_send_packet(codec_, packet.get());
        av_packet_unref(packet.get());
    }
    return last;
}

FramePtr MediaDecoder::DecodeFirst() {
    if (flushed_) return DecodeAt(0);
    ReadBudget budget(*file_, kPictureBytes);
    return DecodeUntil(AV_NOPTS_VALUE, AV_NOPTS_VALUE);
}

bool MediaDecoder::ClockMayJump() const { return (format_->iformat->flags & AVFMT_TS_DISCONT) != 0; }

void MediaDecoder::FollowPieces(std::vector<FilePiece> pieces, double lineEndSec) {
    if (pieces.size() < 2) pieces.clear();
    pieces_ = std::move(pieces);
    lineEndSec_ = lineEndSec;
}

FramePtr MediaDecoder::DecodeAt(double second) {
    if (!pieces_.empty()) return DecodeOnPieces(second);
    AVStream* stream = format_->streams[stream_];
    double timeBase = Rational(stream->time_base);
    if (timeBase <= 0) return nullptr;
    // Seconds count from the file's start, as the encode counts them: a picture that starts
    // after the sound is grabbed where the VOB shows it.
    long long start = format_->start_time != AV_NOPTS_VALUE ? av_rescale_q(format_->start_time, AV_TIME_BASE_Q, stream->time_base)
                      : stream->start_time != AV_NOPTS_VALUE ? stream->start_time
                                                             : 0;
    // Past the end means the last frame: seeking near the end finds it without reading the file.
    double durationSec = format_->duration > 0 ? static_cast<double>(format_->duration) / AV_TIME_BASE : 0.0;
    if (durationSec > 0 && second > durationSec) second = durationSec;
    if (!(second > 0)) second = 0;
    // Half a frame early, so rounding of the frames' times still lands on the asked one.
    double rate = Rational(stream->avg_frame_rate) > 0 ? Rational(stream->avg_frame_rate) : 25.0;
    long long target = StampAt(start, second - 0.5 / rate, timeBase);
    long long oneFrame = StampAt(0, 1.0 / rate, timeBase);
    FramePtr fallback;
    // One picture reads a bounded part of the file, wherever it lies and however the seeks land
    // (a Matroska file cut short before its index is read through to the time sought).
    ReadBudget budget(*file_, kPictureBytes);
    for (double back : kGrabSeekBacksSec) {
        const double seekSec = second - back;
        // From the file's start the first picture decoded is the earliest there is.
        const bool fromStart = !(seekSec > 0);
        if (fromStart ? Rewind() : SeekTo(StampAt(start, seekSec, timeBase))) {
            FramePtr frame = DecodeUntil(target, StampAt(target, 1.0 / rate, timeBase));
            long long ts = frame ? frame->best_effort_timestamp : AV_NOPTS_VALUE;
            if (frame && (ts == AV_NOPTS_VALUE || AtMostOneFrameLate(ts, target, oneFrame) || fromStart)) return frame;
            // Landed after the asked frame (or after the last key frame): start earlier.
            if (frame && !fallback) fallback = std::move(frame);
        }
        if (fromStart) break;
    }
    return fallback;
}

// A second's own time stamp names a place in more than one piece: the byte inside the piece is
// what finds it. Reading starts at the piece's share of bytes for the second (the pieces' rates
// are steady enough), and earlier where that lands after the picture.
FramePtr MediaDecoder::DecodeOnPieces(double second) {
    const AVStream* stream = format_->streams[stream_];
    const double timeBase = Rational(stream->time_base);
    if (timeBase <= 0) return nullptr;
    if (lineEndSec_ > 0 && second > lineEndSec_) second = lineEndSec_;
    if (!(second > 0)) second = 0;
    const double rate = Rational(stream->avg_frame_rate) > 0 ? Rational(stream->avg_frame_rate) : 25.0;
    const long long oneFrame = TicksOf(1.0 / rate, timeBase);
    const double halfFrameSec = 0.5 / rate;
    const long long fileBytes = avio_size(format_->pb);
    FramePtr fallback;
    ReadBudget budget(*file_, kPictureBytes);
    for (double back : kGrabSeekBacksSec) {
        // The picture shown at the second is the one that starts within half a frame of it, the
        // next piece's first at a join: the piece is the one that holds half a frame on, and the
        // target is half a frame early, so rounding of the frames' times still lands on it.
        const PiecePlace place = PlaceOnPieces(pieces_, second + halfFrameSec, back, lineEndSec_, fileBytes);
        const long long target = TicksOf(place.ownSec - 2 * halfFrameSec, timeBase);
        if (SeekToByte(place.seekByte)) {
            FramePtr frame = DecodeUntil(target, target + oneFrame, place.endByte);
            const long long ts = frame ? frame->best_effort_timestamp : AV_NOPTS_VALUE;
            if (frame && (ts == AV_NOPTS_VALUE || AtMostOneFrameLate(ts, target, oneFrame) || place.atPieceStart)) return frame;
            if (frame && !fallback) fallback = std::move(frame);
        }
        if (place.atPieceStart) break;
    }
    return fallback;
}

bool MediaDecoder::SeekToByte(long long byte) {
    if (av_seek_frame(format_, -1, byte, AVSEEK_FLAG_BYTE) < 0) return false;
    avcodec_flush_buffers(codec_);
    flushed_ = false;
    return true;
}

bool MediaDecoder::SeekTo(long long ts) {
    if (av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format_, stream_, INT64_MIN, ts, ts, 0) < 0) {
        return false;
    }
    avcodec_flush_buffers(codec_);
    flushed_ = false;
    return true;
}

// A seek to the start time is not the start in every file: transport and program streams seek by
// decoding times, which run ahead of the pictures' times by the B-frames' delay, and land after
// the first key frame. The lowest time of all is before every packet.
bool MediaDecoder::Rewind() {
    const bool bytesAllowed = !(format_->iformat->flags & AVFMT_NO_BYTE_SEEK);
    if (avformat_seek_file(format_, -1, INT64_MIN, INT64_MIN, INT64_MIN, 0) < 0 &&
        !(bytesAllowed && av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE) >= 0)) {
        return false;
    }
    avcodec_flush_buffers(codec_);
    flushed_ = false;
    return true;
}

long long MediaDecoder::MeasureBitRate(int stream) {
    AVStream* sound = format_->streams[stream];
    // What a muxer wrote down about the whole stream (mkvmerge's statistics) comes first.
    if (const AVDictionaryEntry* bps = av_dict_get(sound->metadata, "BPS", nullptr, AV_DICT_IGNORE_SUFFIX)) {
        const long long stated = std::strtoll(bps->value, nullptr, 10);
        if (stated > 0) return stated;
    }
    const AVDiscard was = sound->discard;
    sound->discard = AVDISCARD_DEFAULT;
    PacketPtr packet(av_packet_alloc());
    const double timeBase = Rational(sound->time_base);
    long long bytes = 0, first = AV_NOPTS_VALUE, end = AV_NOPTS_VALUE;
    // The packets' own lengths summed, where they say them: a clock that jumps (joined
    // recordings) makes the span between the first and the last time no measure.
    long long lasting = 0;
    const long long startBytes = BytesRead();
    // From the file's start where it can be sought; otherwise on from where the reading is.
    const long long start = format_->start_time != AV_NOPTS_VALUE ? format_->start_time : 0;
    avformat_seek_file(format_, -1, INT64_MIN, start, INT64_MAX, 0);
    if (packet && timeBase > 0) {
        for (int packets = 0; packets < kMostMeasuredPackets && av_read_frame(format_, packet.get()) >= 0; ++packets) {
            const bool counted = packet->stream_index == stream;
            const long long at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (counted) bytes += packet->size;
            if (counted && packet->duration > 0) lasting += packet->duration;
            if (counted && at != AV_NOPTS_VALUE) {
                if (first == AV_NOPTS_VALUE || at < first) first = at;
                end = std::max(end == AV_NOPTS_VALUE ? at : end, at + std::max<long long>(packet->duration, 0));
            }
            av_packet_unref(packet.get());
            const long long measured = lasting > 0 ? lasting : end - first;
            if (counted && static_cast<double>(measured) * timeBase >= kMeasuredSec) break;
            if (BytesRead() - startBytes > kMostMeasuredBytes) break;
        }
    }
    sound->discard = was;
    avcodec_flush_buffers(codec_);
    flushed_ = true;   // the position is gone: the next read seeks
    const double seconds = lasting > 0 ? static_cast<double>(lasting) * timeBase
                           : first == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(end - first) * timeBase;
    return seconds > 0 ? static_cast<long long>(static_cast<double>(bytes) * 8 / seconds) : 0;
}

MediaFacts MediaDecoder::Facts(const AVFrame* firstFrame) {
    MediaFacts facts;
    AVStream* stream = format_->streams[stream_];
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
        facts.durationSec = static_cast<double>(format_->duration) / AV_TIME_BASE;
    } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        facts.durationSec = static_cast<double>(stream->duration) * Rational(stream->time_base);
    }
    facts.frameRate = Rational(stream->avg_frame_rate) > 0 ? Rational(stream->avg_frame_rate)
                                                            : Rational(stream->r_frame_rate);
    int width = firstFrame ? firstFrame->width : stream->codecpar->width;
    int height = firstFrame ? firstFrame->height : stream->codecpar->height;
    AVRational sar = av_guess_sample_aspect_ratio(format_, stream, const_cast<AVFrame*>(firstFrame));
    facts.squarePixels = sar.num <= 0 || sar.den <= 0 || sar.num == sar.den;
    double storedAspect = height > 0 ? width * (facts.squarePixels ? 1.0 : av_q2d(sar)) / height : 0.0;
    bool onItsSide = TurnSwapsSides(firstFrame ? ClockwiseTurnOf(firstFrame) : ClockwiseTurnOf(stream));
    facts.width = onItsSide ? height : width;
    facts.height = onItsSide ? width : height;
    facts.displayAspect = onItsSide && storedAspect > 0 ? 1.0 / storedAspect : storedAspect;
    enum AVCodecID id = stream->codecpar->codec_id;
    facts.programStream = std::strcmp(format_->iformat->name, "mpeg") == 0 &&
                          (id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO);
    // The sound the encode takes.
    int audio = ChosenAudioStream(format_);
    long long audioBits = 0;
    if (audio >= 0) {
        const AVCodecParameters* par = format_->streams[audio]->codecpar;
        facts.audioSampleRate = par->sample_rate > 0 ? par->sample_rate : 0;
        facts.audioChannels = par->ch_layout.nb_channels > 0 ? par->ch_layout.nb_channels : 0;
        audioBits = par->bit_rate > 0 ? par->bit_rate : MeasureBitRate(audio);
        facts.audioKbps = static_cast<double>(audioBits) / 1000.0;
    }
    long long videoBits = stream->codecpar->bit_rate;
    facts.videoKbpsStated = videoBits > 0;
    if (videoBits <= 0 && format_->bit_rate > audioBits) videoBits = format_->bit_rate - audioBits;
    if (videoBits <= 0) videoBits = MeasureBitRate(stream_);
    facts.videoKbps = videoBits > 0 ? static_cast<double>(videoBits) / 1000.0 : 0.0;
    return facts;
}

}  // namespace corvane
