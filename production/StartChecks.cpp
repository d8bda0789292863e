#include "production/StartChecks.h"

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "disc/Starburn_control.h"
#include "model/DiscSize.h"
#include "platform/vcl/SysUtils.h"
#include "production/BurnFolderCheck.h"
#include "production/ClipConversion.h"

namespace {

String Text(int Message) { return Language::GetMessageText(Message); }

// Every folder the run writes into is usable before anything is encoded: the output folder takes
// files and is not the work folder (emptied after each run), and the menus and the authoring
// project have a work folder to go to.
bool FoldersUsable(const TRunParameters& P, TStepHost& Host) {
    if (Pubfunction::IsInWorkFolder(P.s_OutputFolder)) {
        Host.Inform(Text(Language::kMsgOutputIsWorkFolder) + P.s_OutputFolder);
        return false;
    }
    if (!FolderIsWritable(P.s_OutputFolder)) {
        Host.Inform(Text(Language::kMsgOutputFolderNotWritable) + P.s_OutputFolder);
        return false;
    }
    if (P.Mode == TProductionMode::Convert || !P.s_TempFolder.empty()) return true;
    String places;
    for (const String& place : Pubfunction::WorkFolderPlaces(P.s_ProgramFolder)) places += "\n" + place;
    Host.Inform(Text(Language::kMsgNoWorkFolder) + places);
    return false;
}

// A project larger than the chosen disc goes on only when the person says so.
bool FitsOrGoesOn(const TRunParameters& P, TStepHost& Host) {
    if (DiscSize::FitsOnDisc(ProjectEstimateKB(P.Mode, P.Clips, P.i_DiscKBPerMinute), P.i_DiscCapacityKB)) return true;
    return Host.AskYesNo(Text(P.b_Dvd9Disc ? Language::kMsgOverDvd9 : Language::kMsgOverDvd5) + "\n\n" +
                         Text(Language::kMsgGoOnAnyway));
}

// A burn-only run's source: the DVD folder chosen is still there and nothing in it keeps it off a
// disc (told before any question about the burner or the disc), or the clip list has VOBs.
bool BurnSourceUsable(const TRunParameters& P, TStepHost& Host) {
    if (P.b_BurnFromFolder && !DirectoryExists(P.s_BurnFolder)) {
        Host.Inform(Text(Language::kMsgNoDvdFolderSelected));
        return false;
    }
    if (P.b_BurnFromFolder) {
        if (const TBurnFolderProblem problem = CheckBurnFolder(P.s_BurnFolder); problem.Refused()) {
            Host.Inform(Text(problem.Message) + problem.Path);
            return false;
        }
    }
    if (!P.b_BurnFromFolder && P.Clips.empty()) {
        Host.Inform(Text(Language::kMsgNoVobToAuthor));
        return false;
    }
    return true;
}

// A run that burns the DVD folder it authors: the burn would refuse it in an output folder that
// another user can change, so the run is told so now, before anything is converted. An output
// folder these checks made (Made) is the program's: it loses what the umask let others do.
bool OutputBurnable(const TRunParameters& P, bool Made, TStepHost& Host) {
    if (Made) KeepFromOthers(P.s_OutputFolder, TKeepDepth::Level);
    const TBurnFolderProblem problem = CheckBurnOutputFolder(P.s_OutputFolder);
    if (!problem.Refused()) return true;
    Host.Inform(Text(problem.Message) + problem.Path);
    return false;
}

}  // namespace

TStartVerdict CheckRunStart(const TRunParameters& P, int Drive, TStepHost& Host) {
    if (P.Mode == TProductionMode::BurnOnly)
        return BurnSourceUsable(P, Host) ? CheckBurnerAndDisc(Drive, Host) : TStartVerdict::Stay;
    if (P.Clips.empty()) {
        Host.Inform(Text(Language::kMsgNoFileToConvert));
        return TStartVerdict::Stay;
    }
    // The output folder is made by the checks when it is missing.
    const bool outputMade = !P.s_OutputFolder.empty() && !DirectoryExists(P.s_OutputFolder);
    if (!FoldersUsable(P, Host)) return TStartVerdict::Stay;
    if (P.Mode == TProductionMode::Convert) return TStartVerdict::Go;
    if (!FitsOrGoesOn(P, Host)) return TStartVerdict::Stay;
    const TStartVerdict verdict = CheckBurnerAndDisc(Drive, Host);
    if (verdict == TStartVerdict::Go && !OutputBurnable(P, outputMade, Host)) return TStartVerdict::Stay;
    return verdict;
}

TStartVerdict CheckBurnerAndDisc(int Drive, TStepHost& Host) {
    switch (SelectDevice(Drive)) {
        case SELECT_DEVICE_FAILED:
            // The question says nothing of why: a held drive is told in the log.
            if (WasDeviceInUse()) Host.Log(Text(Language::kMsgBurnerInUse));
            return Host.AskBurnQuestion(Language::kMsgNoWritableBurner) ? TStartVerdict::Stay
                                                                         : TStartVerdict::GoWithoutBurning;
        case SELECT_DEVICE_BAD_MEDIA:
            if (!Host.AskBurnQuestion(Language::kMsgInsertBlankDisc)) return TStartVerdict::GoWithoutBurning;
            EjectDisc();
            return TStartVerdict::Stay;
        default:
            return TStartVerdict::Go;
    }
}
