// A file a person chose in an open dialog, before anything reads it: a folder, a pipe or a
// device is no file the program can take (a pipe would hold it waiting for ever).
#pragma once

#include "platform/vcl/SysUtils.h"

// True, after an error box naming the file, when FileName is something other than a regular
// file; false (and nothing shown) for a regular file or a name that is not there.
bool RefuseOtherThanRegularFile(const String& FileName);
