// The clip list editor's row popup and the rows' subtitle icons.
#include "app/SetupClip_Window.h"

#include "app/SetupSubtitle_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "model/ClipRow.h"
#include "platform/vcl/SysUtils.h"

// ---- row popup and subtitles ---------------------------------------------------------------------

void TSetupClipWindow::ClipRowMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbRight || Busy() || IsSeeking()) return;
    auto* row = dynamic_cast<TSetupImage*>(Sender);
    if (row == nullptr) return;
    if (row != SelectedRow) SelectClip(row);
    if (!BuildClipPopupMenu()) return;
    const TPoint p = Mouse->GetCursorPos();
    ClipPopupMenu->Popup(p.x, p.y);
}

bool TSetupClipWindow::BuildClipPopupMenu() {
    if (ClipPopupMenu == nullptr) ClipPopupMenu = new TPopupMenu(this);
    ClipPopupMenu->GetItems()->Clear();
    const std::pair<int, const char*> items[] = {{Language::kMsgMoveUp, "MoveUp"},
                                                 {Language::kMsgMoveToTop, "MovetoTop"},
                                                 {Language::kMsgMenuSeparator, ""},
                                                 {Language::kMsgMoveDown, "MoveDown"},
                                                 {Language::kMsgMoveToBottom, "MovetoBottom"},
                                                 {Language::kMsgMenuSeparator, ""},
                                                 {Language::kMsgAddClips, "Add"},
                                                 {Language::kMsgRemoveSelect, "Remove"},
                                                 {Language::kMsgMenuSeparator, ""},
                                                 {Language::kMsgSubtitle, "Subtitle"}};
    TMenuItem* subtitle = nullptr;
    for (const auto& [message, name] : items) {
        auto* item = new TMenuItem(ClipPopupMenu);
        item->SetCaption(Language::GetMessageText(message));
        if (*name != '\0') item->SetName(name);
        item->OnClick = [this](TObject* s) { ClipPopupItemClick(s); };
        ClipPopupMenu->GetItems()->Add(item);
        subtitle = item;
    }
    if (TClipInfo* clip = SelectedClip()) {
        subtitle->SetCaption(clip->s_SubtitleFile.empty() ? Language::GetMessageText(Language::kMsgAddSubtitleFile)
                                                          : Language::GetMessageText(Language::kMsgSetupSubtitleFile) +
                                                                ExtractFileName(clip->s_SubtitleFile));
    }
    subtitle->SetVisible(b_BuilderMode);
    return true;
}

void TSetupClipWindow::ClipPopupItemClick(TObject* Item) {
    auto* item = dynamic_cast<TMenuItem*>(Item);
    if (item == nullptr || Busy()) return;
    const String& name = item->GetName();
    if (name == "MoveUp") MoveClipUp();
    else if (name == "MovetoTop") MoveClipToTop();
    else if (name == "MoveDown") MoveClipDown();
    else if (name == "MovetoBottom") MoveClipToBottom();
    else if (name == "Add") AddFiles();
    else if (name == "Remove") RemoveSelectedClip();
    else if (name == "Subtitle" && b_BuilderMode && SelectedClip() != nullptr) EditClipSubtitle(SelectedClip());
}

void TSetupClipWindow::SrtIconClick(TObject* Sender) {
    auto* icon = dynamic_cast<TSrtImage*>(Sender);
    if (!b_BuilderMode || Busy() || icon == nullptr || icon->Clip == nullptr) return;
    EditClipSubtitle(icon->Clip);
}

void TSetupClipWindow::EditClipSubtitle(TClipInfo* Clip) {
    if (SetupSubtitleWindow != nullptr) SetupSubtitleWindow->SetupClip(Clip);
}
