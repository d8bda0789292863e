// The box that refuses chosen names the work files cannot carry (see core/ChosenName.h), for
// every window where a person chooses a file or a folder.
#pragma once

#include <vector>

#include "platform/vcl/System.h"

// Shows one box naming, readably, the names among Names that cannot be used; returns the others,
// in their order.
std::vector<String> KeepUsableNames(const std::vector<String>& Names);

// Shows the box when Name cannot be used; true when it was refused.
bool RefuseUnusableName(const String& Name);
