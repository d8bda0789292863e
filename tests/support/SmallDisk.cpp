#include "tests/support/SmallDisk.h"

#include <sys/mount.h>

namespace testing_vcl {

TSmallDisk::TSmallDisk(int Megabytes) {
    if (m_folder.Path().empty()) return;
    const std::string options = "size=" + std::to_string(Megabytes) + "m,mode=0755";
    m_mounted = ::mount("tmpfs", m_folder.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

TSmallDisk::~TSmallDisk() {
    // Detached: a file a failed test left open does not keep the disk mounted.
    if (m_mounted) ::umount2(m_folder.Path().c_str(), MNT_DETACH);
}

}  // namespace testing_vcl
