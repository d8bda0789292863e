// Names a person chooses (files, folders) that the work files can carry: the authoring project
// and the settings are UTF-8 text, and a name holds no control character (C0, DEL, C1): XML
// and the tools that read the lists break lines at them. A name the system gave in another
// encoding (a Latin-1 "caf\xE9.vob" left by an unzip) is refused when it is chosen, shown so
// that a person can read it.
#pragma once

#include <string>
#include <vector>

namespace ChosenName {

// The name is well-formed UTF-8 text without a control character (C0, DEL or C1).
bool IsUsable(const std::string& Name);

// The name as a person reads it: every byte that is not part of UTF-8 text, and every byte of a
// refused control character, as \xHH; the rest as it is.
std::string Readable(const std::string& Name);

// The names among Names that are not usable, in their order.
std::vector<std::string> Unusable(const std::vector<std::string>& Names);

}  // namespace ChosenName
