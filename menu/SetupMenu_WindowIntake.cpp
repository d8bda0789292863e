// The Compiler flow's intake: existing VOB files become clips without conversion, then the menus
// are rebuilt and the disc size and video standards checked.
#include "menu/SetupMenu_WindowIntake.h"

#include <vector>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "forms/FileChoice.h"
#include "forms/NameRefusal.h"
#include "forms/Progress_Window.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupMenu_WindowChapters.h"
#include "menu/SetupMenu_WindowViews.h"
#include "model/CustomClass.h"
#include "model/VobClip.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int kAddingMessage = Language::kMsgAddingClips;
constexpr int kOverDvd5Message = Language::kMsgOverDvd5;
constexpr int kOverDvd9Message = Language::kMsgOverDvd9;

}  // namespace

void TSetupMenuIntake::AddFiles() {
    if (ProgressWindow != nullptr || W.b_AddingFiles || W.b_Busy) return;
    W.OpenDialog->SetFileName("");
    W.OpenDialog->SetFilter("VOB File (*.vob,*.VOB)|*.vob");
    W.OpenDialog->SetOptions(TOpenOptions{ofAllowMultiSelect});
    if (!W.OpenDialog->Execute()) return;
    std::vector<String> files;
    for (int i = 0; i < W.OpenDialog->GetFiles()->Count(); ++i) files.push_back(W.OpenDialog->GetFiles()->Strings(i));
    SetCurrentDir(ExePath);
    files = KeepUsableNames(files);
    W.Chapters().UnloadFrameLibrary();
    W.Repaint();

    W.b_AddingFiles = true;
    const bool progress = files.size() > 1 && W.OpenProgress(static_cast<int>(files.size()), kAddingMessage);
    for (const String& file : files) {
        AddVobFile(file);
        if (progress) ProgressWindow->StepIt();
    }
    if (progress) W.CloseProgress();
    W.Repaint();
    W.b_AddingFiles = false;

    // The rebuild shows the title menu: a chapter menu on the preview is put away first.
    if (W.b_ChapterView) W.Views().HideChapterMenu(W.ShownChapterMenu());
    W.RebuildMenus();
    if (W.SelectedClipItem == nullptr && !ClipInfo.empty()) W.Views().SelectClipItem(ClipInfo.front()->MenuTile);
    W.Views().ShowTitleMenu();
    W.CheckVideoStandards();
    if (!W.UpdateDiscSize())
        MessageDlg(Language::GetMessageText(i_DVDType == 0 ? kOverDvd5Message : kOverDvd9Message), mtInformation,
                   TMsgDlgButtons{mbOK});
}

bool TSetupMenuIntake::AddVobFile(const String& Path) {
    // Files the media library cannot read are skipped without a word.
    TClipInfo* clip = MakeVobClip(Path, TVobPicture::FirstPicture);
    if (clip == nullptr) return false;
    clip->b_AddLetterBox = true;
    const int left = static_cast<int>(ClipInfo.size()) * MenuLayout::TileStep;
    ClipInfo.push_back(clip);
    W.CreateClipItem(clip);
    if (clip->MenuTile != nullptr) {
        clip->MenuTile->SetLeft(left);
        W.suiImagePanel_InfoMove->SetWidth(left + clip->MenuTile->GetWidth());
    }
    W.Views().ScrollStrip();
    W.UpdateDiscSize();
    W.Repaint();
    return true;
}
