// The module's last failure in words, for the program's log: every entry point that fails says
// why here, from whichever thread found it.
#pragma once

#include <string>

namespace corvane {

// Replaces the text; an empty text is ignored (a failure always says something).
void SetLastError(const std::string& text);
// The text of the last failure since the module was loaded; "" when none failed.
std::string LastError();

// What the last clip encode chose that its log should tell (the sound track of a file with
// several), or what the last information call found of a file's length; every such call
// replaces it, "" when there is nothing worth telling.
void SetEncodeNote(const std::string& text);
std::string EncodeNote();

}  // namespace corvane
