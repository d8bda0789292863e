// A navigation pack's buttons and display groups as the authoring library reads them to tell
// whether a player would lose a button.
#include "libs/dozezedav/MenuButtons.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dozezedav::NavButtons;
using dozezedav::ReadNavButtons;

// A navigation pack whose highlight has Groups groups and Buttons buttons; Status 0 is none.
std::vector<unsigned char> NavPack(int Status, int Groups, int Buttons) {
    std::vector<unsigned char> sector(2048, 0);
    const unsigned char pack[] = {0, 0, 1, 0xBA}, system[] = {0, 0, 1, 0xBB}, pci[] = {0, 0, 1, 0xBF};
    std::copy(pack, pack + 4, sector.begin());
    std::copy(system, system + 4, sector.begin() + 0x0E);
    std::copy(pci, pci + 4, sector.begin() + 0x26);
    sector[0x2C] = 0x00;
    unsigned char* highlight = sector.data() + 0x2D + 0x60;
    highlight[1] = static_cast<unsigned char>(Status);
    // Group count in bits 5..4, the first group's display type (wide: 1) below it.
    highlight[14] = static_cast<unsigned char>((Groups << 4) | 1);
    highlight[15] = 0x24;  // letterbox, pan-scan
    highlight[17] = static_cast<unsigned char>(Buttons);
    return sector;
}

TEST(dozezedavMenuButtons, AButtonPastItsGroupIsLost) {
    struct Case { int status, groups, buttons; bool highlight, lost; const char* what; };
    const Case cases[] = {
        {1, 3, 13, true, true, "wide, letterbox and pan-scan: 12 each"},
        {1, 3, 12, true, false, "twelve fit three groups"},
        {1, 2, 13, true, false, "wide and letterbox: 18 each"},
        {1, 2, 19, true, true, "nineteen do not"},
        {1, 1, 36, true, false, "one 4:3 group holds all 36"},
        {2, 2, 13, true, false, "another highlight status"},
        {0, 3, 13, false, false, "no highlight in the pack"},
        {1, 0, 2, true, true, "buttons without a group"},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> sector = NavPack(c.status, c.groups, c.buttons);
        const NavButtons nav = ReadNavButtons(sector.data(), sector.size());
        EXPECT_EQ(nav.highlight, c.highlight) << c.what;
        if (c.highlight) EXPECT_EQ(nav.buttons, c.buttons) << c.what;
        EXPECT_EQ(nav.Lost(), c.lost) << c.what;
    }
}

TEST(dozezedavMenuButtons, OtherSectorsHaveNoButtons) {
    std::vector<unsigned char> video = NavPack(1, 3, 13);
    video[0x26 + 3] = 0xE0;  // a video packet where the PCI would be
    EXPECT_FALSE(ReadNavButtons(video.data(), video.size()).Lost());
    const std::vector<unsigned char> nav = NavPack(1, 3, 13);
    EXPECT_FALSE(ReadNavButtons(nav.data(), 100).highlight) << "a short read";
    EXPECT_FALSE(ReadNavButtons(nullptr, 2048).highlight);
}

}  // namespace
