// The burner lists of the windows: each drive's name, with its address where drives share a
// name, and the drive the person chose, found again by its address after every rescan.
#pragma once

#include <vector>

#include "platform/vcl/System.h"

struct TDriveEntry {
    String Name;      // as the burner facade names it: product, vendor, revision
    String Address;   // the system's address of the drive ("/dev/sr1", "stdio:/srv/disc.iso")
};

// The drives of the burner facade's last scan, in its order (at most 100).
std::vector<TDriveEntry> ScannedDrives();

// The names to list, in order: a name two or more drives share is followed by each one's
// address ("BD-RE BH16 1.00  (/dev/sr1)"); a name of its own stays as it is.
std::vector<String> DriveListNames(const std::vector<TDriveEntry>& Drives);

// The position of the drive at Address in Drives; Fallback when it is not there or Address is "".
int DriveAt(const std::vector<TDriveEntry>& Drives, const String& Address, int Fallback);

// The person (or the all-in-one window's first fill) chose drive Index of the last scan: it
// becomes every window's burner (g_i_BurnerIndex), remembered by its address too.
void ChooseBurner(int Index);
// The chosen burner's place in the last scan: found by its address, else g_i_BurnerIndex.
int ChosenBurner();
