// Files a person chose, refused with a box that says why: in an open dialog, before anything
// reads it, a folder, a pipe or a device is no file the program can take (a pipe would hold it
// waiting for ever); among finished VOBs, NTSC and PAL ones do not mix.
#pragma once

#include <vector>

#include "platform/vcl/SysUtils.h"

class TClipInfo;

// True, after an error box naming the file, when FileName is something other than a regular
// file; false (and nothing shown) for a regular file or a name that is not there.
bool RefuseOtherThanRegularFile(const String& FileName);

// False, after a box listing the NTSC and the PAL clips, when Clips mixes the two; true (and
// nothing shown) otherwise.
bool CheckVideoStandards(const std::vector<TClipInfo*>& Clips);
