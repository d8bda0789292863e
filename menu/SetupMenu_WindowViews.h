// The menu designer's views and rebuild: the menus made again on every showing, the title menu
// and a chapter menu taking turns on the preview, the three selections and the strip of clip
// tiles. The selections and the view flags are the window's; this role changes them.
#pragma once

class TSetupMenuWindow;
class TClipInfo;
class TSubChapter;
class TMenuImage;
class TButtonImage;
class TsuiImageButton;

class TSetupMenuViews {
public:
    explicit TSetupMenuViews(TSetupMenuWindow& Window) : W(Window) {}

    // ---- showing and rebuilding ----
    // The timer's first tick after a showing: the menus rebuilt, the title menu shown and the
    // selection restored, all under b_Busy.
    void RebuildAfterShow();
    void RebuildMenus();
    void CreateTitleButton(TClipInfo* Clip, bool Reset);
    void RemoveTitleButton(TClipInfo* Clip);
    // Deletes the clip's chapter menu, with the selection and the back image's cells let go.
    void DropChapterMenu(TClipInfo* Clip);
    void AddSelectedClipToTitleMenu();

    // ---- views ----
    void ShowTitleMenu();
    void HideTitleMenu();
    void ShowChapterMenu(TSubChapter* Menu);
    void HideChapterMenu(TSubChapter* Menu);
    void TitleMenuTabClick();
    void ChapterMenuTabClick();
    void AddDVDMenuClick();

    // ---- selection ----
    void SelectClipItem(TMenuImage* Tile);
    void SelectTitleButton(TButtonImage* Button);
    void UpdateChapterCommands(TClipInfo* Clip);

    // ---- the strip of clip tiles ----
    void CreateClipItem(TClipInfo* Clip);
    void ArrangeClipItems();
    void ScrollStrip();
    int SelectedClipIndex() const;
    void MoveSelectedClip(int Step);
    void RemoveSelectedClip();
    // A scroll thumb dragged with the left button: the strip's (Horizontal) or the background
    // list's.
    void WireThumb(TsuiImageButton* Thumb, bool Horizontal);

private:
    // The tile of the clip the clip list editor has selected, or null.
    TMenuImage* EditorSelectionTile() const;

    TSetupMenuWindow& W;
    int m_thumbGrab = 0;         // cursor offset inside a scroll thumb while it is dragged
    bool m_thumbDragging = false;
};
