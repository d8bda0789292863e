/*
 * Filters chosen names through ChosenName::IsUsable, collecting each refused name in readable form
 * on its own line, so one error box after the message text lists them all.
 */
#include "forms/NameRefusal.h"

#include "core/ChosenName.h"
#include "core/Language.h"
#include "platform/vcl/Dialogs.h"

std::vector<String> KeepUsableNames(const std::vector<String>& Names) {
    std::vector<String> usable;
    String refused;
    for (const String& name : Names) {
        if (ChosenName::IsUsable(name))
            usable.push_back(name);
        else
            refused += "\n" + ChosenName::Readable(name);
    }
    if (!refused.empty())
        MessageDlg(Language::GetMessageText(Language::kMsgUnusableName) + refused, mtError, TMsgDlgButtons{mbOK});
    return usable;
}

bool RefuseUnusableName(const String& Name) {
    if (ChosenName::IsUsable(Name)) return false;
    // A single refused name goes through the list path so it gets the same box.
    KeepUsableNames({Name});
    return true;
}
