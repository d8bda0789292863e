/*
 * Turns the burner facade's scan into drives with addresses, the names to list for them, and a
 * remembered choice. ChooseBurner sets g_i_BurnerIndex and stores that index with the drive's
 * address at that moment. ChosenBurner rescans and looks the address up again, so the choice
 * follows its drive when the scan order shifts, as long as g_i_BurnerIndex has not been changed by
 * other code since.
 */
#include "production/DriveList.h"

#include <algorithm>

#include "core/Pubfunction.h"
#include "disc/Starburn_control.h"

namespace {

constexpr int kMaxBurners = 100;

// The burner last chosen: its index then and its address ("" while none was). The address
// counts only while g_i_BurnerIndex is still that index.
struct TChosenBurner {
    int Index = -1;
    String Address;
};
TChosenBurner g_chosenBurner;

}  // namespace

std::vector<TDriveEntry> ScannedDrives() {
    std::vector<TDriveEntry> drives;
    for (int i = 0; i < kMaxBurners; ++i) {
        const String name = GetDeviceName(i);
        // The first index with an empty name ends the list; no later index is asked.
        if (name.empty()) break;
        drives.push_back({name, GetDevicePath(i)});
    }
    return drives;
}

std::vector<String> DriveListNames(const std::vector<TDriveEntry>& Drives) {
    std::vector<String> names;
    for (const TDriveEntry& drive : Drives) {
        // Counts every entry with this name, itself included. Example: two "BD-RE" drives at
        // /dev/sr0 and /dev/sr1 both get their address appended; a shared name without an address
        // stays bare.
        const auto sharing = std::count_if(Drives.begin(), Drives.end(),
                                           [&drive](const TDriveEntry& d) { return d.Name == drive.Name; });
        names.push_back(sharing > 1 && !drive.Address.empty() ? drive.Name + "  (" + drive.Address + ")" : drive.Name);
    }
    return names;
}

int DriveAt(const std::vector<TDriveEntry>& Drives, const String& Address, int Fallback) {
    if (Address.empty()) return Fallback;
    const auto found = std::find_if(Drives.begin(), Drives.end(), [&Address](const TDriveEntry& d) { return d.Address == Address; });
    // When two entries share an address, the first one wins.
    return found == Drives.end() ? Fallback : static_cast<int>(found - Drives.begin());
}

void ChooseBurner(int Index) {
    g_i_BurnerIndex = Index;
    // A negative index stores an empty address, which DriveAt treats as not found.
    g_chosenBurner = {Index, Index >= 0 ? GetDevicePath(Index) : String()};
}

int ChosenBurner() {
    // g_i_BurnerIndex was changed without ChooseBurner, so the stored address no longer belongs to
    // it. Otherwise, example: index 2 chosen at /dev/sr1, and after a rescan /dev/sr1 sits at 1,
    // so 1 is returned; with /dev/sr1 gone, 2.
    if (g_chosenBurner.Index != g_i_BurnerIndex) return g_i_BurnerIndex;
    return DriveAt(ScannedDrives(), g_chosenBurner.Address, g_i_BurnerIndex);
}
