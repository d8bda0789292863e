// One opened media file: its demuxer and the decoder of its video stream.
//
// Not thread-safe: one thread owns a decoder (the caller for the information call, the
// grabber's worker for a run). Frames it returns are owned by the caller (FramePtr).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "libs/corvane/CountedFile.h"
#include "libs/corvane/JoinedPieces.h"

extern "C" {
struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
}

namespace corvane {

struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// FFmpeg's error code as text.
std::string ErrorText(int error);

// The facts of a file the record is made from.
struct MediaFacts {
    double durationSec = 0;
    double frameRate = 0;
    double videoKbps = 0;
    bool videoKbpsStated = false; // the stream states it (else it is measured or from the file's size)
    int width = 0;                // as shown: a picture stored on its side has its sides swapped
    int height = 0;
    double displayAspect = 0;     // 0 when the file says nothing about it
    bool squarePixels = true;     // no sample aspect, or 1:1
    bool programStream = false;   // an MPEG-1/2 program stream
    int audioSampleRate = 0;
    int audioChannels = 0;
    double audioKbps = 0;
};

class MediaDecoder {
public:
    // Null when the file can't be opened or has no decodable video stream; error says why.
    // mostBytes: what the decoder may read of the file in all, opening included (below 0: any).
    static std::unique_ptr<MediaDecoder> Open(const std::string& path, std::string& error, long long mostBytes = -1);
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Decoded frames carry the turn that shows them upright.
    // The first frame of the file; null when none decodes.
    FramePtr DecodeFirst();
    // The frame shown at a second: decoded forward from the key frame before it; past the end
    // the last frame. Null when none decodes. In a file joined end to end (pieces given), the
    // second is one on the mended line an encode reads on.
    FramePtr DecodeAt(double second);
    // Whether the file's clock may start again or leap midway (transport and program streams).
    bool ClockMayJump() const;
    // Where the pieces of a file joined end to end start, and where its mended line ends: seconds
    // are then found piece by piece. Fewer than two pieces: the file's own time stamps.
    void FollowPieces(std::vector<FilePiece> pieces, double lineEndSec);
    // Facts from the container and streams; the frame (when given) settles size and aspect.
    // A bit rate the file does not state is measured from the stream's packets, which moves the
    // reading position: decode nothing after it without a DecodeAt.
    MediaFacts Facts(const AVFrame* firstFrame);
    // What this decoder read of the file so far.
    long long BytesRead() const { return file_ ? file_->Tally().bytes : 0; }

private:
    MediaDecoder() = default;
    int OpenVideo(const std::string& path, long long mostBytes);
    // Gives a file that lost its index (cut short) one where its own headers allow.
    void IndexWhatTheFileLacks();
    // Decodes forward; stops at the first frame whose time reaches targetTs (AV_NOPTS_VALUE:
    // the first frame of all), or at the end with the last one. When that frame comes after
    // lateTs (AV_NOPTS_VALUE: never), the picture rests there: the frame before it, when one
    // was decoded, is the one shown at the target.
    // endByte (not -1): the frames of the packets from there on are not the ones sought.
    FramePtr DecodeUntil(long long targetTs, long long lateTs, long long endByte = -1);
    // DecodeAt in a file joined end to end: read from a byte in the piece that holds the second
    // and decoded on that piece's own clock, up to the piece's end.
    FramePtr DecodeOnPieces(double second);
    int ReceiveInto(AVFrame* frame);
    // Seeks to the key frame at or before ts (stream time base) and empties the decoder.
    bool SeekTo(long long ts);
    // Goes back to the file's first packet and empties the decoder.
    bool Rewind();
    // Reads on from a byte and empties the decoder (which shows nothing before a key frame).
    bool SeekToByte(long long byte);
    // A stream's bit rate in bit/s from its packets' sizes and times; 0 when they don't tell.
    long long MeasureBitRate(int stream);

    std::unique_ptr<CountedFile> file_;   // outlives format_, which reads through it
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    int stream_ = -1;
    bool flushed_ = false;
    std::vector<FilePiece> pieces_;
    double lineEndSec_ = 0;
};

// False, with the reason in error, when path names something else than a regular file (a FIFO,
// a device, a folder): opening a FIFO waits for a writer for ever, and a device may never end.
// A path that is not there passes; opening it says so.
bool RegularOrMissing(const std::string& path, std::string& error);

// The sound stream an encode takes from a file: the first the file marks as the default, else
// the first of all; only streams a decoder can read count. -1 when there is none.
int ChosenAudioStream(const AVFormatContext* format);
// For the log, when the file has more than one sound stream: which one is taken, and how a
// person takes another; "" otherwise.
std::string AudioTrackNote(const AVFormatContext* format, int chosen, const std::string& path);

// One decoded picture's bytes, about (8-bit 4:2:0).
long long PictureBytesOf(int width, int height);
// Decoder threads for pictures of a size: as many as the machine has for small ones, fewer for
// big ones, one for those too big for two.
int DecoderThreadsFor(int width, int height);

// A seek may land after the key frame the asked time needs (program and transport streams seek
// by time stamps, not key frames): the readers go back this far and try again, the last time
// from the file's start.
inline constexpr double kSeekBacksSec[] = {0.0, 10.0, 60.0, 1e18};

// Sizes outside 1..CORVANE_MAX_SIDE are not supported.
bool SupportedSize(int width, int height);

}  // namespace corvane
