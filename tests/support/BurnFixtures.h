// What the burning tests share: DVD folders authored with dvdauthor from FFmpeg clips, and a
// file given to the real burning module as the only drive.
#pragma once

#include <string>
#include <vector>

namespace testing_vcl {

// dvdauthor's two steps on Folder: a new title set of the VOBs as its titles (each cut into
// chapters at Chapters, dvdauthor's "-c" list, when given), and the table of contents that ends
// the disc. Standard is "NTSC" or "PAL"; true when dvdauthor succeeded.
bool AuthorTitleSet(const std::string& Folder, const std::vector<std::string>& Vobs, const std::string& Standard = "NTSC",
                    const std::string& Chapters = "");
bool AuthorTableOfContents(const std::string& Folder, const std::string& Standard = "NTSC");

// Folder made afresh as an authored disc (VIDEO_TS inside) of Titles one-second NTSC titles in
// one title set, their clip made beside Folder; false when the tools failed.
bool MakeDvdFolder(const std::string& Folder, int Titles = 1);

// The volume label a disc image's ISO 9660 descriptor holds, without its padding.
std::string VolumeLabel(const std::string& Image);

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
