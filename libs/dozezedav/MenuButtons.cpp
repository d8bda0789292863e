/*
 * Scans the menu VOBs of a DVD-Video folder for a navigation pack that shows more buttons than its
 * display groups hold. MenuVobs picks and sorts the menu files. LostMenuButtons reads each file in
 * 2048-byte sectors and passes each sector to ReadNavButtons, which checks the pack's start codes
 * and reads the highlight fields. NavButtons::Lost then decides, and the first pack it flags ends
 * the scan with a log line.
 */
#include "libs/dozezedav/MenuButtons.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace dozezedav {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSector = 2048;
// A navigation pack: its pack header, its system header, then the PCI packet (private stream 2,
// sub-stream 0) whose data start at 0x2D; the highlight's general part starts 0x60 into them.
constexpr std::size_t kPci = 0x2D;
// The highlight's general part begins 0x2D + 0x60 = 0x8D bytes into the sector.
constexpr std::size_t kHighlight = kPci + 0x60;

// Reads four bytes from at with no bounds check; ReadNavButtons calls it only after making sure
// the buffer holds a full sector.
bool StartCode(const unsigned char* at, unsigned char id) {
    return at[0] == 0 && at[1] == 0 && at[2] == 1 && at[3] == id;
}

// The menu VOBs of a folder: VIDEO_TS.VOB and every VTS_nn_0.VOB, in name order.
std::vector<fs::path> MenuVobs(const fs::path& videoTs) {
    std::vector<fs::path> vobs;
    std::error_code error;
    // With the error_code overload, a missing or unreadable folder gives an empty list instead of
    // throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(videoTs, error)) {
        const std::string name = entry.path().filename().string();
        const bool manager = name == "VIDEO_TS.VOB";
        // "VTS_01_0.VOB" is 12 characters, with "_0.VOB" at offset 6; the two characters at
        // offsets 4 and 5 are not checked to be digits.
        const bool titleSetMenu = name.size() == 12 && name.compare(0, 4, "VTS_") == 0 && name.compare(6, 6, "_0.VOB") == 0;
        if (manager || titleSetMenu) vobs.push_back(entry.path());
    }
    // Sorting puts VIDEO_TS.VOB before every VTS_ file, because 'I' sorts before 'T'.
    std::sort(vobs.begin(), vobs.end());
    return vobs;
}

}  // namespace

NavButtons ReadNavButtons(const unsigned char* sector, std::size_t size) {
    NavButtons nav;
    // A buffer that is null or shorter than a sector yields the default NavButtons, whose Lost()
    // is false.
    if (sector == nullptr || size < kSector) return nav;
    // The pack header (0xBA) is at 0, the system header (0xBB) at 0x0E and private stream 2 (0xBF)
    // at 0x26; sub-stream byte 0x00 at 0x2C marks PCI.
    if (!StartCode(sector, 0xBA) || !StartCode(sector + 0x0E, 0xBB) || !StartCode(sector + 0x26, 0xBF) ||
        sector[0x2C] != 0x00)
        return nav;
    const unsigned char* hl = sector + kHighlight;
    // Only the low two bits of the first 16-bit word matter; any non-zero value means the pack
    // carries highlights.
    nav.highlight = (((hl[0] << 8) | hl[1]) & 0x3) != 0;
    // Bits 5 and 4 of byte 14 give a group count from 0 to 3.
    nav.groups = (hl[14] >> 4) & 0x3;
    nav.buttons = hl[17];
    return nav;
}

std::string LostMenuButtons(const std::string& folder) {
    for (const fs::path& vob : MenuVobs(fs::path(folder) / "VIDEO_TS")) {
        std::ifstream in(vob, std::ios::binary);
        std::vector<unsigned char> sector(kSector);
        // Only whole sectors are read, so a trailing partial sector ends the loop; a file that
        // failed to open reads nothing.
        while (in.read(reinterpret_cast<char*>(sector.data()), kSector)) {
            const NavButtons nav = ReadNavButtons(sector.data(), sector.size());
            // For example, 2 groups hold 36 / 2 = 18 buttons each, so a pack showing 20 buttons is
            // lost; a highlight with 0 groups is lost as well.
            if (!nav.Lost()) continue;
            return vob.filename().string() + ": a menu shows " + std::to_string(nav.buttons) + " buttons in " +
                   std::to_string(nav.groups) + " display groups, which hold " + std::to_string(nav.PerGroup()) +
                   " each; the others would be lost";
        }
    }
    return "";
}

}  // namespace dozezedav
