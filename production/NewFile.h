// Work files written so that nothing already at their name is written through: the bytes go to
// a file made new under a name of its own beside the target, which then takes the target's name.
// A link planted at the name is replaced, never followed. The file is the user's alone (0600).
#pragma once

#include <string_view>

#include "platform/vcl/System.h"

// False, and no file at Path, when the file could not be written whole or take the name.
bool WriteNewFile(const String& Path, std::string_view Bytes);
