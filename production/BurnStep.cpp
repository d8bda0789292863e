// The burning step: the authored folder onto the disc in the chosen drive, with a disc that is
// not blank erased and another disc asked for when this one cannot take the folder.
#include "production/ProductionRun.h"

#include "core/Language.h"
#include "disc/Starburn_control.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Room the file system and the lead-out take beyond the folder's own bytes.
constexpr std::int64_t kBurnHeadroomBytes = 52428800;

// Results of BurnFolder.
enum TBurnFolderResult : int { kBurnFailed = 0, kBurnt = 1, kNotBlank = 2, kBadMedia = 3, kTooSmall = 4, kBurnStopped = 5 };

String Text(int Message) { return Language::GetMessageText(Message); }

// What a written disc in the current drive holds, as far as the drive tells: its type, its label
// and the megabytes used ("DVD+RW \"HOLIDAY\" -- 812.50 MB").
String DiscContents() {
    String contents = GetMediaTypeNameText();
    const String label = GetVolumeLabelText();
    if (!label.empty()) contents += " \"" + label + "\"";
    const double usedMB = GetUsedMB();
    if (usedMB > 0) contents += " -- " + Language::MegabytesText(FormatFloat("0.00", usedMB));
    return contents;
}

}  // namespace

int TProductionRun::BurnFolder(const String& Folder, int Drive, int Speed) {
    if (Folder.empty() || !DirectoryExists(Folder)) {
        m_host.TellBurnFailure(Language::kMsgNoDvdFolderToBurn);
        return kBurnFailed;
    }
    m_host.Log(Text(Language::kMsgCheckDisc));
    switch (SelectDevice(Drive)) {
        case SELECT_DEVICE_FAILED:
            // The message of a drive that cannot be used says nothing of why: a held drive is
            // told in the log.
            if (WasDeviceInUse()) m_host.Log(Text(Language::kMsgBurnerInUse));
            m_host.TellBurnFailure(Language::kMsgUnknownBurner);
            return kBurnFailed;
        case SELECT_DEVICE_NOT_BLANK: return kNotBlank;
        case SELECT_DEVICE_BAD_MEDIA: return kBadMedia;
        default: break;
    }
    m_host.Log(Text(Language::kMsgInsertedMedia) + GetMediaTypeNameText());
    m_host.Log(Text(Language::kMsgGetSourceSize));
    const std::int64_t folderSize = GetFolderSize(Folder);
    if (static_cast<double>(folderSize + kBurnHeadroomBytes) > GetDiscFreeBytes()) return kTooSmall;
    SetBurnSpeed(Speed);
    m_host.Log(Text(Language::kMsgStartBurn));
    const bool burnt = BurnDVD();
    // The burn's last notification may still be queued: it belongs before the result line.
    Application->ProcessMessages();
    EjectDisc();
    if (burnt) return kBurnt;
    if (WasBurnCancelled()) return kBurnStopped;
    TellBurnProblem(GetBurnFailureText());
    return kBurnFailed;
}

// A burn that failed on the way names why, in the log and in a box.
void TProductionRun::TellBurnProblem(const String& Reason) {
    if (!Reason.empty()) m_host.Log(Text(Language::kMsgReason) + Reason);
    m_host.TellBurnProblem(Text(Language::kMsgCannotCreateBurning) + Reason);
}

// One round per disc examined: a disc swapped or erased is examined anew by the next round. The
// user is asked once per disc before its data is erased; No ends the run with nothing burnt.
TStepEnd TProductionRun::BurnDisc(const String& Folder, int Drive, int Speed) {
    bool eraseAgreed = false;
    for (;;) {
        int question = Language::kMsgVideoSize;
        switch (BurnFolder(Folder, Drive, Speed)) {
            case kBurnt:
                m_host.ShowBurnProgress(100);
                return {};
            case kNotBlank: {
                if (!eraseAgreed && !UserAgreesToErase()) return {kIdleBurnCancelled};
                eraseAgreed = true;
                i_EraseCount += 1;
                m_host.Log(Text(Language::kMsgStartErase) + " -- " + IntToStr(i_EraseCount));
                const bool erased = EraseDisc();
                m_host.Log(Text(Language::kMsgEraseFinishLog));
                if (erased && i_EraseCount <= 2) continue;
                m_host.Log(Text(Language::kMsgCannotErase));
                i_EraseCount = 0;
                question = Language::kMsgUnusableDisc;
                break;
            }
            case kBadMedia: question = Language::kMsgUnusableDisc; break;
            case kTooSmall: question = Language::kMsgDiscTooSmall; break;
            // A Stop ends the run as a Stop does in every step.
            case kBurnStopped: return {kIdleUserAbort};
            default: return {kIdleBurnFailed};
        }
        if (!TryAnotherDisc(question)) return {kIdleBurnCancelled};
        eraseAgreed = false;   // another disc
    }
}

// Asked as the Device window asks, with what is on the disc named first.
bool TProductionRun::UserAgreesToErase() {
    return m_host.AskToErase(DiscContents() + "\n" + Text(Language::kMsgEraseWarning));
}

bool TProductionRun::TryAnotherDisc(int Message) {
    EjectDisc();
    const bool another = m_host.AskForAnotherDisc(Message);
    LoadDisc();
    return another;
}
