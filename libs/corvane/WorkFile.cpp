/*
 * Makes a hidden ".part" file beside the output, hands it to an FFmpeg muxer through a custom AVIO
 * context, and gives it the output's name only in Commit. The context's write and seek callbacks
 * go straight to the file descriptor. The errno of the first failure is kept in failure_: later
 * writes return it at once, Close keeps it, and Commit turns it into a message that tells a full
 * disk or quota apart. Calls run Create, then writes through Io(), then Commit; destroying the
 * object without a successful Commit closes and removes the file.
 */
#include "libs/corvane/WorkFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "libs/FolderPrivacy.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace corvane {

namespace {

// The muxer's writes are gathered into blocks of this size.
constexpr int kBufferBytes = 1 << 16;
// Names tried before giving up: each is taken only when no file of that name is there.
constexpr int kNameTries = 64;

// Twelve characters, each one of 62 letters and digits; std::random_device fills the bytes
// whenever getrandom returns fewer than twelve.
std::string RandomLetters() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint8_t bytes[12];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
    }
    std::string letters;
    // sizeof kLetters - 1 leaves out the terminating zero, so the index runs 0..61.
    for (std::uint8_t byte : bytes) letters += kLetters[byte % (sizeof kLetters - 1)];
    return letters;
}

// "out/a.mp4" gives "out", "/a.mp4" gives "/", and "a.mp4" gives ".".
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFull(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace

std::string DiskFullText(const std::string& output) {
    return "the disk of the output folder '" + FolderOf(output) +
           "' is full: free some space on it, or choose an output folder on another disk";
}

std::unique_ptr<WorkFile> WorkFile::Create(const std::string& output, std::string& error) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        // The name sits in the output's own folder, so the final rename stays within one file
        // system.
        std::string path = output + "." + RandomLetters() + ".part";
        // Exclusive and not through a link: a name someone placed there first is never opened.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name clash tries another name; any other failure of open ends the call below.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd >= 0 && !libs::TakeFolderPrivacy(fd, FolderOf(output))) {
            // errno is saved before close and unlink can overwrite it.
            const int failure = errno;
            ::close(fd);
            ::unlink(path.c_str());
            error = "'" + path + "' can't be made private: " + std::strerror(failure);
            return nullptr;
        }
        if (fd < 0) {
            error = IsFull(errno) ? DiskFullText(output) : "'" + path + "' can't be made: " + std::strerror(errno);
            return nullptr;
        }
        std::unique_ptr<WorkFile> file(new WorkFile(output, std::move(path), fd));
        // The constructor leaves io_ null when either allocation failed; returning here destroys
        // the object, whose destructor closes and unlinks the file.
        if (!file->io_) {
            error = "out of memory for writing '" + output + "'";
            return nullptr;
        }
        return file;
    }
    error = "no new file can be made beside '" + output + "'";
    return nullptr;
}

WorkFile::WorkFile(std::string output, std::string path, int fd)
    : output_(std::move(output)), path_(std::move(path)), fd_(fd) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    // The object itself is the opaque pointer, so the static callbacks find their file; write_flag
    // is 1 and no read callback is given.
    if (buffer) io_ = avio_alloc_context(buffer, kBufferBytes, 1, this, nullptr, &WorkFile::WritePacket, &WorkFile::Seek);
    // When the context was not made, nothing owns the buffer, so it is freed here.
    if (!io_) av_free(buffer);
}

WorkFile::~WorkFile() {
    Close();
    if (!committed_) ::unlink(path_.c_str());
}

void WorkFile::Close() {
    if (io_) {
        // The buffer is freed through the context's own pointer, not the one allocated, because
        // the context may have replaced it.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (fd_ >= 0) {
        // A file system that writes late (NFS) reports a full disk here.
        if (::close(fd_) != 0 && failure_ == 0) failure_ = errno;
        fd_ = -1;
    }
}

bool WorkFile::DiskFull() const { return IsFull(failure_); }

bool WorkFile::Commit(std::string& error) {
    if (io_) {
        // The flush pushes the buffered bytes through WritePacket; an error the context recorded
        // is turned back into an errno, unless a write failure is already kept.
        avio_flush(io_);
        if (io_->error < 0 && failure_ == 0) failure_ = AVUNERROR(io_->error);
    }
    // Close runs before the check, so an error that close reports also stops the rename.
    Close();
    if (failure_ != 0) {
        error = IsFull(failure_) ? DiskFullText(output_) : "'" + output_ + "' can't be written: " + std::strerror(failure_);
        return false;
    }
    // rename(2) replaces whatever has the output's name (a link too, never what it points to).
    if (std::rename(path_.c_str(), output_.c_str()) != 0) {
        error = "'" + path_ + "' can't be renamed to '" + output_ + "': " + std::strerror(errno);
        return false;
    }
    committed_ = true;
    return true;
}

// Loops until every byte is written and retries on EINTR. A write that returns 0 counts as ENOSPC.
int WorkFile::WritePacket(void* opaque, std::uint8_t* data, int size) {
    auto* file = static_cast<WorkFile*>(opaque);
    if (file->failure_ != 0) return AVERROR(file->failure_);
    for (int done = 0; done < size;) {
        ssize_t wrote = ::write(file->fd_, data + done, static_cast<std::size_t>(size - done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            file->failure_ = wrote < 0 ? errno : ENOSPC;
            return AVERROR(file->failure_);
        }
        done += static_cast<int>(wrote);
    }
    return size;
}

std::int64_t WorkFile::Seek(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<WorkFile*>(opaque);
    // The size is measured by seeking to the end and then back to where the descriptor was.
    if (whence == AVSEEK_SIZE) {
        const off_t here = ::lseek(file->fd_, 0, SEEK_CUR);
        const off_t end = ::lseek(file->fd_, 0, SEEK_END);
        ::lseek(file->fd_, here, SEEK_SET);
        return end < 0 ? AVERROR(errno) : end;
    }
    // The AVSEEK_FORCE bit is cleared, so lseek receives a plain SEEK_SET, SEEK_CUR or SEEK_END.
    const off_t at = ::lseek(file->fd_, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

}  // namespace corvane
