// A media file opened through the module's own reader, which tallies what every open file costs:
// the bytes read and the seeks made. The information and preview calls promise a bounded read
// whatever a file's size, and the tally is how that is seen.
//
// Owned by one thread at a time, as the format context that reads through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

class CountedFile {
public:
    // Opens the file and a format context reading it (avformat_open_input's result: 0, or a
    // negative error code, the context left null). The file must outlive the context: close the
    // context first.
    static int OpenInput(const std::string& path, AVFormatContext** format, std::unique_ptr<CountedFile>& file);
    ~CountedFile();
    CountedFile(const CountedFile&) = delete;
    CountedFile& operator=(const CountedFile&) = delete;

    // What this file's reader read and sought so far.
    ReadTally Tally() const { return tally_; }

private:
    explicit CountedFile(int fd);
    static int ReadPacket(void* opaque, std::uint8_t* data, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    int fd_ = -1;
    AVIOContext* io_ = nullptr;
    ReadTally tally_;
};

}  // namespace corvane
