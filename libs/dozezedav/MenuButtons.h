// What a player finds in an authored folder's menus: each menu's navigation packs say how many
// buttons it shows and in how many display groups (wide, letterbox, pan-scan, or one for a
// 4:3 menu). The 36 button entries are shared among the groups, so a menu with more buttons than
// one group holds loses the rest in every display mode.
#pragma once

#include <cstddef>
#include <string>

namespace dozezedav {

// One navigation pack's highlight: the buttons it shows and the groups it shows them in.
struct NavButtons {
    bool highlight = false;  // the pack carries button highlights at all
    int groups = 0;
    int buttons = 0;
    // The buttons every group holds: 36 entries shared by the groups.
    int PerGroup() const { return groups > 0 ? 36 / groups : 0; }
    bool Lost() const { return highlight && (groups < 1 || buttons > PerGroup()); }
};

// The highlight of the 2048-byte sector when it is a navigation pack; no highlight otherwise.
NavButtons ReadNavButtons(const unsigned char* sector, std::size_t size);

// The first menu of the DVD-Video folder (the one holding VIDEO_TS) whose buttons do not all fit
// its groups, as a line for a log; "" when every menu keeps every button.
std::string LostMenuButtons(const std::string& folder);

}  // namespace dozezedav
