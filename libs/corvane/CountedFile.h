// A media file opened through the module's own reader, which tallies what every open file costs:
// the bytes read and the seeks made. The information and preview calls promise a bounded read
// whatever a file's size, and the tally is how that is seen.
//
// Owned by one thread at a time, as the format context that reads through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" {
struct AVFormatContext;
struct AVIOContext;
}

namespace corvane {

// What the module's readers have read of media files since it was loaded (all threads).
struct ReadTally {
    long long bytes = 0;
    long long seeks = 0;
};
ReadTally ReadSoFar();

// A file shown as some of its stretches one after the other (a demuxer that can't jump into a
// file's middle reads its header and then the part wanted). No stretches: the whole file.
struct Splice {
    struct Stretch {
        long long at = 0;
        long long bytes = -1;   // -1: to the file's end
    };
    std::vector<Stretch> stretches;
};

class CountedFile {
public:
    // Opens the file and a format context reading it (avformat_open_input's result: 0, or a
    // negative error code, the context left null). The file must outlive the context: close the
    // context first.
    static int OpenInput(const std::string& path, AVFormatContext** format, std::unique_ptr<CountedFile>& file,
                         Splice splice = {});
    ~CountedFile();
    CountedFile(const CountedFile&) = delete;
    CountedFile& operator=(const CountedFile&) = delete;

    // Reads bytes of the file itself (no splice) beside the demuxer, counted as its reads are;
    // the count read, 0 at the end, below 0 on an error.
    long long ReadAt(long long at, std::uint8_t* data, long long size);

    // The reader finds the file's end once it has read this many bytes in all (below 0: no
    // limit): what one call may read is bounded, however a demuxer's seek goes about it.
    void SetReadLimit(long long bytes) { limit_ = bytes; }
    long long ReadLimit() const { return limit_; }
    // Whether the reader's end came from that limit rather than the file's.
    bool AtReadLimit() const { return limit_ >= 0 && tally_.bytes >= limit_; }

    // What this file's reader read and sought so far.
    ReadTally Tally() const { return tally_; }

private:
    CountedFile(int fd, Splice splice);
    // Where a position the reader sees lies in the file, and how many bytes on from it are
    // there before the stretch it is in ends (-1: to the file's end).
    long long InFile(long long shown, long long& left) const;
    long long ShownSize() const;
    static int ReadPacket(void* opaque, std::uint8_t* data, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    int fd_ = -1;
    Splice splice_;
    long long shown_ = 0;   // the reader's position
    long long limit_ = -1;
    AVIOContext* io_ = nullptr;
    ReadTally tally_;
};

}  // namespace corvane
