// The authoring step: author.xml for the whole disc, the authoring library on a worker, and the
// new folder read back as a player reads it before it counts as a disc.
#include "production/ProductionRun.h"

#include <exception>

#include "core/Language.h"
#include "core/MediaLibrary.h"
#include "model/CustomClass.h"
#include "platform/vcl/SysUtils.h"
#include "production/FreeSpace.h"

namespace {

// A VOB's length from its stream, as the media library reads it; below 0 when it can't tell.
double MeasuredVobSeconds(const String& Vob) {
    auto library = TMediaLibrary::Load(TMediaEntries::Information);
    TMediaInfoRecord record;
    if (library == nullptr || library->GetFileInfo(Vob, record) != 0) return -1;
    return record.Words[0];
}

}  // namespace

TAuthorProject TProductionRun::AuthorProject() const {
    TAuthorSettings settings;
    settings.s_Dest = s_DVDDest;
    settings.s_TempFolder = Parameters.s_TempFolder;
    settings.s_ProgramFolder = Parameters.s_ProgramFolder;
    settings.i_VideoStandard = Parameters.i_VideoStandard;
    settings.i_Aspect = Parameters.i_Aspect;
    settings.b_TitleMenu = Parameters.b_TitleMenu;
    settings.b_RootMenu = Parameters.b_RootMenu;
    settings.b_BackButton = HasBackButton();
    settings.SubtitledVobs = SubtitledVobs;
    return AuthorProjectFromClips(settings);
}

bool TProductionRun::WriteAuthorXml() {
    try {
        s_DVDDest = ChooseDvdFolder(Parameters.s_OutputFolder, Parameters.s_VolumeName);
        s_DVDFolder = s_DVDDest + "/VIDEO_TS/";
        s_AuthorXml = Parameters.s_TempFolder + "author.xml";
        TAuthorProject project = AuthorProject();
        // A title is as long as its VOB was written: chapter points past that end are dropped.
        for (const String& line : FitChaptersToWritten(project, m_writtenSeconds)) m_host.Log(line);
        TAuthorXml xml(project);
        if (!xml.WriteAuthorXml(s_AuthorXml)) return false;
        m_expected = ExpectedDisc(project);
        // Each title against what was really written, never a header's estimate: the encoder's
        // length, else (a person's own VOB) the stream's.
        m_expected.TitleSeconds = WrittenTitleSeconds(project, m_writtenSeconds, MeasuredVobSeconds);
        AuthorProgress.i_TotalVobMB = TotalVobMB(Parameters.Clips);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TStepEnd TProductionRun::AuthorDVD() {
    m_host.Log(Language::GetMessageText(Language::kMsgStartAuthorFile));
    NoteWorkFolder();
    if (!WriteAuthorXml()) return {kIdleAuthorParameter};
    m_host.Log(Language::GetMessageText(Language::kMsgStartAuthorDirectory));
    TProgramEnd authored = RunAuthorThread();
    if (authored.Result == kWorkerNoLibrary) return {kIdleAuthorNotStarted};
    if (authored.Result != kWorkerDone) return ProgramFailure(kIdleAuthorProcess, std::move(authored.Failure));
    m_host.ShowProgress(100);
    LogOversizedFolder();
    // Only the all-in-one run made the clip VOBs; the compile-mode ones are the user's.
    if (Parameters.IsBuild() && Parameters.b_DeleteTempFile)
        for (TClipInfo* clip : Parameters.Clips) DeleteFile(clip->s_VobFile);
    return {};
}

void TProductionRun::LogOversizedFolder() {
    if (const String line = OversizedFolderLine(s_DVDDest, Parameters.i_DiscCapacityKB); !line.empty()) m_host.Log(line);
}

// kWorkerDone the folder was authored and reads back with the titles, chapters and aspect
// author.xml asked for (a title that plays another length than its VOB is named in the log);
// kWorkerNotDone it was not (a folder that does not open as a DVD is not left; one the authoring
// program finished stays), or its disk has no room for it (the failure says so);
// kWorkerNoLibrary no library.
TProductionRun::TProgramEnd TProductionRun::RunAuthorThread() {
    if (String noRoom = NoRoomText(s_DVDDest, AuthorProgress.i_TotalVobMB); !noRoom.empty())
        return {kWorkerNotDone, std::move(noRoom)};
    AuthorLibrary = TAuthoringLibrary::Load(AuthoringLibraryName);
    if (AuthorLibrary == nullptr) return {kWorkerNoLibrary};
    m_host.TimeStep(TStepTimer::Author, true);
    // On the worker: only the library call.
    const int result = WaitForWorker([this, author = AuthorLibrary->Entries().author_main] {
        try {
            return author(s_AuthorXml.c_str()) == DOZEZEDAV_OK ? kWorkerDone : kWorkerNotDone;
        } catch (...) {
            return kWorkerNotDone;
        }
    });
    m_host.TimeStep(TStepTimer::Author, false);
    String failure =
        result == kWorkerDone ? String() : LibraryFailure(AuthorLibrary->Entries().dozezedav_last_failure, DOZEZEDAV_AUTHOR, s_DVDDest);
    AuthorLibrary.reset();
    if (result != kWorkerDone) return {kWorkerNotDone, std::move(failure)};
    if (!FileExists(s_DVDFolder + "VIDEO_TS.IFO")) {
        DiscardAuthoredFolder(s_DVDDest);
        return {kWorkerNotDone};
    }
    String problem;
    const TReadBack readBack = VerifyAuthoredFolder(s_DVDDest, m_expected, &problem);
    if (readBack != TReadBack::Good) m_host.Log(problem);
    return {readBack == TReadBack::Good || readBack == TReadBack::LengthDiffers ? kWorkerDone : kWorkerNotDone};
}
