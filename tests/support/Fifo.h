// A named pipe holding bytes, for the places that must never read one: whatever the code under
// test reads from it is gone, so Unread() tells whether it was opened and read. Neither side
// ever blocks: the test holds the pipe open for reading and writing itself.
//
//   testing_vcl::TFifo fifo(dir["film.vob"], "\x00\x00\x01\xBA...");
//   ... the code under test is given fifo.Path() ...
//   EXPECT_EQ(fifo.Unread(), fifo.Written());
#pragma once

#include <string>

namespace testing_vcl {

class TFifo {
public:
    TFifo(const std::string& Path, const std::string& Bytes);
    ~TFifo();
    TFifo(const TFifo&) = delete;
    TFifo& operator=(const TFifo&) = delete;

    bool Made() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    std::size_t Written() const { return m_written; }
    // The bytes still in the pipe (drains it).
    std::size_t Unread();

private:
    std::string m_path;
    int m_fd = -1;
    std::size_t m_written = 0;
};

// The bytes a FIFO is given where a VOB is wanted: an MPEG pack header, then padding, enough
// that a reader that wrongly opens it a few times finds data each time rather than waiting.
std::string ProgramStreamHead();

}  // namespace testing_vcl
