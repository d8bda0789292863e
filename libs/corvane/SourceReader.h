// One stream of a media file, decoded frame after frame from a start second on.
//
// Owned by one thread. Times are seconds from the file's own start, the same for every stream
// of the file, so a video and an audio reader of one file stay in step. They are the file's
// time stamps mended into one line (TimeMend): every reader of a file reads its picture's and
// its sound's packets alike, so each mends them as the other does.
#pragma once

#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "libs/corvane/CountedFile.h"
#include "libs/corvane/EncodeJob.h"
#include "libs/corvane/MediaDecoder.h"
#include "libs/corvane/TimeMend.h"

extern "C" {
struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
}

namespace corvane {

// A decoded full HD picture, in bytes. Larger pictures decode slowly enough that a few painters
// and encoders keep up with them, and their frames in flight are what an encode's memory goes on.
constexpr long long kFullHdPictureBytes = 1920LL * 1088 * 3 / 2;

class SourceReader {
public:
    enum class Kind { Video, Audio };
    // Null when the file can't be opened or has no decodable stream of the kind; error says why.
    static std::unique_ptr<SourceReader> Open(const std::string& path, Kind kind, std::string& error);
    // The same file's stream of another kind, its times on beside's line. Only the streams of
    // that kind are probed: a sound reader of a 1080p clip would otherwise decode a few pictures
    // just to learn their shape (50 ms of every encode).
    static std::unique_ptr<SourceReader> OpenBeside(const SourceReader& beside, Kind kind, std::string& error);
    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // A walk to a start second (see SeekTo) ends with nothing found once stop is set.
    void StopWith(const std::atomic<bool>& stop) { stop_ = &stop; }
    // Goes to the key frame at or before the second (the frames before it follow first); where
    // none decodes before it, to the file's start. In a file whose clock may start again
    // midway, the second on the mended line: the file is read from its start up to there.
    void SeekTo(double second);
    // The next decoded frame; null at the end of the stream (or of what can be decoded). A video
    // frame carries the turn that shows it upright.
    FramePtr Next();
    // The frame's time; NaN when it has none.
    double TimeOf(const AVFrame* frame) const;
    // How long the frame shows; 0 when the file does not say.
    double DurationOf(const AVFrame* frame) const;
    // One decoded picture's bytes, about (8-bit 4:2:0).
    long long PictureBytes() const;
    // How the video's pictures are scanned, from its first frame (decoded here when none is,
    // and handed out first by Next) and its field order. A picture stored turned is taken as
    // whole: its rows are no fields once it stands upright.
    Scan PictureScan();
    // The video's frames a second as the file gives them; 0 when it does not.
    double FrameRate() const;
    // Which of the file's sound tracks a sound reader took, for the log; "" when it has one.
    std::string TrackNote() const;
    // Where the file's header says its longest stream ends, on the frames' time line; NaN when
    // it does not say. Only a figure: the data may end anywhere.
    double StatedEndSec() const;
    // Where the picture's and the sound's data read so far end, on the frames' time line (at the
    // end of the stream: the file's end); NaN before any was read.
    double DataEndSec() const;

private:
    SourceReader() = default;
    // Which of the file's streams the opening probes.
    enum class Probe { AllStreams, KindOnly };
    static std::unique_ptr<SourceReader> Open(const std::string& path, Kind kind, Probe probe, std::string& error);
    int OpenStream(const std::string& path, Kind kind, Probe probe);
    // Moves the demuxer near the second (0: the file's start) and empties the decoder.
    bool Reposition(double second);
    // A fresh line: from where the reading is on, nothing was mended yet.
    void ResetMend();
    FramePtr Decode();
    // The packet's times moved onto the mended line; false when it is not of the stream decoded.
    bool Mend(AVPacket* packet);
    // Whether the reading walks to a start second, decoding nothing yet.
    bool Walking() const { return !std::isnan(walkTo_); }
    // On a walk, a packet of the stream decoded, kept for the decoder when it is needed.
    void Keep(AVPacket* packet);

    std::string path_;
    std::unique_ptr<CountedFile> file_;   // outlives format_, which reads through it
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    int stream_ = -1;
    int besideStream_ = -1;   // the other kind's stream, read for its times only
    TimeMend mend_;
    double originSec_ = 0;
    bool flushed_ = false;
    FramePtr pending_;   // decoded by SeekTo, handed out first
    double walkTo_ = std::numeric_limits<double>::quiet_NaN();   // the start second walked to
    std::deque<PacketPtr> kept_;   // since the last key frame on a walk; then to be decoded
    long long keptBytes_ = 0;
    const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace corvane
