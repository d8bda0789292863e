// The file an encode writes before it becomes the output. It is made anew in the output's
// folder under a name no one can guess, never through a link and never over a file that is
// there, so another user of a shared folder can't have it write anywhere else; it takes the
// output's name only when complete, and goes otherwise.
//
// Owned by one thread at a time (the encode's writer).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

extern "C" {
struct AVIOContext;
}

namespace corvane {

class WorkFile {
public:
    // Null, with the reason in error, when the file can't be made.
    static std::unique_ptr<WorkFile> Create(const std::string& output, std::string& error);
    // Removes the file unless it became the output.
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    // Where a muxer writes (AVFMT_FLAG_CUSTOM_IO): owned here, valid until Commit or the end.
    AVIOContext* Io() const { return io_; }
    // Whether a write failed because the disk (or the user's quota on it) is full.
    bool DiskFull() const;
    // Closes the file and renames it over the output. False, with the reason in error, when the
    // file did not reach the disk whole or can't take the output's name.
    bool Commit(std::string& error);

private:
    WorkFile(std::string output, std::string path, int fd);
    static int WritePacket(void* opaque, std::uint8_t* data, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);
    void Close();

    std::string output_;
    std::string path_;
    int fd_ = -1;
    int failure_ = 0;   // errno of the first write that failed
    AVIOContext* io_ = nullptr;
    bool committed_ = false;
};

// Why an encode stopped when its output folder's disk is full, and what to do.
std::string DiskFullText(const std::string& output);

}  // namespace corvane
