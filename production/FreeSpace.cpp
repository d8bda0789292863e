/*
 * Checks whether a writing step has room on its disk, and words the log lines when it has not or
 * when a library step failed. FreeBytesAt asks statvfs about the nearest existing folder,
 * RoomNeededMB adds a margin, FitsOnDisk compares the two, and NoRoomText joins them into a
 * message. StepFailureText and OversizedFolderLine build log lines from a library result code and
 * from a folder's size.
 */
#include "production/FreeSpace.h"

#include "core/Language.h"
#include "libs/dozezedav/Dozezedav.h"
#include "production/AuthoredDisc.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr Int64 kMegabyte = 1024 * 1024;

// The folder itself when it is there, else the nearest of its parents that is.
String NearestExistingFolder(const String& Path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // absolute does not need the path to exist, so the walk can start from a folder not yet made.
    fs::path place = fs::absolute(fs::path(Path), ec);
    if (ec) return "";
    while (!fs::is_directory(place, ec)) {
        // The parent of the root is the root itself, so this ends the loop even when no part of
        // the path exists.
        if (!place.has_parent_path() || place.parent_path() == place) return "";
        place = place.parent_path();
    }
    return place.string();
}

}  // namespace

Int64 FreeBytesAt(const String& Path) {
    const String folder = Path.empty() ? String() : NearestExistingFolder(Path);
    struct statvfs disk {};
    if (folder.empty() || ::statvfs(folder.c_str(), &disk) != 0) return -1;
    // The blocks kept for the superuser are there for a program run as the superuser.
    const unsigned long long blocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    // f_frsize is the unit that both f_bfree and f_bavail count in.
    return static_cast<Int64>(blocks * disk.f_frsize);
}

Int64 RoomNeededMB(Int64 NeededMB) {
    const Int64 neededMB = std::max<Int64>(NeededMB, 0);
    // Example: 4000 MB wants 4000 + 40 + 1 = 4041 MB; a negative need counts as 0 and still wants
    // 1 MB.
    return neededMB + neededMB / 100 + 1;
}

// Unknown free space (-1) passes, so a failed statvfs does not hold the step back.
bool FitsOnDisk(Int64 NeededMB, Int64 FreeBytes) { return FreeBytes < 0 || RoomNeededMB(NeededMB) * kMegabyte <= FreeBytes; }

String NoRoomText(const String& Folder, Int64 NeededMB) {
    const Int64 free = FreeBytesAt(Folder);
    if (FitsOnDisk(NeededMB, free)) return "";
    return Language::GetMessageText(Language::kMsgDiskTooFull) + ExcludeTrailingPathDelimiter(Folder) + " (" +
           Language::MegabytesText(IntToStr(RoomNeededMB(NeededMB))) + " > " +
           Language::MegabytesText(IntToStr(free / kMegabyte)) + ")";
}

namespace {

// "<program>: <the library's own words for Code>" with those words in the user's language;
// words the program printed itself stay as they are.
String TranslatedLibraryWords(int Code, const String& LibraryReason) {
    // Only codes in the library's failure range have a fixed English reason to translate; any
    // other code leaves the line as it came.
    if (Code <= DOZEZEDAV_OK || Code > DOZEZEDAV_STOPPED) return LibraryReason;
    const int message = Language::kMsgDvdProgramReasons + Code;
    const String english = Language::MessageTexts[message];
    const String tail = ": " + english;
    if (english.empty() || !LibraryReason.ends_with(tail)) return LibraryReason;
    // Keeps everything up to and including ": " and swaps only the English tail. Example: "tool:
    // Disc full" with english "Disc full" becomes "tool: " followed by the translated words.
    return LibraryReason.substr(0, LibraryReason.size() - english.size()) + Language::GetMessageText(message);
}

}  // namespace

String StepFailureText(int Code, const String& LibraryReason, const String& Folder) {
    if (Code != DOZEZEDAV_DISK_FULL) return TranslatedLibraryWords(Code, LibraryReason);
    return Language::GetMessageText(Language::kMsgDiskFull) + ExcludeTrailingPathDelimiter(Folder);
}

String OversizedFolderLine(const String& Folder, Int64 CapacityKB) {
    const Int64 folderKB = FolderSizeKB(Folder);
    // Equal sizes fit; both sizes are shown in whole megabytes, truncated from kilobytes.
    if (folderKB <= CapacityKB) return "";
    return Language::GetMessageText(Language::kMsgFolderLargerThanDisc) +
           Language::MegabytesText(IntToStr(folderKB / 1024)) + " > " +
           Language::MegabytesText(IntToStr(CapacityKB / 1024));
}
