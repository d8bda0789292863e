/*
 * Builds small DVD folders for tests by running FFmpeg and dvdauthor through the shell, and reads
 * a disc image's volume label from its bytes. MakeDvdFolder makes one clip, then runs
 * AuthorTitleSet before AuthorTableOfContents, because dvdauthor's -T step writes the table of
 * contents for the title sets already in the folder.
 */
#include "tests/support/DvdAuthoring.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"

namespace testing_vcl {

bool AuthorTitleSet(const std::string& Folder, const std::vector<std::string>& Vobs, const std::string& Standard,
                    const std::string& Chapters) {
    std::string titles;
    // Every VOB gets its own -t, so each becomes its own title; with Chapters "0,0:30", "-c
    // 0,0:30" comes before each file.
    for (const std::string& vob : Vobs) titles += " -t" + (Chapters.empty() ? "" : " -c " + Chapters) + " " + Quote(vob);
    return ShellSucceeds("VIDEO_FORMAT=" + Standard + " dvdauthor -o " + Quote(Folder) + titles + " >/dev/null 2>&1");
}

bool AuthorTableOfContents(const std::string& Folder, const std::string& Standard) {
    return ShellSucceeds("VIDEO_FORMAT=" + Standard + " dvdauthor -o " + Quote(Folder) + " -T >/dev/null 2>&1");
}

bool MakeDvdFolder(const std::string& Folder, int Titles) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Clearing the folder first keeps dvdauthor from adding a title set to an old disc.
    fs::remove_all(Folder, ignored);
    fs::create_directories(Folder);
    const std::string clip = (fs::path(Folder).parent_path() / "clip.mpg").string();
    if (!Ffmpeg("-f lavfi -i testsrc=size=720x480:rate=30000/1001 -t 1 -target ntsc-dvd", clip)) return false;
    return AuthorTitleSet(Folder, std::vector<std::string>(static_cast<std::size_t>(Titles), clip)) &&
           AuthorTableOfContents(Folder);
}

std::string VolumeLabel(const std::string& Image) {
    std::ifstream in(Image, std::ios::binary);
    // In ISO 9660 the primary volume descriptor is sector 16 (2048-byte sectors), and its 32-byte,
    // space-padded volume identifier starts at byte 40.
    in.seekg(16 * 2048 + 40);
    std::string label(32, '\0');
    in.read(label.data(), 32);
    return label.substr(0, label.find_last_not_of(' ') + 1);
}

}  // namespace testing_vcl
