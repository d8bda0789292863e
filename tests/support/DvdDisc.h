// What an authored DVD folder holds, read with libdvdread as a player's reader sees it: chapter
// starts, the buttons of each menu and their rectangles, and the title set's streams; and the
// button rectangles the menu's spumux project asked for.
#pragma once

#include <string>
#include <vector>

namespace testing_vcl {

struct TButtonRect {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool operator==(const TButtonRect&) const = default;
};

struct TTitleSetStreams {
    bool b_Pal = false;
    bool b_Wide = false;                 // 16:9
    int i_AudioStreams = 0;
    bool b_Ac3 = false;
    int i_SampleRate = 0;
    int i_Channels = 0;
    int i_SubpictureStreams = 0;
    std::string s_SubpictureLang;        // two letters, as stored
};

// Chapter starts of the disc's title (from 1), in seconds from the title's start.
std::vector<double> ChapterStarts(const std::string& Folder, int Title);
// Buttons shown by each menu of the video manager (TitleSet 0) or a title set, in PGC order.
std::vector<int> MenuButtons(const std::string& Folder, int TitleSet);
// The button rectangles of the menu PGC (from 1), as its first navigation pack has them.
std::vector<TButtonRect> MenuButtonRects(const std::string& Folder, int TitleSet, int MenuPgc);
// One display group of a menu's highlight (wide, letterbox, pan-scan; one for 4:3) as a player in
// that display mode reads it: its share of the 36 button entries, up to the menu's button count.
struct TButtonGroup {
    int i_DisplayType = 0;                     // 0 4:3, 1 wide, 2 letterbox, 4 pan-scan
    std::vector<TButtonRect> Rects;
    std::vector<std::vector<int>> Links;       // per button: up, down, left, right (from 1)
};
// The groups of the menu PGC (from 1), as its first navigation pack has them; a group that holds
// fewer entries than the menu has buttons lists only those it holds.
std::vector<TButtonGroup> MenuButtonGroups(const std::string& Folder, int TitleSet, int MenuPgc);
// The titles of a disc folder or image; -1 when it does not read.
int TitleCount(const std::string& Folder);
// The button rectangles a spumux project lists, in order.
std::vector<TButtonRect> SpumuxButtons(const std::string& Xml);
// How long the disc's title (from 1) plays: its cells' times added up; -1 when it does not read.
double TitleSeconds(const std::string& Folder, int Title);
TTitleSetStreams TitleSetStreams(const std::string& Folder, int TitleSet);

}  // namespace testing_vcl
