#include "production/ClipConversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "platform/vcl/SysUtils.h"

namespace {

int RoundUpTo4(int v) { return (v + 3) / 4 * 4; }

}  // namespace

TPictureGeometry PictureGeometry(int W, int H, double A, double TargetAspect, int SquareHeight, int FrameHeight) {
    TPictureGeometry g{720, FrameHeight};
    if (W <= 0 || H <= 0 || SquareHeight <= 0) return g;
    int width = 720;
    int height = FrameHeight;
    // The aspects are compared as the encoder's settings were: in single precision.
    if (static_cast<float>(A) > static_cast<float>(TargetAspect)) {
        const int scaled = H * 720 / W;
        const int pad = SquareHeight - scaled;
        height = FrameHeight - static_cast<int>(static_cast<double>(FrameHeight) / SquareHeight * pad);
    } else {
        width = W * SquareHeight / H;
    }
    g.i_Height = std::min(RoundUpTo4(height), FrameHeight);
    g.i_Width = std::min(RoundUpTo4(width), 720);
    return g;
}

TClipSpan ClipSpan(int TrimStart, int TrimEnd, int Duration) {
    // The duration is in rounded seconds: an end there means the file's own end.
    if (TrimEnd >= Duration) return {Duration - TrimStart, "0"};
    return {TrimEnd - TrimStart, IntToStr(TrimEnd - TrimStart)};
}

int ClipTimeShown(int EncodedSeconds, int ClipDuration) {
    return std::clamp(EncodedSeconds, 0, std::max(ClipDuration, 0));
}

String OutputVobName(const String& Folder, int ClipIndex, const std::function<bool(const String&)>& Exists) {
    const String stem = Folder + "OutputVOB_" + IntToStr(ClipIndex);
    String name = stem + ".vob";
    for (int k = 1; Exists(name); ++k) name = stem + "_" + IntToStr(k) + ".vob";
    return name;
}

int ProgressPixels(int Percent) {
    // The factor is held in single precision (2.5799999...) and the product is taken wide, so
    // a full bar draws 257 of its 258 pixels.
    const float factor = 2.58f;
    return static_cast<int>(static_cast<double>(std::clamp(Percent, 0, 100)) * static_cast<double>(factor));
}

namespace {

// Judged with the ids the program acts with, as the files will be made.
bool TakesNewFiles(const String& Folder) { return ::faccessat(AT_FDCWD, Folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0; }

}  // namespace

bool FolderIsWritable(const String& Folder) {
    if (Folder.empty()) return false;
    if (!DirectoryExists(Folder)) Pubfunction::CreateUserFolder(Folder);
    return DirectoryExists(Folder) && TakesNewFiles(Folder);
}

namespace {

// A folder of the user's own under the system's temporary folder, made once for the program's
// life and made anew should it have gone (or stopped being private); "" when none can be made.
String PrivateTempFolder() {
    static String made;
    if (!made.empty() && Pubfunction::IsOwnerOnlyFolder(made)) return made;
    const char* tmp = std::getenv("TMPDIR");
    String pattern = String(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/QuelloxDOZEzedav-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    made = ::mkdtemp(buffer.data()) != nullptr ? IncludeTrailingPathDelimiter(buffer.data()) : String();
    return made;
}

}  // namespace

String ChooseWorkFolder(const String& ProgramFolder) {
    const std::vector<String> places = Pubfunction::WorkFolderPlaces(ProgramFolder);
    bool passedOver = false;
    for (const String& folder : places) {
        // Only the user's cache is made with its parents; beside the program one level is made.
        if (folder != places.front())
            Pubfunction::ForcePrivateFolders(folder);
        else if (!DirectoryExists(folder))
            Pubfunction::CreatePrivateFolder(folder);
        if (!DirectoryExists(folder)) continue;
        // Another user who owns the folder, or may write in it, could plant links where the
        // work files go; one who may read or enter it could read them. The user's own folder is
        // closed to others; one that can't be is not used.
        if (!Pubfunction::MakeOwnerOnlyFolder(folder)) {
            passedOver = true;
            continue;
        }
        if (TakesNewFiles(folder)) return folder;
    }
    return passedOver ? PrivateTempFolder() : String();
}

String WorkFolderNote(const String& ProgramFolder, const String& WorkFolder) {
    if (WorkFolder.empty()) return "";
    for (const String& place : Pubfunction::WorkFolderPlaces(ProgramFolder))
        if (place == WorkFolder) return "";
    return Language::GetMessageText(Language::kMsgWorkFolderNotPrivate) + WorkFolder;
}

String SourceProblem(const String& Path) {
    struct stat facts {};
    if (::stat(Path.c_str(), &facts) != 0) return "'" + Path + "' can't be read: " + std::strerror(errno);
    if (S_ISDIR(facts.st_mode)) return "'" + Path + "' is a folder, not a file";
    if (::access(Path.c_str(), R_OK) != 0) return "'" + Path + "' can't be read: " + std::strerror(errno);
    return "";
}
