// DVD folders authored with dvdauthor from FFmpeg clips, for the tests that burn, open or play
// one, and the volume label a burnt image holds.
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

}  // namespace testing_vcl
