#include "production/BurnFolderCheck.h"

#include "core/ChosenName.h"
#include "core/Language.h"
#include "platform/win32/Windows.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TBurnFolderProblem Problem(int Message, const fs::path& Path) {
    return {Message, ChosenName::Readable(Path.string())};
}

// Root can change anything anyway: a folder of root's or of this user's is theirs alone.
bool OwnedByUs(const struct stat& St) { return St.st_uid == ::geteuid() || St.st_uid == 0; }

bool WritableByOthers(const struct stat& St) { return (St.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Whether inner lies inside (or is) folder; both canonical.
bool Within(const fs::path& Inner, const fs::path& Folder) {
    auto i = Inner.begin();
    for (auto f = Folder.begin(); f != Folder.end(); ++f, ++i)
        if (i == Inner.end() || *i != *f) return false;
    return true;
}

enum class TChildOwner { OnDisk, Us };

// A folder above the VIDEO_TS folder: whoever may write in it may rename Child (the next level
// down) and put a folder of their own in its place; a sticky folder (as /tmp) lets only the
// child's owner do so. A child still to be made (Us) will be this user's.
bool AncestorSafe(const fs::path& Ancestor, const fs::path& Child, TChildOwner Owner = TChildOwner::OnDisk) {
    struct stat st {}, child {};
    if (::stat(Ancestor.c_str(), &st) != 0) return false;
    if (Owner == TChildOwner::OnDisk && ::lstat(Child.c_str(), &child) != 0) return false;
    if (!OwnedByUs(st)) return false;
    const bool childOurs = Owner == TChildOwner::Us || OwnedByUs(child);
    return !WritableByOthers(st) || ((st.st_mode & S_ISVTX) != 0 && childOurs);
}

// Inside the VIDEO_TS folder even a sticky folder lets another user add a link of their own.
bool FolderSafe(const fs::path& Folder) {
    struct stat st {};
    return ::lstat(Folder.c_str(), &st) == 0 && OwnedByUs(st) && !WritableByOthers(st);
}

TBurnFolderProblem AncestorsProblem(const fs::path& VideoFolder) {
    for (fs::path child = VideoFolder; child.has_parent_path() && child.parent_path() != child;
         child = child.parent_path())
        if (!AncestorSafe(child.parent_path(), child)) return Problem(Language::kMsgBurnFolderNotPrivate, child.parent_path());
    return {};
}

// A link is burned as what it leads to: it must lead to something inside the folder that does
// not hold the link itself.
bool LinkStaysInside(const fs::directory_entry& Entry, const fs::path& VideoFolder) {
    std::error_code ec;
    const fs::path target = fs::canonical(Entry.path(), ec);
    if (ec || !Within(target, VideoFolder)) return false;
    return !(fs::is_directory(target, ec) && Within(fs::canonical(Entry.path().parent_path(), ec), target));
}

TBurnFolderProblem EntryProblem(const fs::directory_entry& Entry, const fs::path& VideoFolder) {
    std::error_code ec;
    if (!ChosenName::IsUsable(Entry.path().filename().string())) return Problem(Language::kMsgUnusableName, Entry.path());
    if (Entry.is_symlink(ec)) {
        if (!LinkStaysInside(Entry, VideoFolder)) return Problem(Language::kMsgBurnLinkLeadsOut, Entry.path());
        return {};
    }
    if (Entry.is_directory(ec) && !FolderSafe(Entry.path())) return Problem(Language::kMsgBurnFolderNotPrivate, Entry.path());
    return {};
}

}  // namespace

TBurnFolderProblem CheckBurnFolder(const String& Folder) {
    std::error_code ec;
    const fs::path video = fs::canonical(Win32_LocalPath(Folder), ec);
    if (ec) return Problem(Language::kMsgNoDvdFolderToBurn, Win32_LocalPath(Folder));
    if (TBurnFolderProblem above = AncestorsProblem(video); above.Refused()) return above;
    if (!FolderSafe(video)) return Problem(Language::kMsgBurnFolderNotPrivate, video);
    // Links are looked at, never walked through: every entry reached lies inside the folder.
    for (fs::recursive_directory_iterator it(video, ec), end; !ec && it != end; it.increment(ec))
        if (TBurnFolderProblem problem = EntryProblem(*it, video); problem.Refused()) return problem;
    return {};
}

TBurnFolderProblem CheckBurnOutputFolder(const String& OutputFolder) {
    std::error_code ec;
    // The output folder may still be missing: the run makes it, as its DVD folder, for this user.
    fs::path existing = fs::absolute(fs::path(Win32_LocalPath(OutputFolder)), ec).lexically_normal();
    while (!existing.empty() && existing.has_relative_path() && !fs::is_directory(existing, ec))
        existing = existing.parent_path();
    const fs::path folder = fs::canonical(existing, ec);
    if (ec) return Problem(Language::kMsgBurnFolderNotPrivate, existing);
    if (!AncestorSafe(folder, folder / "VIDEO_TS", TChildOwner::Us))
        return Problem(Language::kMsgBurnFolderNotPrivate, folder);
    return AncestorsProblem(folder);
}

void KeepFromOthers(const String& MadeFolder, TKeepDepth Depth) {
    std::error_code ec;
    const fs::path top(Win32_LocalPath(MadeFolder));
    auto keep = [](const fs::path& Path) {
        struct stat named {};
        // Links keep their own mode; only files and folders this user owns are changed.
        if (::lstat(Path.c_str(), &named) != 0 || !(S_ISREG(named.st_mode) || S_ISDIR(named.st_mode))) return;
        // Changed through what was opened, never through a name that may have become a link
        // since it was looked at.
        const int fd = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_dev == named.st_dev && st.st_ino == named.st_ino &&
            st.st_uid == ::geteuid() && WritableByOthers(st))
            ::fchmod(fd, st.st_mode & 07777 & ~(S_IWGRP | S_IWOTH));
        ::close(fd);
    };
    keep(top);
    if (Depth == TKeepDepth::Level) return;
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec)) keep(it->path());
}

String UnusableNameInFolder(const String& Folder) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(fs::path(Win32_LocalPath(Folder)), ec), end; !ec && it != end;
         it.increment(ec))
        if (!ChosenName::IsUsable(it->path().filename().string())) return it->path().string();
    return "";
}
