// The menu designer's intake in the Compiler flow: existing VOB files become clips without
// conversion, then the menus are rebuilt and the disc size and video standards checked.
#pragma once

#include "platform/vcl/System.h"

class TSetupMenuWindow;

class TSetupMenuIntake {
public:
    explicit TSetupMenuIntake(TSetupMenuWindow& Window) : W(Window) {}

    // suiImageButton_AddFile.
    void AddFiles();
    // One VOB file to one clip at the end of the list and the strip; false when it was skipped.
    bool AddVobFile(const String& Path);

private:
    TSetupMenuWindow& W;
};
