// The clip list editor's adding of files: each chosen file's information and first picture read
// through the media library, its clip made and its row added to the list.
//
//   W.Adding().AddFiles();   // the open dialog, then a clip and a row for each file it reads
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/System.h"

class TClipInfo;
class TSetupClipWindow;
struct TMediaInfoRecord;

class TSetupClipAdding {
public:
    explicit TSetupClipAdding(TSetupClipWindow& Window) : W(Window) {}
    TSetupClipAdding(const TSetupClipAdding&) = delete;
    TSetupClipAdding& operator=(const TSetupClipAdding&) = delete;

    void suiImageButton_AddFileClick(TObject* Sender);
    // Asks for files and adds a clip for each the library can read; the first one added is
    // selected when no row was. Nothing while the window is busy.
    void AddFiles();
    // The clip of one file, its row added to the list; null when the library cannot read it.
    TClipInfo* CreateClipFromFile(const String& FileName);

private:
    void ReportAddedFiles(const std::vector<String>& Rejected);
    TClipInfo* MakeClip(const String& FileName, const TMediaInfoRecord& Record, std::unique_ptr<TBitmap> Frame);
    void PickUpSubtitle(TClipInfo* Clip, const String& FileName);

    TSetupClipWindow& W;
    int i_ChosenFileCount = 0;  // files chosen in the open dialog now being added
};
