/*
 * Opens a media file for FFmpeg through its own read and seek callbacks, so each byte read and
 * each seek is counted both for the file and across all threads. The positions the demuxer sees
 * are mapped to file offsets through the splice's stretches, laid end to end, so a head and a tail
 * can read as one stream. ReadPacket reads from the stretch holding shown_, stops at that
 * stretch's end and at the byte limit, and advances shown_. Seek moves shown_ within the size
 * ShownSize sums from the stretches. OpenInput builds the file first and hands its AVIOContext to
 * the demuxer, which reads through it until the CountedFile is destroyed.
 */
#include "libs/corvane/CountedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace corvane {

namespace {

// The demuxers' reads are gathered into blocks of this size (FFmpeg's own file reader's).
constexpr int kBufferBytes = 1 << 15;

// Summed over every CountedFile on every thread, for ReadSoFar; each file's tally_ counts only its
// own.
std::atomic<long long> g_bytesRead{0};
std::atomic<long long> g_seeks{0};

// A test's slow disk: CORVANE_TEST_READ_DELAY_US microseconds slept before every read.
long long ReadDelayUs() {
    // Read once, on first use; a missing, negative or unparsable value gives no delay.
    static const long long delay = [] {
        const char* text = std::getenv("CORVANE_TEST_READ_DELAY_US");
        const long long value = text ? std::strtoll(text, nullptr, 10) : 0;
        return value > 0 ? value : 0LL;
    }();
    return delay;
}

}  // namespace

ReadTally ReadSoFar() { return {g_bytesRead.load(), g_seeks.load()}; }

int CountedFile::OpenInput(const std::string& path, AVFormatContext** format, std::unique_ptr<CountedFile>& file,
                           Splice splice) {
    *format = nullptr;
    file.reset();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return AVERROR(errno);
    std::unique_ptr<CountedFile> opened(new CountedFile(fd, splice));
    // When the constructor could not allocate io_, no context is made and ENOMEM is returned;
    // opened still closes the descriptor.
    AVFormatContext* context = opened->io_ ? avformat_alloc_context() : nullptr;
    if (!context) return AVERROR(ENOMEM);
    context->pb = opened->io_;
    // The name still guides the probing by its extension.
    const int result = avformat_open_input(&context, path.c_str(), nullptr, nullptr);
    if (result < 0) return result;   // the context is freed; the file goes with opened
    *format = context;
    file = std::move(opened);
    return 0;
}

CountedFile::CountedFile(int fd, Splice splice) : fd_(fd), splice_(splice) {
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
    // Read-only (write flag 0, no write callback); this is the opaque pointer the static callbacks
    // cast back.
    if (buffer) io_ = avio_alloc_context(buffer, kBufferBytes, 0, this, &CountedFile::ReadPacket, nullptr, &CountedFile::Seek);
    if (!io_) av_free(buffer);
}

CountedFile::~CountedFile() {
    if (io_) {
        // Frees io_->buffer rather than the block allocated, since FFmpeg may replace that buffer.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (fd_ >= 0) ::close(fd_);
}

long long CountedFile::ReadAt(long long at, std::uint8_t* data, long long size) {
    if (const long long delay = ReadDelayUs()) ::usleep(static_cast<useconds_t>(delay));
    ssize_t got;
    do {
        // pread leaves the descriptor's offset alone: the position comes only from shown_.
        got = ::pread(fd_, data, static_cast<size_t>(size), static_cast<off_t>(at));
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        tally_.bytes += got;
        g_bytesRead += got;
    }
    return got;
}

// Example: stretches {at 0, bytes 100} and {at 5000, bytes -1}. Shown 40 gives file 40 with 60
// left; shown 150 skips the first (150 - 100 = 50) and gives 5050, left -1 (open-ended). Past
// every finite stretch, left 0 makes ReadPacket end.
long long CountedFile::InFile(long long shown, long long& left) const {
    left = -1;
    if (splice_.stretches.empty()) return shown;
    for (const Splice::Stretch& stretch : splice_.stretches) {
        if (stretch.bytes < 0 || shown < stretch.bytes) {
            left = stretch.bytes < 0 ? -1 : stretch.bytes - shown;
            return stretch.at + shown;
        }
        shown -= stretch.bytes;
    }
    left = 0;
    return 0;
}

long long CountedFile::ShownSize() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return AVERROR(errno);
    const long long size = static_cast<long long>(status.st_size);
    if (splice_.stretches.empty()) return size;
    long long shown = 0;
    for (const Splice::Stretch& stretch : splice_.stretches)
        shown += stretch.bytes >= 0 ? stretch.bytes : std::max(0LL, size - stretch.at);
    return shown;
}

int CountedFile::ReadPacket(void* opaque, std::uint8_t* data, int size) {
    auto* file = static_cast<CountedFile*>(opaque);
    if (file->AtReadLimit()) return AVERROR_EOF;
    // A read stops where its stretch ends, so the rest comes from the next one.
    long long left = -1;
    const long long at = file->InFile(file->shown_, left);
    long long wanted = left >= 0 ? std::min<long long>(size, left) : size;
    // The limit is kept to the byte, not to the block.
    if (file->limit_ >= 0) wanted = std::min(wanted, file->limit_ - file->tally_.bytes);
    if (wanted <= 0) return AVERROR_EOF;
    const long long got = file->ReadAt(at, data, wanted);
    if (got < 0) return AVERROR(errno);
    if (got == 0) return AVERROR_EOF;
    file->shown_ += got;
    return static_cast<int>(got);
}

std::int64_t CountedFile::Seek(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<CountedFile*>(opaque);
    const long long size = file->ShownSize();
    if (size < 0) return size;
    // A size query moves nothing and is not counted as a seek.
    if (whence & AVSEEK_SIZE) return size;
    whence &= ~AVSEEK_FORCE;
    long long at;
    switch (whence) {
    case SEEK_SET: at = offset; break;
    case SEEK_CUR: at = file->shown_ + offset; break;
    case SEEK_END: at = size + offset; break;
    default: return AVERROR(EINVAL);
    }
    // A position past the end is kept; the next read there returns end of file.
    if (at < 0) return AVERROR(EINVAL);
    file->shown_ = at;
    ++file->tally_.seeks;
    ++g_seeks;
    return static_cast<std::int64_t>(at);
}

}  // namespace corvane
