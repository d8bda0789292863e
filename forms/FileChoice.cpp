/*
 * Shows the refusal boxes the header describes; each check stays silent and lets the caller go on
 * when nothing is wrong.
 */
#include "forms/FileChoice.h"

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "model/VobClip.h"
#include "platform/vcl/Dialogs.h"

bool RefuseOtherThanRegularFile(const String& FileName) {
    if (!Pubfunction::IsOtherThanRegularFile(FileName)) return false;
    MessageDlg(Language::GetMessageText(Language::kMsgNotARegularFile) + FileName, mtError, TMsgDlgButtons{mbOK});
    return true;
}

bool CheckVideoStandards(const std::vector<TClipInfo*>& Clips) {
    const String text = MixedStandardsText(Clips);
    // An empty text means the clips do not mix standards.
    if (text.empty()) return true;
    MessageDlg(text, mtInformation, TMsgDlgButtons{mbOK});
    return false;
}
