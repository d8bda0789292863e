// What keeps a DVD folder off a disc, found before anything on the disc is touched: a name the
// disc image cannot carry, a link that leads out of the folder, and a folder that another user
// can change (who could then swap a checked file for a link to one of this user's files between
// the check and the burn).
//
//   const TBurnFolderProblem problem = CheckBurnFolder(Folder);
//   if (problem.Refused()) Tell(Language::GetMessageText(problem.Message) + problem.Path);
#pragma once

#include "platform/vcl/System.h"

struct TBurnFolderProblem {
    int Message = 0;   // the message that says why, 0 when the folder may be burned
    String Path;       // the entry it is about, as a person reads it
    bool Refused() const { return Message != 0; }
};

// The VIDEO_TS folder Folder, every entry inside it (links are looked at, never followed) and the
// folders above it.
TBurnFolderProblem CheckBurnFolder(const String& Folder);

// What refuses a DVD folder still to be authored inside OutputFolder (or made with it, when it
// is missing): the output folder, or a folder above it, that another user can change. Told at a
// run's start, in the words the burn would use.
TBurnFolderProblem CheckBurnOutputFolder(const String& OutputFolder);

enum class TKeepDepth { Level, Tree };

// A folder the program made (Tree: and everything in it) loses group and other write (the umask
// may have let them in): what is burned can then be changed by this user alone. Links are not
// followed; what another user owns stays as it is.
void KeepFromOthers(const String& MadeFolder, TKeepDepth Depth);

// The first entry inside Folder whose name the disc image cannot carry (not UTF-8 text, or a
// control character in it), as it is on disk; "" when there is none.
String UnusableNameInFolder(const String& Folder);
