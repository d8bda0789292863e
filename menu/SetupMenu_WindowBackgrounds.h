// The menu designer's backgrounds, music and text labels: the background list, the background
// picture and music of the menu on show, and the labels a person adds, edits and deletes. The
// list itself (BackgroundList) and the label whose popup is open (PopupLabel) are the window's.
#pragma once

#include <optional>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/System.h"

class TSetupMenuWindow;
class TLabel;

// Reads the background list file: the present "Image<i>" names for i < Count, in order; a Count
// beyond the keys present reads only those keys.
std::vector<String> ReadBackgroundNames(const String& IniFile);

class TSetupMenuBackgrounds {
public:
    explicit TSetupMenuBackgrounds(TSetupMenuWindow& Window) : W(Window) {}

    // ---- backgrounds ----
    void LoadBackgroundList();
    void ScrollBackgroundList();
    void SetMenuBackground(const String& File);
    // False, the preview unchanged, when the file is missing or no picture.
    bool ShowBackground(const String& File);

    // ---- music ----
    void SetMenuMusic(const String& File);
    void ShowMusicLabel(const String& File);

    // ---- the picker buttons ----
    void AddImageClick();
    void AddMusicClick();
    void RemoveMusicClick();

    // ---- text labels ----
    // A right-button release on the empty preview opens its popup there.
    void PreviewMouseUp(TMouseButton Button, int X, int Y);
    TLabel* AddTextLabel(int X, int Y);
    void ClearShownLabels();
    void DeleteShownLabel(TLabel* Label);

private:
    // The file the user picks with Filter; none when the dialog is cancelled.
    std::optional<String> PickFile(const String& Filter);

    TSetupMenuWindow& W;
};
