// The clip conversion step: each clip to a DVD-compliant VOB in the output folder, by the media
// library's blocking encode.
#include "production/ProductionRun.h"

#include "core/Language.h"
#include "core/MediaLibrary.h"
#include "model/CustomClass.h"
#include "model/MenuObjects.h"
#include "platform/vcl/SysUtils.h"
#include "production/ClipConversion.h"

TStepEnd TProductionRun::ConvertClips() {
    m_host.Log(Language::GetMessageText(Language::kMsgStartConvert));
    // An output folder that can't take the files fails before any encode.
    m_writtenSeconds.clear();
    if (!FolderIsWritable(Parameters.s_OutputFolder))
        return ProgramFailure(kIdleConvertParameter,
                              "the output folder '" + Parameters.s_OutputFolder + "' can't be written");
    for (std::size_t i = 0; i < Parameters.Clips.size(); ++i) {
        String output;
        if (std::optional<String> problem = PrepareClip(i, output))
            return ProgramFailure(kIdleConvertParameter, std::move(*problem));
        const TClipInfo& clip = *Parameters.Clips[i];
        TProgramEnd encode = RunConvert(clip, output);
        const int r = encode.Result;
        // A Stop confirmed while the last clip of a convert-only run finished stops nothing: the
        // run is done.
        if (m_userAbort && r == kEncodeOk && Parameters.Mode == TProductionMode::Convert &&
            i + 1 == Parameters.Clips.size())
            ForgetStop();
        // A finished clip shows its whole length, whatever the last timer reading was.
        if (!m_userAbort && r != kEncodeFailed && r != kEncodeNoLibrary)
            m_host.ClipFinished(ClipSpan(clip.i_TrimStart, clip.i_TrimEnd, clip.i_Duration).i_ClipDuration);
        if (m_userAbort) return {kIdleUserAbort};
        if (r == kEncodeFailed) return ProgramFailure(kIdleConvertProcess, std::move(encode.Failure));
        if (r == kEncodeNoLibrary) return {kIdleConvertNotStarted};
    }
    m_host.ShowProgress(100);
    return {};
}

// The clip's output name, taken by the clip as its VOB; a problem when its source is gone or
// can't be read (naming it and saying why).
std::optional<String> TProductionRun::PrepareClip(std::size_t Index, String& Output) {
    TClipInfo* clip = Parameters.Clips[Index];
    if (clip == nullptr) return String();
    m_host.ClipStarted(ClipSpan(clip->i_TrimStart, clip->i_TrimEnd, clip->i_Duration).i_ClipDuration);
    Output = OutputVobName(Parameters.s_OutputFolder, static_cast<int>(Index),
                           [](const String& f) { return FileExists(f); });
    clip->s_VobFile = Output;
    m_host.Log(ExtractFileName(clip->s_FileName) + " >>>> " + ExtractFileName(Output));
    if (String problem = SourceProblem(clip->s_FileName); !problem.empty()) return problem;
    return std::nullopt;
}

TProductionRun::TProgramEnd TProductionRun::RunConvert(const TClipInfo& Clip, const String& Output) {
    MediaEncoder = TMediaEncoder::Load(MediaLibraryName);
    if (MediaEncoder == nullptr) return {kEncodeNoLibrary};
    const TMediaEncodeEntries& encoder = MediaEncoder->Entries();
    DeleteFile(Output);
    // Chapters land exactly where a key frame starts a new unit; a library that can't place them
    // leaves them to the nearest one.
    const String keyTimes = ClipKeyTimes(Clip);
    if (encoder.X_SetPar_KeyTimes != nullptr && !keyTimes.empty()) encoder.X_SetPar_KeyTimes(keyTimes.c_str());
    TClipEncodeArguments arguments = ClipEncodeArgumentsFor(Parameters, Clip, Output);
    arguments.p_Window = reinterpret_cast<void*>(m_host.MessageWindow());
    m_host.TimeStep(TStepTimer::Convert, true);
    const int r = CallClipEncoder(encoder, arguments);
    m_host.TimeStep(TStepTimer::Convert, false);
    // What the encoder wrote is what the authored title must play: the data's length, whatever
    // the clip's header stated.
    if (r == kEncodeOk) m_writtenSeconds[Output] = EncodedSeconds(encoder.X_Get_Info, Parameters.i_VideoStandard);
    String failure = TakeEncodeWords(r == kEncodeOk);
    MediaEncoder.reset();
    return {r, std::move(failure)};
}

// The clip's chapter times from the output's start ("0,2,5"); empty when it has no chapters.
String TProductionRun::ClipKeyTimes(const TClipInfo& Clip) const {
    if (Clip.ChapterMenu == nullptr) return "";
    std::vector<int> times;
    for (int j = 0; const TSubButtonImage* button = Clip.ChapterMenu->GetButton(j); ++j) times.push_back(button->i_ChapterTime);
    if (times.empty()) return "";
    String text = "0";
    for (int t : TitleChapters(times, Clip.i_TrimStart, ClipVobSeconds(Clip)).Times)
        if (t > 0) text += "," + IntToStr(t);
    return text;
}
