/*
 * Gives up root's effective user and group for a scope, and makes a file mode 000 inside a
 * world-open folder.
 */
#include "tests/support/OrdinaryUser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace testing_vcl {

namespace {
constexpr uid_t kNobody = 65534;
}

TAsOrdinaryUser::TAsOrdinaryUser() : m_wasRoot(::geteuid() == 0) {
    // The group goes first: once the effective user is kNobody, the process may no longer change
    // its effective group.
    if (m_wasRoot) m_ok = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
}

TAsOrdinaryUser::~TAsOrdinaryUser() {
    if (!m_wasRoot) return;
    // The user comes back first, so that the process again has the right to set its group back.
    [[maybe_unused]] const int user = ::seteuid(0);
    [[maybe_unused]] const int group = ::setegid(0);
}

void MakeUnreadableInOpenFolder(const char* Path) {
    ::chmod(Path, 0);
    ::chmod(std::filesystem::path(Path).parent_path().c_str(), 0777);
}

}  // namespace testing_vcl
