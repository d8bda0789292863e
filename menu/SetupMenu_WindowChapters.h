// The menu designer's chapter menus: frames grabbed from the clip at each chapter time, the
// chapter dialog's command and deleting chapters. The grabber and its time-out are this role's.
#pragma once

#include <memory>

class TSetupMenuWindow;
class TClipInfo;
class TSubChapter;
class TSubButtonImage;
class TBitmap;
class TFrameGrabberClient;

class TSetupMenuChapters {
public:
    explicit TSetupMenuChapters(TSetupMenuWindow& Window);
    // The grabber's last wait pumps messages: the owner ends this role while its controls stand.
    ~TSetupMenuChapters();
    TSetupMenuChapters(const TSetupMenuChapters&) = delete;
    TSetupMenuChapters& operator=(const TSetupMenuChapters&) = delete;

    // ---- the grabber ----
    // Chapter grabs use its waiting requests, bounded by its TimeoutMs.
    TFrameGrabberClient* Grabber() { return m_grabber.get(); }
    bool LoadFrameLibrary();
    void UnloadFrameLibrary();
    // The run's latest frame at Width x Height, or null.
    TBitmap* GrabFrameBitmap(int Width, int Height);
    // The library fell silent during this rebuild: the other clips are not made to wait too.
    bool GrabberTimedOut() const { return m_grabberTimedOut; }
    // A rebuild begins: the library is asked again.
    void ClearGrabberTimeOut() { m_grabberTimedOut = false; }

    // ---- making a chapter menu ----
    // The clip's chapter menu for Count chapters at Times (null: automatic times, Count a wish).
    // The new menu is made aside and replaces the clip's menu only when complete; an unchanged
    // menu, or one that could not be made, is left as it is. Returns the clip's menu after the
    // call (possibly null); the caller lays out a new one.
    TSubChapter* CreateChapterMenu(TClipInfo* Clip, int Count, const int* Times);
    // Chapter menu under b_Busy, laid out when new: the rebuild's and the add command's step.
    void MakeAutomaticChapterMenu(TClipInfo* Clip);
    // Wires a chapter button's mouse handlers (placement; double click: the frame chooser).
    void WireChapterButton(TSubButtonImage* Button);

    // ---- commands ----
    // suiImageButton_DisplaySubMenu and the title-button popup's "Chapter".
    void DisplaySubMenu();
    // suiImageButton_DeleteChapter.
    void DeleteChapter();

private:
    TSetupMenuWindow& W;
    // Declared before the grabber, which may still report a time-out while it ends.
    bool m_grabberTimedOut = false;
    std::unique_ptr<TFrameGrabberClient> m_grabber;
};
