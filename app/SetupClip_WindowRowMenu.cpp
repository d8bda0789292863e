// The clip list editor's row popup and the rows' subtitle icons.
#include "app/SetupClip_WindowRowMenu.h"

#include "app/SetupClip_Window.h"
#include "app/SetupClip_WindowAdding.h"
#include "app/SetupClip_WindowList.h"
#include "app/SetupSubtitle_Window.h"
#include "core/Language.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "model/ClipRow.h"
#include "platform/vcl/SysUtils.h"

// ---- row popup and subtitles ---------------------------------------------------------------------

void TSetupClipRowMenu::ClipRowMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    // Only a right release opens the menu, and not while the window is busy or seeking.
    if (Button != mbRight || W.Busy() || W.IsSeeking()) return;
    auto* row = dynamic_cast<TSetupImage*>(Sender);
    if (row == nullptr) return;
    // A right click on another row selects that row first, so the menu's moves and removal act on
    // the row under the cursor.
    if (row != W.SelectedRow) W.List().SelectClip(row);
    if (!BuildClipPopupMenu()) return;
    // The popup opens at the cursor's screen position.
    const TPoint p = Mouse->GetCursorPos();
    ClipPopupMenu->Popup(p.x, p.y);
}

bool TSetupClipRowMenu::BuildClipPopupMenu() {
    // Made once with the window as owner, then emptied and refilled on every opening, so its
    // captions follow the current clip.
    if (ClipPopupMenu == nullptr) ClipPopupMenu = new TPopupMenu(&W);
    ClipPopupMenu->GetItems()->Clear();
    // The second field is the item name that ClipPopupItemClick matches. Separators carry an empty
    // name and stay unnamed.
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
        item->OnClick = [window = &W](TObject* s) { window->ClipPopupItemClick(s); };
        ClipPopupMenu->GetItems()->Add(item);
        // After the loop this holds the last item added, which is the Subtitle entry.
        subtitle = item;
    }
    if (TClipInfo* clip = W.SelectedClip()) {
        // A clip without a subtitle file offers to add one. Otherwise the caption is the setup
        // text followed by the file's name without its folder.
        subtitle->SetCaption(clip->s_SubtitleFile.empty() ? Language::GetMessageText(Language::kMsgAddSubtitleFile)
                                                          : Language::GetMessageText(Language::kMsgSetupSubtitleFile) +
                                                                ExtractFileName(clip->s_SubtitleFile));
    }
    // Hidden outside builder mode.
    subtitle->SetVisible(W.IsBuilderMode());
    return true;
}

void TSetupClipRowMenu::ClipPopupItemClick(TObject* Item) {
    auto* item = dynamic_cast<TMenuItem*>(Item);
    if (item == nullptr || W.Busy()) return;
    // Items are told apart by name, not by position, so reordering the table does not change what
    // each item does.
    const String& name = item->GetName();
    TSetupClipList& list = W.List();
    if (name == "MoveUp") list.MoveClipUp();
    else if (name == "MovetoTop") list.MoveClipToTop();
    else if (name == "MoveDown") list.MoveClipDown();
    else if (name == "MovetoBottom") list.MoveClipToBottom();
    else if (name == "Add") W.Adding().AddFiles();
    else if (name == "Remove") list.RemoveSelectedClip();
    else if (name == "Subtitle" && W.IsBuilderMode() && W.SelectedClip() != nullptr) EditClipSubtitle(W.SelectedClip());
}

void TSetupClipRowMenu::SrtIconClick(TObject* Sender) {
    auto* icon = dynamic_cast<TSrtImage*>(Sender);
    // An icon edits its own clip, whichever row is selected.
    if (!W.IsBuilderMode() || W.Busy() || icon == nullptr || icon->Clip == nullptr) return;
    EditClipSubtitle(icon->Clip);
}

void TSetupClipRowMenu::EditClipSubtitle(TClipInfo* Clip) {
    // Nothing happens when the subtitle window does not exist.
    if (SetupSubtitleWindow != nullptr) SetupSubtitleWindow->SetupClip(Clip);
}

void TSetupClipRowMenu::FreePopupMenu() {
    // Reset to null so the next right click makes a new popup.
    delete ClipPopupMenu;
    ClipPopupMenu = nullptr;
}
