// A file given to the real burning module as the only drive, as the burning tests use one.
#pragma once

#include <string>

namespace testing_vcl {

// A file as the only burner, found by its name as the program finds a drive named in
// STARBURN_DRIVES ("stdio:<file>"), with the burning module loaded afresh on first use. The
// drive list, the setting that finds drives by name and the environment are put back on
// destruction.
class TFileDrive {
public:
    // Image "" leaves the drive to be named with Use.
    explicit TFileDrive(const std::string& Image = "");
    ~TFileDrive();
    TFileDrive(const TFileDrive&) = delete;
    TFileDrive& operator=(const TFileDrive&) = delete;

    void Use(const std::string& Image);

private:
    bool m_byName;
};

}  // namespace testing_vcl
