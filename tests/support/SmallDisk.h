// A small real disk for the tests of a full disk: a memory file system of a few megabytes
// mounted on a fresh folder for the life of the object. Mounting needs the right to (the
// superuser, as in the test containers); where it is not given, Made() is false and the test
// skips: a full disk is not faked.
#pragma once

#include <string>

#include "tests/support/TempFolder.h"

namespace testing_vcl {

class TSmallDisk {
public:
    explicit TSmallDisk(int Megabytes);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Made() const { return m_mounted; }
    // The disk's root folder, without a trailing '/'.
    std::string Path() const { return m_folder.Path(); }
    std::string operator[](const std::string& Name) const { return m_folder[Name]; }

private:
    TTempFolder m_folder{"small disk"};
    bool m_mounted = false;
};

}  // namespace testing_vcl
