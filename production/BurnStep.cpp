// The burning step: the authored folder onto the disc in the chosen drive, with a disc that is
// not blank erased and another disc asked for when this one cannot take the folder.
#include "production/ProductionRun.h"

#include "production/BurnFolderCheck.h"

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

// What the person is told of a burn that failed once it had started: where it failed, in their
// language. A burn that never got going is the burning process that could not be made.
String BurnFailureText(TBurnFailure Where, const String& Reason) {
    switch (Where) {
        case TBurnFailure::Image: return Text(Language::kMsgBurnImageFailed);
        case TBurnFailure::Drive: return Text(Language::kMsgBurnerNotReady);
        case TBurnFailure::Write: return Text(Language::kMsgDiscNotWritten);
        case TBurnFailure::None: break;
    }
    return Text(Language::kMsgCannotCreateBurning) + Reason;
}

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
        // Nothing on a disc is erased for a folder it cannot take whole.
        case SELECT_DEVICE_NOT_BLANK: return FitsWholeDisc(Folder) ? kNotBlank : kTooSmall;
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

bool TProductionRun::FitsWholeDisc(const String& Folder) {
    return static_cast<double>(GetFolderSize(Folder) + kBurnHeadroomBytes) <= GetDiscCapacityBytes();
}

// A burn that failed on the way: the drive's (or the image maker's) own words go to the log, the
// box says where it failed.
void TProductionRun::TellBurnProblem(const String& Reason) {
    if (!Reason.empty()) m_host.Log(Text(Language::kMsgReason) + Reason);
    m_host.TellBurnProblem(BurnFailureText(GetBurnFailureKind(), Reason));
}

// What refuses the folder before the first disc is looked at: a name the image cannot carry, a
// link leading out, a folder another user can change. A missing folder is the burn's own first
// check.
bool TProductionRun::FolderBurnable(const String& Folder) {
    if (Folder.empty() || !DirectoryExists(Folder)) return true;
    const TBurnFolderProblem problem = CheckBurnFolder(Folder);
    if (!problem.Refused()) return true;
    m_host.Log(Text(problem.Message) + problem.Path);
    m_host.TellBurnProblem(Text(problem.Message) + problem.Path);
    return false;
}

// Before a disc's data is erased for the folder: the image made as the burn will make it (the
// module's own checks and its maker's dry run) and thrown away. Its words go to the log.
bool TProductionRun::ImageCanBeMade(const String& Folder) {
    if (CheckDVDFolder(Folder)) return true;
    m_host.Log(Text(Language::kMsgReason) + GetFolderCheckText());
    m_host.TellBurnProblem(Text(Language::kMsgBurnImageFailed));
    return false;
}

// One round per disc examined: a disc swapped or erased is examined anew by the next round. The
// user is asked once per disc before its data is erased; No ends the run with nothing burnt.
TStepEnd TProductionRun::BurnDisc(const String& Folder, int Drive, int Speed) {
    if (!FolderBurnable(Folder)) return {kIdleBurnFailed};
    bool eraseAgreed = false;
    for (;;) {
        int question = Language::kMsgVideoSize;
        switch (BurnFolder(Folder, Drive, Speed)) {
            case kBurnt:
                m_host.ShowBurnProgress(100);
                return {};
            case kNotBlank: {
                if (!eraseAgreed && !ImageCanBeMade(Folder)) return {kIdleBurnFailed};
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
