#include "libs/corvane/CountedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::atomic<long long> g_bytesRead{0};
std::atomic<long long> g_seeks{0};

// A test's slow disk: CORVANE_TEST_READ_DELAY_US microseconds slept before every read.
long long ReadDelayUs() {
    static const long long delay = [] {
        const char* text = std::getenv("CORVANE_TEST_READ_DELAY_US");
        const long long value = text ? std::strtoll(text, nullptr, 10) : 0;
        return value > 0 ? value : 0LL;
    }();
    return delay;
}

}  // namespace

ReadTally ReadSoFar() { return {g_bytesRead.load(), g_seeks.load()}; }

int CountedFile::OpenInput(const std::string& path, AVFormatContext** format, std::unique_ptr<CountedFile>& file) {
    *format = nullptr;
    file.reset();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return AVERROR(errno);
    std::unique_ptr<CountedFile> opened(new CountedFile(fd));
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

CountedFile::CountedFile(int fd) : fd_(fd) {
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
    if (buffer) io_ = avio_alloc_context(buffer, kBufferBytes, 0, this, &CountedFile::ReadPacket, nullptr, &CountedFile::Seek);
    if (!io_) av_free(buffer);
}

CountedFile::~CountedFile() {
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (fd_ >= 0) ::close(fd_);
}

int CountedFile::ReadPacket(void* opaque, std::uint8_t* data, int size) {
    auto* file = static_cast<CountedFile*>(opaque);
    if (const long long delay = ReadDelayUs()) ::usleep(static_cast<useconds_t>(delay));
    ssize_t got;
    do {
        got = ::read(file->fd_, data, static_cast<size_t>(size));
    } while (got < 0 && errno == EINTR);
    if (got < 0) return AVERROR(errno);
    if (got == 0) return AVERROR_EOF;
    file->tally_.bytes += got;
    g_bytesRead += got;
    return static_cast<int>(got);
}

std::int64_t CountedFile::Seek(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<CountedFile*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat status {};
        return ::fstat(file->fd_, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : AVERROR(errno);
    }
    whence &= ~AVSEEK_FORCE;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return AVERROR(EINVAL);
    const off_t at = ::lseek(file->fd_, static_cast<off_t>(offset), whence);
    if (at < 0) return AVERROR(errno);
    ++file->tally_.seeks;
    ++g_seeks;
    return static_cast<std::int64_t>(at);
}

}  // namespace corvane
