// Room on the disk for a step that writes: checked before the step, and named when a step
// stopped because the disk filled up.
#pragma once

#include "platform/vcl/System.h"

// Bytes free for this user on the disk that holds Path (its nearest existing folder when Path
// is not there yet); -1 when that cannot be told.
Int64 FreeBytesAt(const String& Path);

// The megabytes a step writing about NeededMB wants free: with a margin for what it writes
// beside its output (a hundredth, and a megabyte).
Int64 RoomNeededMB(Int64 NeededMB);

// Whether a step writing about NeededMB fits into FreeBytes with that margin. Free space that
// cannot be told (-1) fits.
bool FitsOnDisk(Int64 NeededMB, Int64 FreeBytes);

// "" when a step writing about NeededMB into Folder fits on its disk; else the line saying the
// disk is too full, naming the folder, the room wanted and the room free.
String NoRoomText(const String& Folder, Int64 NeededMB);

// The reason of a failed library step for the log, in the user's language: the library's own
// line (its fixed words translated, a program's own words kept), or, when the disk that takes
// Folder filled up (DOZEZEDAV_DISK_FULL), the line saying so.
String StepFailureText(int Code, const String& LibraryReason, const String& Folder);

// "" when the folder at Folder fits a disc of CapacityKB; else the line telling it is larger, in
// megabytes of both, so a run that ends "finished" does not leave the person believing it fits.
String OversizedFolderLine(const String& Folder, Int64 CapacityKB);
