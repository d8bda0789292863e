/*
 * Makes files and folders under hidden random names beside a destination, so only a finished
 * result is renamed into place. SiblingName builds ".<stem>.<8 hex digits><suffix>" in the
 * destination's folder. Each constructor tries up to 100 names, retrying only while a name is
 * already taken. TemporaryFile also applies TakeFolderPrivacy to the new descriptor and discards
 * the file if that fails. The destructors remove whatever was not moved.
 */
#include "libs/dozezedav/TemporaryPlace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "libs/FolderPrivacy.h"

namespace dozezedav {
namespace {

namespace fs = std::filesystem;

constexpr int kAttempts = 100;
constexpr std::size_t kLongestStem = 96;   // the name stays well inside a file system's limit

// Cut at a character boundary of UTF-8, so the hidden name is still readable text.
std::string ShortStem(std::string stem) {
    if (stem.size() <= kLongestStem) return stem;
    std::size_t cut = kLongestStem;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    return stem.substr(0, cut);
}

// No thread-local state: the module is loaded and freed for each job, and thread-local blocks of
// a freed module are a hazard for whatever walks them later.
std::string RandomWord() {
    // The counter is mixed into each draw, so successive words differ even if the device repeats a
    // value.
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    char text[16];
    // "%08x" always gives 8 hex digits, which fits the 16-byte buffer.
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(device() ^ (counter++ * 0x9E3779B9u)));
    return text;
}

}  // namespace

std::string SiblingName(const std::string& place, const std::string& suffix, Naming naming) {
    fs::path where(place);
    fs::path folder = where.parent_path();
    std::string stem = naming == Naming::Plain ? std::string("dozezedav") : ShortStem(where.filename().string());
    std::string name = "." + stem + "." + RandomWord() + suffix;
    // A place with no folder gives a name relative to the current directory.
    return (folder.empty() ? fs::path(name) : folder / name).string();
}

TemporaryFile::TemporaryFile(const std::string& place, const std::string& suffix, Naming naming) {
    for (int attempt = 0; attempt < kAttempts && fd_ < 0; ++attempt) {
        path_ = SiblingName(place, suffix, naming);
        // O_EXCL makes open fail with EEXIST when the name exists, so an existing file is never
        // reused. The mode is 0666 less the umask.
        fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Any error other than a taken name stops retrying and leaves fd_ at -1, so Made() is
        // false.
        if (fd_ < 0 && errno != EEXIST) break;
    }
    const fs::path folder = fs::path(path_).parent_path();
    // A place with no folder is checked against ".".
    if (fd_ >= 0 && !libs::TakeFolderPrivacy(fd_, folder.empty() ? std::string(".") : folder.string())) {
        close(fd_);
        // The file is removed as well as closed, so a refused file leaves nothing behind and
        // Made() reads false.
        unlink(path_.c_str());
        fd_ = -1;
    }
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    // close does not reset fd_, so this test still sees the file as made; it is unlinked only if
    // MoveTo never succeeded.
    if (fd_ >= 0 && !moved_) unlink(path_.c_str());
}

bool TemporaryFile::MoveTo(const std::string& place) {
    // On POSIX, rename replaces an existing file at place.
    if (fd_ < 0 || rename(path_.c_str(), place.c_str()) != 0) return false;
    moved_ = true;
    return true;
}

TemporaryFolder::TemporaryFolder(const std::string& place) {
    for (int attempt = 0; attempt < kAttempts && !made_; ++attempt) {
        path_ = SiblingName(place, "");
        made_ = mkdir(path_.c_str(), 0777) == 0;
        // As with files, only a taken name leads to another try.
        if (!made_ && errno != EEXIST) break;
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Removal errors are ignored, because a destructor has no way to report them.
    if (made_ && !moved_) fs::remove_all(path_, ignored);
}

bool TemporaryFolder::MoveTo(const std::string& place) {
    if (!made_ || rename(path_.c_str(), place.c_str()) != 0) return false;
    moved_ = true;
    return true;
}

}  // namespace dozezedav
