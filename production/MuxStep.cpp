// The subtitle mux step: each clip's text subtitles, put on the VOB's clock, muxed into its VOB
// by the authoring library on a worker.
#include "production/ProductionRun.h"

#include <cstdio>

#include "core/Language.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "platform/vcl/SysUtils.h"
#include "production/ClipConversion.h"
#include "production/FreeSpace.h"
#include "production/SubtitleEncoding.h"
#include "production/SubtitleMux.h"
#include "production/SubtitleTiming.h"

namespace {

// One frame of the run's standard, rounded up: an entry shorter than it never shows.
long long FrameMs(int VideoStandard) { return VideoStandard == PalStandard ? 40 : 34; }

void RemoveFileForce(const String& Path) {
    SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFile(Path);
}

// spumux turned down what this clip's subtitle file made of it (its text, its characters, a crash
// on them): the clip goes without subtitles. A missing program, a hung one, a full disk, a VOB it
// can't read or a Stop end the step.
bool SubtitleRefused(int MuxCode) {
    switch (MuxCode) {
        case DOZEZEDAV_BAD_PROJECT:
        case DOZEZEDAV_PROGRAM_FAILED:
        case DOZEZEDAV_PROGRAM_KILLED:
        case DOZEZEDAV_PROGRAM_ERROR:
        case DOZEZEDAV_NO_OUTPUT:
        case DOZEZEDAV_NOTHING_ADDED: return true;
        default: return false;
    }
}

// The copy written again in UTF-8, each character spumux can't draw replaced by the mark; spumux
// is told UTF-8. False when the copy could not be written.
bool WriteMarkedCopy(const String& Srt, const std::u32string& CodePoints, const TSubtitleDrawing& Drawing,
                     TSubtitleXmlValues& Values) {
    if (!WriteTextFile(Srt, DrawableText(CodePoints, Drawing))) return false;
    Values.s_CharacterSet = "UTF-8";
    return true;
}

}  // namespace

TStepEnd TProductionRun::MuxSubtitles() {
    m_host.Log(Language::GetMessageText(Language::kMsgStartMux));
    NoteWorkFolder();
    SubtitledVobs.clear();
    for (TClipInfo* clip : Parameters.Clips) {
        TMuxFiles files;
        const int r = PrepareSubtitleMux(clip, files);
        if (r == kMuxNone) continue;
        if (r == kMuxFailed) {
            DiscardRunVobs();
            return {kIdleMuxParameter};
        }
        TProgramEnd muxed = RunSpumuxThread(files);
        if (muxed.Result == kWorkerNotDone && SubtitleRefused(m_muxCode) && !m_userAbort) {
            LogRefusedSubtitle(*clip, muxed.Failure);
            continue;
        }
        if (muxed.Result != kWorkerDone) {
            DiscardRunVobs();
            return ProgramFailure(kIdleMuxProcess, std::move(muxed.Failure));
        }
        SubtitledVobs.push_back(clip->s_VobFile);
        // A Stop confirmed while the mux went on to finish: the run ends before the next one.
        if (m_userAbort) return {kIdleUserAbort};
    }
    m_host.ShowProgress(100);
    return {};
}

// One line: the file, and spumux's reason.
void TProductionRun::LogRefusedSubtitle(const TClipInfo& Clip, const String& Failure) {
    String line = Language::GetMessageText(Language::kMsgRefusedSubtitle) + ExtractFileName(Clip.s_SubtitleFile);
    if (!Failure.empty()) line += " -- " + Language::GetMessageText(Language::kMsgReason) + Failure;
    m_host.Log(line);
}

// A run that stops at the subtitle mux takes its converted VOBs with it, unless the user keeps
// the work files.
void TProductionRun::DiscardRunVobs() {
    if (!Parameters.IsBuild() || !Parameters.b_DeleteTempFile) return;
    for (TClipInfo* clip : Parameters.Clips) {
        if (clip == nullptr || clip->s_VobFile.empty()) continue;
        RemoveFileForce(Pubfunction::RemoveFileExt(clip->s_VobFile) + "_srt.vob");
        RemoveFileForce(clip->s_VobFile);
    }
}

int TProductionRun::PrepareSubtitleMux(TClipInfo* Clip, TMuxFiles& Files) {
    if (Clip == nullptr) return kMuxFailed;
    if (Clip->s_SubtitleFile.empty()) return kMuxNone;
    const String& temp = Parameters.s_TempFolder;
    if (!FileExists(Clip->s_SubtitleFile) || temp.empty()) return kMuxFailed;
    // The VOB starts at the trim start: the copy is put on the VOB's clock.
    const TClipSpan span = ClipSpan(Clip->i_TrimStart, Clip->i_TrimEnd, Clip->i_Duration);
    const String srt = temp + "subtitle.srt";
    const TSubtitleCopy copy = WriteShiftedSubtitles(Clip->s_SubtitleFile, srt, Clip->i_TrimStart,
                                                     static_cast<long long>(span.i_ClipDuration) * 1000,
                                                     FrameMs(Parameters.i_VideoStandard));
    // A file without a usable entry costs the clip its subtitles, not the whole run.
    switch (copy.Result) {
        case TSubtitleShift::NoneLeft:
            m_host.Log(Language::GetMessageText(Language::kMsgNoSubtitleInTrim) + ExtractFileName(Clip->s_SubtitleFile));
            return kMuxNone;
        case TSubtitleShift::Unreadable:
            m_host.Log(Language::GetMessageText(Language::kMsgUnreadableSubtitle) + ExtractFileName(Clip->s_SubtitleFile));
            return kMuxNone;
        case TSubtitleShift::Shifted: break;
    }
    TSubtitleXmlValues values;
    values.s_SubtitlePath = srt;
    values.s_CharacterSet =
        SubtitleCharacterSet(copy.Encoding, Language::GetRegionCharacterSet(Clip->i_SubtitleLanguageIndex));
    values.i_FontSize = Clip->i_SubtitleFontSize;
    std::u32string codePoints;
    const bool decoded = CodePointsOf(copy.Text, values.s_CharacterSet, codePoints);
    const TSubtitleDrawing drawing =
        PlanSubtitleDrawing(Language::GetRegionFontFileName(Clip->i_SubtitleLanguageIndex), codePoints);
    values.s_FontFile = drawing.s_FontFile;
    if (decoded && !drawing.Undrawable.empty()) {
        if (!WriteMarkedCopy(srt, codePoints, drawing, values)) {
            m_host.Log(Language::GetMessageText(Language::kMsgUnreadableSubtitle) + ExtractFileName(Clip->s_SubtitleFile));
            return kMuxNone;
        }
        m_host.Log(Language::GetMessageText(Language::kMsgUndrawableCharacters) + ExtractFileName(Clip->s_SubtitleFile) +
                   ": " + CharacterNames(drawing.Undrawable));
    }
    values.i_VideoStandard = Parameters.i_VideoStandard;
    const String xml = temp + "subtitle.xml";
    if (!WriteSubtitleXml(xml, values)) return kMuxFailed;
    Files.s_In = Clip->s_VobFile;
    Files.s_Out = Pubfunction::RemoveFileExt(Files.s_In) + "_srt.vob";
    Files.s_Xml = xml;
    m_host.Log(ExtractFileName(Files.s_In) + " <<<< " + ExtractFileName(Clip->s_SubtitleFile));
    return kMuxReady;
}

// Bind, time, run the worker and wait, free, then put the muxed file in place. kWorkerDone the
// muxed file replaced the VOB, kWorkerNotDone it did not (or no thread, or no room on its disk:
// the failure says so), kWorkerNoLibrary no library.
TProductionRun::TProgramEnd TProductionRun::RunSpumuxThread(const TMuxFiles& Files) {
    m_muxCode = kNoWorker;
    if (String noRoom = NoRoomText(ExtractFilePath(Files.s_Out), Pubfunction::GetFileSizeMB(Files.s_In)); !noRoom.empty())
        return {kWorkerNotDone, std::move(noRoom)};
    MuxLibrary = TSubtitleMuxLibrary::Load(AuthoringLibraryName);
    if (MuxLibrary == nullptr) return {kWorkerNoLibrary};
    if (FileExists(Files.s_Out)) RemoveFileForce(Files.s_Out);
    m_host.TimeStep(TStepTimer::Spumux, true);
    // On the worker: only the library call. Its result is the module's (DOZEZEDAV_OK on success).
    const int result = WaitForWorker([&Files, mux = MuxLibrary->Entries().spumux_main] {
        try {
            return mux(Files.s_Xml.c_str(), Files.s_In.c_str(), Files.s_Out.c_str());
        } catch (...) {
            return kCallThrew;
        }
    });
    m_host.TimeStep(TStepTimer::Spumux, false);
    m_muxCode = result;
    String failure = result == DOZEZEDAV_OK ? String()
                                            : LibraryFailure(MuxLibrary->Entries().dozezedav_last_failure,
                                                             DOZEZEDAV_SPUMUX, ExtractFilePath(Files.s_Out));
    // Unbound before anything else: no timer tick may read a counter of an unloaded module.
    MuxLibrary.reset();
    if (result == kNoWorker) return {kWorkerNotDone, std::move(failure)};
    return {FinishMux(Files, result) ? kWorkerDone : kWorkerNotDone, std::move(failure)};
}

// The muxed file takes the VOB's name in one rename, so a failure leaves the VOB as it was.
bool TProductionRun::FinishMux(const TMuxFiles& Files, int CallResult) {
    if (!FileExists(Files.s_Out)) return false;
    SetFileAttributesA(Files.s_Out.c_str(), FILE_ATTRIBUTE_NORMAL);
    // rename(2) replaces the VOB in one step; there is never a moment without the clip.
    if (CallResult == DOZEZEDAV_OK && std::rename(Files.s_Out.c_str(), Files.s_In.c_str()) == 0) return true;
    RemoveFileForce(Files.s_Out);
    return false;
}
