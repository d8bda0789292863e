/*
 * Refuses a chosen name that exists as something other than a regular file, telling the person in
 * an error box.
 */
#include "model/FileChoice.h"

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "platform/vcl/Dialogs.h"

bool RefuseOtherThanRegularFile(const String& FileName) {
    if (!Pubfunction::IsOtherThanRegularFile(FileName)) return false;
    MessageDlg(Language::GetMessageText(Language::kMsgNotARegularFile) + FileName, mtError, TMsgDlgButtons{mbOK});
    return true;
}
