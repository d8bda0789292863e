#include "tests/support/Fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_vcl {

TFifo::TFifo(const std::string& Path, const std::string& Bytes) : m_path(Path) {
    if (::mkfifo(Path.c_str(), 0600) != 0) return;
    // Open for both sides: the open does not wait for a writer, and a reader finds data.
    m_fd = ::open(Path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) return;
    const ssize_t wrote = ::write(m_fd, Bytes.data(), Bytes.size());
    m_written = wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
}

TFifo::~TFifo() {
    if (m_fd >= 0) ::close(m_fd);
    ::unlink(m_path.c_str());
}

std::size_t TFifo::Unread() {
    std::size_t unread = 0;
    char buffer[4096];
    for (ssize_t got; m_fd >= 0 && (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) unread += static_cast<std::size_t>(got);
    return unread;
}

std::string ProgramStreamHead() { return std::string("\x00\x00\x01\xBA", 4) + std::string(60000, '\0'); }

}  // namespace testing_vcl
