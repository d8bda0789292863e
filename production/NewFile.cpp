#include "production/NewFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int Fd, std::string_view Bytes) {
    while (!Bytes.empty()) {
        const ssize_t n = ::write(Fd, Bytes.data(), Bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        Bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A name beside Path that nothing holds yet, opened new; -1 when none could be made.
int OpenFreshBeside(const String& Path, String& Fresh) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        Fresh = Path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(Fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // The user's alone whatever the umask says: a work file is nobody else's to read.
        if (fd >= 0 && ::fchmod(fd, 0600) != 0) {
            ::close(fd);
            ::unlink(Fresh.c_str());
            return -1;
        }
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool WriteNewFile(const String& Path, std::string_view Bytes) {
    String fresh;
    const int fd = OpenFreshBeside(Path, fresh);
    if (fd < 0) return false;
    bool written = WriteAll(fd, Bytes);
    written = ::close(fd) == 0 && written;
    if (written && std::rename(fresh.c_str(), Path.c_str()) == 0) return true;
    ::unlink(fresh.c_str());
    ::unlink(Path.c_str());   // what was there is not what was asked for
    return false;
}
