/*
 * Turns a run's parameters and one clip into the media library's clip encode arguments, passes
 * them in the library's fixed order, and converts the library's frame count into seconds.
 * ClipEncodeArgumentsFor sets only the run- and clip-dependent fields and keeps every other
 * default; EncodedSeconds is read after the encode returns.
 */
#include "production/ClipEncode.h"

#include "model/CustomClass.h"
#include "production/ClipConversion.h"
#include "production/RunParameters.h"
#include "platform/vcl/SysUtils.h"

#include <cstdint>

TClipEncodeArguments ClipEncodeArgumentsFor(const TRunParameters& P, const TClipInfo& Clip, const String& Output) {
    TClipEncodeArguments a;
    const TPictureGeometry picture = PictureGeometry(Clip.i_DisplayWidth, Clip.i_DisplayHeight, Clip.d_AspectRatio,
                                                     P.d_TargetAspect, P.i_SquareHeight, P.i_FrameHeight);
    a.s_Source = Clip.s_FileName;
    a.s_StartSecond = IntToStr(Clip.i_TrimStart);
    a.s_AspectRatio = P.s_AspectRatio;
    a.s_Bitrate = P.s_Bitrate;
    // Only a letterboxed clip gets its own picture size, rounded up to a multiple of 4 and held
    // within the frame; any other clip fills the whole frame.
    a.s_PictureSize = Clip.b_AddLetterBox ? IntToStr(picture.i_Width) + ":" + IntToStr(picture.i_Height) : P.s_FrameSize;
    a.s_FrameSize = P.s_FrameSize;
    a.s_FrameRate = P.s_FrameRate;
    a.s_Output = Output;
    // A trim end at or past the duration gives "0", which the library reads as the file's end.
    a.s_DurationSeconds = ClipSpan(Clip.i_TrimStart, Clip.i_TrimEnd, Clip.i_Duration).s_DurationText;
    a.i_VideoStandard = P.i_VideoStandard;
    a.i_QualityIndex = P.i_QualityIndex;
    return a;
}

int CallClipEncoder(const TMediaEncodeEntries& Encoder, const TClipEncodeArguments& A) {
    return Encoder.X_SetPar_D2MPEG(
        A.p_Window, A.i_Mode, A.s_Source.c_str(), A.s_Passes.c_str(), A.s_StartSecond.c_str(), A.s_SampleRate.c_str(),
        A.s_AspectRatio.c_str(), A.s_VideoFormat.c_str(), A.s_TargetFormat.c_str(), A.s_Bitrate.c_str(),
        A.s_AudioBitrate.c_str(), A.s_PictureSize.c_str(), A.s_FrameSize.c_str(), A.s_Title.c_str(),
        A.s_Author.c_str(), A.s_Comment.c_str(), A.s_FrameRate.c_str(), A.s_Reserved18.c_str(),
        A.s_Reserved19.c_str(), A.s_Output.c_str(), A.s_Reserved21.c_str(), A.s_DurationSeconds.c_str(),
        A.i_Reserved23, A.i_VideoStandard, A.s_AudioFormat.c_str(), A.i_QualityIndex);
}

double EncodedSeconds(X_Get_Info_fn GetInfo, int VideoStandard) {
    if (GetInfo == nullptr) return 0;
    std::int32_t info[3] = {};
    GetInfo(info);
    // Standard 2 counts 25 frames a second, any other value 29.97, so 2997 frames give 100
    // seconds.
    const double rate = VideoStandard == 2 ? 25.0 : 30000.0 / 1001.0;
    return info[2] > 0 ? info[2] / rate : 0.0;
}
