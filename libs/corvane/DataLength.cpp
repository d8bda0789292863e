#include "libs/corvane/DataLength.h"

#include "libs/corvane/CountedFile.h"
#include "libs/corvane/ContainerTail.h"
#include "libs/corvane/MediaDecoder.h"
#include "libs/corvane/TimeMend.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace corvane {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The head read first: small files are read whole, and the clock's origin is found here.
constexpr long long kHeadBytes = 1LL << 20;
// The tail read last: where the data ends.
constexpr long long kTailBytes = 1LL << 20;
// One sample of the clock somewhere in the file: read until the picture's first timed packet,
// or this much.
constexpr long long kSampleBytes = 512LL << 10;
// Samples through the file between the head and the tail.
constexpr int kSamples = 32;
// A stretch this short around a clock jump is read whole to join it up.
constexpr long long kJumpWindowBytes = 512LL << 10;
// Read on both sides of a jump's window, so each stream's last packet before it and first after
// it are in (a muxer keeps the streams within a second or so of each other).
constexpr long long kJumpMarginBytes = 512LL << 10;
// Clocks that move less or more than the bytes between two samples say (at the file's own rate)
// by more than the file's rate varies from sample to sample (by its middle three fifths, with
// room to spare), and at least this much, have jumped in between. A steady file is held to
// little: a recording that starts again is then found even where a whole piece of it falls
// between two samples.
constexpr double kLeastRateSpread = 1.15;
constexpr double kMostRateSpread = 4.0;
constexpr double kRateSpreadRoom = 1.1;
// Time stamps a little apart are rounding and reordering, not a jump.
constexpr double kClockSlackSec = 1.0;
// A picture of the index's last: the data read from this much before it holds every stream's end.
constexpr double kIndexTailSec = 3.0;
// A length and a header's figure this far apart are worth a line in the log.
constexpr double kNoteworthySec = 0.5;

long long FileBytes(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

bool CarriesNoTimes(const AVFormatContext* format) {
    // An AVI's packets are numbered frames, not times; raw streams have none at all.
    return (format->iformat->flags & AVFMT_NOTIMESTAMPS) || std::strcmp(format->iformat->name, "avi") == 0;
}

// What one read of a stretch of the file found, on a line mended from its own start.
struct Stretch {
    double firstSec = kNone;    // the picture's first packet's own time
    double earliestSec = kNone; // the earliest time of any tracked stream
    double shiftSec = 0;        // what the picture's line took at jumps within the stretch
    double markShiftSec = kNone; // the same up to the first picture packet from the marked byte on
    double reachSec = kNone;    // where the data read reaches on that line
    bool atEnd = false;         // the read reached the end of the file
    // The pieces begun within the stretch: their places on the stretch's own mended line.
    std::vector<FilePiece> starts;
    std::size_t markStarts = 0;  // how many of them came by the marked byte's picture
};

// A point on the file's clock: the picture's own time at a byte.
struct ClockPoint {
    long long at;
    double sec;
};

class DataReader {
public:
    int Open(const std::string& path, Splice splice = {}) {
        fileBytes_ = FileBytes(path);
        int result = CountedFile::OpenInput(path, &format_, file_, splice);
        if (result < 0) return result;
        // Streams that show only in the packets (program streams, FLV) are looked for in the
        // first of them, which are then read again from the demuxer's store.
        if (format_->ctx_flags & AVFMTCTX_NOHEADER) {
            format_->probesize = kHeadBytes;
            format_->max_analyze_duration = AV_TIME_BASE;
            // The demuxer looks for its next packet as far as it must (through a stretch of
            // zeros): the probe ends where its size does. The first read then starts afresh.
            file_->SetReadLimit(file_->Tally().bytes + 2 * kHeadBytes);
            avformat_find_stream_info(format_, nullptr);
            if (file_->AtReadLimit()) position_ = -1;
            file_->SetReadLimit(-1);
        }
        video_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        audio_ = ChosenAudioStream(format_);
        // A sound whose codec only probing would tell still has its times.
        for (unsigned i = 0; audio_ < 0 && i < format_->nb_streams; ++i)
            if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) audio_ = static_cast<int>(i);
        if (video_ < 0) return AVERROR_STREAM_NOT_FOUND;
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            const int index = static_cast<int>(i);
            format_->streams[i]->discard = index == video_ || index == audio_ ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        }
        return 0;
    }
    ~DataReader() { avformat_close_input(&format_); }

    long long BytesRead() const { return file_ ? file_->Tally().bytes : 0; }
    long long FileSize() const { return fileBytes_; }
    const AVFormatContext* Format() const { return format_; }
    bool BytesSeekable() const { return !(format_->iformat->flags & AVFMT_NO_BYTE_SEEK) && fileBytes_ > 0; }
    bool Matroska() const { return std::strncmp(format_->iformat->name, "matroska", 8) == 0; }
    bool Flv() const { return std::strcmp(format_->iformat->name, "flv") == 0; }
    CountedFile& File() { return *file_; }

    // Reads from the byte at on until past the byte until (or the file's end); with
    // Until::FirstClock, only until the picture's first timed packet.
    enum class Until { Byte, FirstClock };
    Stretch ReadBytes(long long at, long long until, Until end = Until::Byte, long long mark = -1) {
        if (at != position_ && av_seek_frame(format_, -1, at, AVSEEK_FLAG_BYTE) < 0) return {};
        mark_ = mark;
        return ReadOn(until, end);
    }

    // Reads from the key frame at or before the picture's second (its own time) to the end.
    Stretch ReadFromSecond(double second) {
        const AVStream* stream = format_->streams[video_];
        const long long ts = static_cast<long long>(second / av_q2d(stream->time_base));
        // Any packet, not a key frame: nothing is decoded, and a GOP may be ten seconds long.
        if (avformat_seek_file(format_, video_, INT64_MIN, ts, ts, AVSEEK_FLAG_ANY) < 0) return {};
        mark_ = -1;
        return ReadOn(std::numeric_limits<long long>::max(), Until::Byte);
    }

    // The file's own time at the first timed packet from the byte on (the picture's or the
    // sound's: they keep within a second of each other); NaN when none shows.
    double ClockAt(long long at) { return ReadBytes(at, at + kSampleBytes, Until::FirstClock).earliestSec; }

    // The picture's last packet the file holds whole by its index (MP4): its own time, and
    // whether the index goes on past the file's end.
    double LastIndexedSec(bool& beyond) const {
        const AVStream* stream = format_->streams[video_];
        const int count = avformat_index_get_entries_count(stream);
        beyond = false;
        for (int i = count - 1; i >= 0; --i) {
            const AVIndexEntry* entry = avformat_index_get_entry(const_cast<AVStream*>(stream), i);
            if (!entry || entry->pos + entry->size > fileBytes_) {
                beyond = true;
                continue;
            }
            return static_cast<double>(entry->timestamp) * av_q2d(stream->time_base);
        }
        return kNone;
    }

    // The picture's first packet the file holds whole at or after the byte (by its index): its
    // own time; NaN when there is none.
    double IndexedSecFrom(long long byte) const {
        const AVStream* stream = format_->streams[video_];
        const int count = avformat_index_get_entries_count(stream);
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(const_cast<AVStream*>(stream), i);
            if (entry && entry->pos >= byte && entry->pos + entry->size <= fileBytes_)
                return static_cast<double>(entry->timestamp) * av_q2d(stream->time_base);
        }
        return kNone;
    }

private:
    Stretch ReadOn(long long until, Until end) {
        Stretch stretch;
        std::vector<int> streams{video_};
        if (audio_ >= 0) streams.push_back(audio_);
        TimeMend mend(streams);
        PacketPtr packet(av_packet_alloc());
        if (!packet) return stretch;
        for (;;) {
            if (av_read_frame(format_, packet.get()) < 0) {
                stretch.atEnd = !file_->AtReadLimit();
                break;
            }
            const int index = packet->stream_index;
            if (index == video_ || index == audio_) Take(mend, *packet, stretch);
            av_packet_unref(packet.get());
            if (avio_tell(format_->pb) >= until || (end == Until::FirstClock && std::isfinite(stretch.earliestSec))) break;
        }
        position_ = stretch.atEnd ? -1 : avio_tell(format_->pb);
        stretch.reachSec = mend.Reach();
        return stretch;
    }

    void Take(TimeMend& mend, const AVPacket& packet, Stretch& stretch) {
        const int index = packet.stream_index;
        const double timeBase = av_q2d(format_->streams[index]->time_base);
        const long long stamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        const double at = stamp == AV_NOPTS_VALUE ? kNone : static_cast<double>(stamp) * timeBase;
        double length = packet.duration > 0 ? static_cast<double>(packet.duration) * timeBase : 0.0;
        // A packet whose length the demuxer left out (nothing was decoded to learn it) lasts as
        // its stream's frames do: the picture's rate, the sound's last spacing.
        double& last = index == video_ ? lastVideoSec_ : lastAudioSec_;
        if (!(length > 0) && index == video_) length = FrameSeconds();
        if (!(length > 0) && std::isfinite(at) && std::isfinite(last) && at > last) length = at - last;
        if (std::isfinite(at)) last = at;
        // The decoding time too, as an encode's reader gives it: a clock that goes back less than
        // a second at a join is told from reordered pictures by it.
        const double order = packet.dts == AV_NOPTS_VALUE ? kNone : static_cast<double>(packet.dts) * timeBase;
        const double shift = mend.Shift(index, TimeMend::Times{at, order, length});
        if (std::isnan(at)) return;
        if (std::isnan(stretch.earliestSec) || at < stretch.earliestSec) stretch.earliestSec = at;
        if (index != video_) return;
        if (std::isnan(stretch.firstSec)) stretch.firstSec = at;
        if (shift != stretch.shiftSec) stretch.starts.push_back({packet.pos, at + shift, at});
        stretch.shiftSec = shift;
        if (mark_ >= 0 && std::isnan(stretch.markShiftSec) && packet.pos >= mark_) {
            stretch.markShiftSec = shift;
            stretch.markStarts = stretch.starts.size();
        }
    }

    double FrameSeconds() const {
        const AVStream* stream = format_->streams[video_];
        for (AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate})
            if (rate.num > 0 && rate.den > 0) return av_q2d(av_inv_q(rate));
        return 0;
    }

    std::unique_ptr<CountedFile> file_;
    AVFormatContext* format_ = nullptr;
    double lastVideoSec_ = kNone;
    double lastAudioSec_ = kNone;
    int video_ = -1;
    int audio_ = -1;
    long long fileBytes_ = 0;
    long long position_ = 0;   // where the next read goes on from; -1 at the end
    long long mark_ = -1;      // the byte whose picture's shift a read notes; -1: none
};

// The pieces a stretch begins, moved onto the file's line by what it took before the stretch.
// count: the first so many only (those the shift taken from the stretch holds).
void AddStarts(std::vector<FilePiece>& pieces, const Stretch& stretch, double lineShift,
               std::size_t count = std::numeric_limits<std::size_t>::max()) {
    for (std::size_t i = 0; i < stretch.starts.size() && i < count; ++i) {
        FilePiece start = stretch.starts[i];
        start.lineSec += lineShift;
        pieces.push_back(start);
    }
}

// The pieces from the file's start on, once jumps were found; none otherwise.
std::vector<FilePiece> PiecesFrom(const Stretch& head, std::vector<FilePiece> later, double originSec) {
    if (later.empty() || !std::isfinite(head.firstSec)) return {};
    std::vector<FilePiece> pieces{{0, head.firstSec - originSec, head.firstSec}};
    for (FilePiece piece : later) {
        piece.lineSec -= originSec;
        pieces.push_back(piece);
    }
    return pieces;
}

// The clock's jumps between the head and the tail: samples through the file, and halving the
// stretches whose clocks don't follow their bytes, down to a window read whole.
class JumpFinder {
public:
    // lineShift: what the line took at jumps before the stretches to be searched; the pieces
    // found are added to pieces, on the file's mended line (not yet from the file's start).
    JumpFinder(DataReader& reader, long long budget, double lineShift, std::vector<FilePiece>& pieces)
        : reader_(reader), budget_(budget), lineShift_(lineShift), pieces_(pieces) {}

    // The shift the picture's line takes over the stretch from first to last (both on the clock);
    // complete_ false when the budget ran out before every stretch was made sure of.
    double ShiftBetween(ClockPoint first, ClockPoint last) {
        std::vector<ClockPoint> points{first};
        const long long span = last.at - first.at;
        for (int i = 1; i <= kSamples && span > 2 * kSampleBytes; ++i) {
            // Samples the budget leaves out leave the stretch between unchecked.
            if (!Affords(kSampleBytes)) {
                complete_ = false;
                break;
            }
            const long long at = first.at + span * i / (kSamples + 1);
            const double sec = reader_.ClockAt(at);
            if (std::isfinite(sec)) points.push_back({at, sec});
        }
        points.push_back(last);
        bytesPerSec_ = TypicalRate(points, rateSpread_);
        readUpTo_ = first.at;
        double shift = 0;
        for (std::size_t i = 1; i < points.size(); ++i) shift += Resolve(points[i - 1], points[i], 0);
        return shift;
    }

    bool Complete() const { return complete_; }
    int Joins() const { return joins_; }

private:
    // The median of the clock's pace between neighbouring samples, in bytes a second, and how
    // much it may vary.
    static double TypicalRate(const std::vector<ClockPoint>& points, double& spread) {
        std::vector<double> rates;
        // Neighbours closer in time than the clock's slack (a short file's samples) are taken
        // together until they are not; a clock that went back starts again.
        long long bytes = 0;
        double secs = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double sec = points[i].sec - points[i - 1].sec;
            if (!(sec > 0)) {
                bytes = 0;
                secs = 0;
                continue;
            }
            bytes += points[i].at - points[i - 1].at;
            secs += sec;
            if (secs <= kClockSlackSec) continue;
            rates.push_back(static_cast<double>(bytes) / secs);
            bytes = 0;
            secs = 0;
        }
        spread = kMostRateSpread;
        if (rates.empty()) return 0;
        std::sort(rates.begin(), rates.end());
        const double low = rates[rates.size() / 5];
        const double high = rates[rates.size() - 1 - rates.size() / 5];
        if (low > 0) spread = std::clamp(high / low * kRateSpreadRoom, kLeastRateSpread, kMostRateSpread);
        return rates[rates.size() / 2];
    }

    // Whether a read of about this many bytes still keeps within the budget.
    bool Affords(long long bytes) const { return reader_.BytesRead() + bytes <= budget_; }

    bool Steady(ClockPoint from, ClockPoint to) const {
        const double sec = to.sec - from.sec;
        if (sec < -kClockSlackSec) return false;
        if (!(bytesPerSec_ > 0)) return sec <= kClockSlackSec + 30.0;
        const double expected = static_cast<double>(to.at - from.at) / bytesPerSec_;
        return sec >= expected / rateSpread_ - kClockSlackSec && sec <= expected * rateSpread_ + kClockSlackSec;
    }

    double Resolve(ClockPoint from, ClockPoint to, int depth) {
        if (Steady(from, to)) return 0;
        if (!Affords(kJumpWindowBytes + 2 * kJumpMarginBytes)) return OutOfReading(from, to);
        if (to.at - from.at <= kJumpWindowBytes || depth > 40) return ReadAcross(from.at, to.at);
        const long long middle = from.at + (to.at - from.at) / 2;
        const double sec = reader_.ClockAt(middle);
        // No clock in the middle (a stretch of zeros, say): read across whole only within the budget.
        if (!std::isfinite(sec))
            return Affords(to.at - from.at + 2 * kJumpMarginBytes) ? ReadAcross(from.at, to.at) : OutOfReading(from, to);
        const ClockPoint mid{middle, sec};
        return Resolve(from, mid, depth + 1) + Resolve(mid, to, depth + 1);
    }

    // Out of reading: the stretch is taken to play as long as its bytes last at the file's pace,
    // whatever its clock says.
    double OutOfReading(ClockPoint from, ClockPoint to) {
        complete_ = false;
        const double shift = bytesPerSec_ > 0 ? static_cast<double>(to.at - from.at) / bytesPerSec_ - (to.sec - from.sec) : 0.0;
        lineShift_ += shift;
        return shift;
    }

    // The jumps between two bytes, from a read of them whole with a margin on each side: the
    // shift the picture takes up to its first packet from the byte to on. A jump after that is
    // the next stretch's (or the tail's, which is read on its own line): the next read starts at
    // to, so no jump counts twice and none is left out.
    double ReadAcross(long long from, long long to) {
        const long long start = std::max(readUpTo_, from - kJumpMarginBytes);
        const long long end = to + kJumpMarginBytes;
        if (end <= start) return 0;
        const Stretch stretch = reader_.ReadBytes(start, end, DataReader::Until::Byte, to);
        readUpTo_ = std::max(readUpTo_, to);
        const double shift = std::isnan(stretch.markShiftSec) ? stretch.shiftSec : stretch.markShiftSec;
        if (shift != 0) ++joins_;
        AddStarts(pieces_, stretch, lineShift_, std::isnan(stretch.markShiftSec) ? stretch.starts.size() : stretch.markStarts);
        lineShift_ += shift;
        return shift;
    }

    DataReader& reader_;
    long long budget_;
    double bytesPerSec_ = 0;
    double rateSpread_ = kMostRateSpread;
    long long readUpTo_ = 0;
    bool complete_ = true;
    int joins_ = 0;
    double lineShift_;
    std::vector<FilePiece>& pieces_;
};

// A Matroska or FLV file's end: its header and its last part, read as one file. Their clocks are
// their muxer's own, never restarted: nothing is sampled between.
DataLength BySplicedTail(DataReader& reader, const std::string& path, double originSec) {
    DataLength length;
    const Splice splice = reader.Flv() ? FlvTailSplice(reader.File(), reader.FileSize(), kTailBytes)
                                       : MatroskaTailSplice(reader.File(), reader.FileSize(), kTailBytes);
    if (splice.stretches.empty()) return length;
    DataReader tail;
    if (tail.Open(path, splice) < 0) return length;
    const Stretch stretch = tail.ReadBytes(0, std::numeric_limits<long long>::max());
    length.bytesRead = tail.BytesRead();
    if (!std::isfinite(stretch.reachSec)) return length;
    length.seconds = stretch.reachSec - originSec;
    length.basis = DataLength::Basis::Data;
    return length;
}

DataLength FromHeader(double statedSec) {
    DataLength length;
    if (std::isfinite(statedSec) && statedSec > 0) {
        length.seconds = statedSec;
        length.basis = DataLength::Basis::Stated;
    }
    return length;
}

// A file with an index of its data (MP4): read on from a little before the last picture the file
// holds whole; the index says where that is without reading.
DataLength ByIndex(DataReader& reader, double originSec, double statedSec, long long budget) {
    DataLength length = FromHeader(statedSec);
    bool beyond = false;
    const double last = reader.LastIndexedSec(beyond);
    length.indexBeyondData = beyond;
    if (!std::isfinite(last)) return length;
    // A file of a high bit rate holds more than the budget in those seconds: the read starts no
    // further from the end than the budget reaches.
    const long long left = std::max(0LL, budget - reader.BytesRead());
    const double reached = reader.IndexedSecFrom(reader.FileSize() - left);
    const double affordable = std::isfinite(reached) ? std::min(reached, last) : last;
    const double from = std::max({originSec, last - kIndexTailSec, affordable});
    const Stretch tail = reader.ReadFromSecond(from);
    if (!std::isfinite(tail.reachSec)) return length;
    length.seconds = tail.reachSec - originSec;
    length.basis = DataLength::Basis::Data;
    // A read the budget ended short of the file's end tells no end.
    if (!tail.atEnd) {
        length.seconds = std::isfinite(statedSec) && statedSec > 0 ? statedSec : length.seconds;
        length.basis = DataLength::Basis::Estimated;
    }
    return length;
}

// A file read at its head, its tail and samples between: its jumps found and joined up.
DataLength BySampling(DataReader& reader, const Stretch& head, long long headEnd, double originSec,
                      long long budget) {
    DataLength length;
    const long long size = reader.FileSize();
    const long long tailStart = std::max(headEnd, size - kTailBytes);
    // To the end of the file, past its last byte: the demuxer hands out what it holds then.
    const Stretch tail = reader.ReadBytes(tailStart, std::numeric_limits<long long>::max());
    if (!std::isfinite(tail.reachSec) || !std::isfinite(tail.firstSec) || !std::isfinite(head.firstSec)) {
        // The tail does not read: the length from the head, in proportion to the file's size.
        length.seconds = (head.reachSec - originSec) * static_cast<double>(size) / static_cast<double>(std::max(headEnd, 1LL));
        length.basis = DataLength::Basis::Estimated;
        return length;
    }
    // The head's last picture time is its line's end less its jumps; the tail starts on its own.
    std::vector<FilePiece> starts;
    AddStarts(starts, head, 0);
    JumpFinder finder(reader, budget, head.shiftSec, starts);
    const ClockPoint from{headEnd, head.reachSec - head.shiftSec};
    const ClockPoint to{tailStart, tail.firstSec};
    const double between = finder.ShiftBetween(from, to);
    AddStarts(starts, tail, head.shiftSec + between);
    length.pieces = PiecesFrom(head, std::move(starts), originSec);
    length.seconds = tail.reachSec + head.shiftSec + between - originSec;
    length.joins = finder.Joins() + (head.shiftSec != 0 ? 1 : 0) + (tail.shiftSec != 0 ? 1 : 0);
    length.basis = finder.Complete() ? DataLength::Basis::Data : DataLength::Basis::Estimated;
    return length;
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

}  // namespace

DataLength FindDataLength(const std::string& path, double statedSec, long long budgetBytes) {
    DataReader reader;
    if (reader.Open(path) < 0) return FromHeader(statedSec);
    // A demuxer looking for its next packet reads on as far as it must (through a stretch of
    // zeros, say): the file ends for it where the budget does. The head and the tail are always read.
    reader.File().SetReadLimit(std::max(budgetBytes, reader.BytesRead() + kHeadBytes + kTailBytes + kSampleBytes));
    DataLength length;
    if (CarriesNoTimes(reader.Format())) {
        length = FromHeader(statedSec);
    } else if (!reader.BytesSeekable()) {
        const Stretch head = reader.ReadBytes(0, kSampleBytes);
        length = ByIndex(reader, std::isfinite(head.earliestSec) ? head.earliestSec : 0.0, statedSec, budgetBytes);
    } else {
        const long long headEnd = std::min(reader.FileSize(), kHeadBytes);
        // A file the head holds whole is read to its end: a demuxer hands out its last packets
        // only once it has met the end.
        const bool whole = headEnd == reader.FileSize();
        const Stretch head = reader.ReadBytes(0, whole ? std::numeric_limits<long long>::max() : headEnd);
        const double origin = std::isfinite(head.earliestSec) ? head.earliestSec : 0.0;
        if (!std::isfinite(head.reachSec)) {
            length = FromHeader(statedSec);
        } else if (head.atEnd) {
            length.seconds = head.reachSec - origin;
            length.basis = DataLength::Basis::Data;
            length.joins = head.shiftSec != 0 ? 1 : 0;
            length.pieces = PiecesFrom(head, head.starts, origin);
        } else if (reader.Matroska() || reader.Flv()) {
            length = BySplicedTail(reader, path, origin);
        } else {
            length = BySampling(reader, head, headEnd, origin, budgetBytes);
        }
    }
    if (!(length.seconds > 0) && length.basis != DataLength::Basis::Stated) length = FromHeader(statedSec);
    length.bytesRead += reader.BytesRead();
    return length;
}

std::string DataLengthNote(const std::string& path, const DataLength& length, double statedSec) {
    const std::string name = "'" + path + "'";
    const bool stated = std::isfinite(statedSec) && statedSec > 0;
    std::string note;
    switch (length.basis) {
    case DataLength::Basis::Stated:
        return name + " carries no time stamps in its data: its length, " + SecondsText(length.seconds) +
               ", is the one its header states (or an estimate), not measured";
    case DataLength::Basis::Unknown:
        return name + ": neither its data nor its header tell its length";
    case DataLength::Basis::Estimated:
        note = name + ": its length, " + SecondsText(length.seconds) + ", is estimated from the part of it read";
        break;
    case DataLength::Basis::Data:
        if (stated && std::fabs(length.seconds - statedSec) > kNoteworthySec)
            note = name + ": its data plays " + SecondsText(length.seconds) + ", its header states " + SecondsText(statedSec);
        break;
    }
    if (length.indexBeyondData) {
        note += std::string(note.empty() ? name + " is" : "; it is") +
                " incomplete: its index lists data past the file's end (a copy or download cut short)";
    }
    return note;
}

std::string NoTimesNote(const std::string& path) {
    DataReader reader;
    if (reader.Open(path) < 0 || !CarriesNoTimes(reader.Format())) return "";
    return "'" + path + "' carries no time stamps in its data: the length it plays is the one its header states, "
           "or an estimate";
}

std::string IncompleteFileReason(const std::string& path) {
    // An MP4 is a row of boxes from its "ftyp" on; its index is the "moov" box. One whose boxes
    // run out (or past the file's end) before a "moov" was cut short. Only a regular file is
    // opened: a FIFO would wait for a writer.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "";
    std::ifstream in(path, std::ios::binary);
    const long long size = FileBytes(path);
    long long at = 0;
    for (int boxes = 0; in && at + 8 <= size && boxes < 10000; ++boxes) {
        unsigned char head[16] = {};
        in.seekg(at);
        if (!in.read(reinterpret_cast<char*>(head), 8)) break;
        if (boxes == 0 && std::memcmp(head + 4, "ftyp", 4) != 0) return "";
        if (std::memcmp(head + 4, "moov", 4) == 0) return "";
        long long length = (static_cast<long long>(head[0]) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        if (length == 1 && in.read(reinterpret_cast<char*>(head + 8), 8)) {
            length = 0;
            for (int i = 8; i < 16; ++i) length = (length << 8) | head[i];
        }
        if (length < 8) break;   // to the file's end, or no box at all
        if (length > size - at) {   // past the file's end
            at = size;
            break;
        }
        at += length;
    }
    if (at == 0) return "";
    return "'" + path + "' is incomplete: its index (the MP4 'moov' box) is missing, as in a copy or download cut short";
}

}  // namespace corvane
