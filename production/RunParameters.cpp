/*
 * Turns the window's settings and the clip list into a run's parameters, and gives the
 * program-wide settings and the disc-size estimate a run starts from. RunParametersFor copies the
 * settings, then settles the video standard and aspect before looking up their values, so the
 * lookups below always get a resolved standard and aspect.
 */
#include "production/RunParameters.h"

#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "model/DiscSize.h"
#include "platform/vcl/SysUtils.h"
#include "production/VolumeName.h"

// Read only through the clamped quality index, so indexes 0 to 2 are the only ones used.
const String BitrateTable[3] = {"5000", "3000", "4000"};

// Any value other than NTSC, an unset one included, gets the PAL values.
TStandardParameters StandardParameters(int VideoStandard) {
    if (VideoStandard == NtscStandard) return {"720:480", "30000/1001", 480};
    return {"720:576", "25", 576};
}

TAspectParameters AspectParameters(int Aspect) {
    if (Aspect == Aspect16x9) return {16.0 / 9.0, 404, "16:9", "16/9"};
    return {4.0 / 3.0, 540, "4:3", "4/3"};
}

int VideoStandardOfClips(const std::vector<TClipInfo*>& Clips, int Fallback) {
    for (const TClipInfo* clip : Clips) {
        // Null entries and unknown heights are skipped: clips with heights 0 then 480 give NTSC
        // from the second clip.
        if (clip == nullptr || clip->i_SourceHeight <= 0) continue;
        return clip->i_SourceHeight == 480 ? NtscStandard : PalStandard;
    }
    return Fallback;
}

int ResolveAspect(int Aspect, const std::vector<TClipInfo*>& Clips) {
    if (Aspect == Aspect4x3 || Aspect == Aspect16x9) return Aspect;
    // Reached only for an aspect that is neither 1 nor 2; no clips, or a null first clip, means
    // 4:3.
    if (Clips.empty() || Clips.front() == nullptr) return Aspect4x3;
    const int code = Clips.front()->i_AspectCode;
    return code == 3 || code == 4 ? Aspect16x9 : Aspect4x3;
}

TRunParameters RunParametersFor(const TRunSettings& Settings, const std::vector<TClipInfo*>& Clips) {
    TRunParameters p;
    // Copies every setting into the base part; the fields below are derived from that copy.
    static_cast<TRunSettings&>(p) = Settings;
    p.Clips = Clips;
    // The user's VOBs are authored as they are: their own standard decides, not the hidden box.
    if (p.Mode == TProductionMode::Compile) p.i_VideoStandard = VideoStandardOfClips(Clips, p.i_VideoStandard);
    // A quality index of 5 becomes 2 and takes "4000"; -1 becomes 0 and takes "5000".
    p.i_QualityIndex = Pubfunction::ClampRange(p.i_QualityIndex, 0, 2);
    p.s_Bitrate = BitrateTable[p.i_QualityIndex];
    // Read after the compile-mode override, so a compile run's frame size, rate and height follow
    // its VOBs.
    const TStandardParameters standard = StandardParameters(p.i_VideoStandard);
    p.s_FrameSize = standard.s_FrameSize;
    p.s_FrameRate = standard.s_FrameRate;
    p.i_FrameHeight = standard.i_FrameHeight;
    p.i_Aspect = ResolveAspect(p.i_Aspect, Clips);
    const TAspectParameters aspect = AspectParameters(p.i_Aspect);
    p.d_TargetAspect = aspect.d_TargetAspect;
    p.i_SquareHeight = aspect.i_SquareHeight;
    p.s_AspectRatio = aspect.s_AspectRatio;
    p.s_MenuAspect = aspect.s_MenuAspect;
    // The typed name becomes a folder name: nothing in it may leave the output folder.
    p.s_VolumeName = SanitizeVolumeName(p.s_VolumeText);
    return p;
}

Int64 ProjectEstimateKB(TProductionMode Mode, const std::vector<TClipInfo*>& Clips, int KBPerMinute) {
    if (Mode != TProductionMode::Compile) return DiscSize::EstimateKB(KBPerMinute, DiscSize::TrimmedSeconds(Clips));
    Int64 kb = 0;
    for (TClipInfo* clip : Clips)
        kb += clip->i_VobSizeKB > 0 ? clip->i_VobSizeKB : DiscSize::EstimateKB(KBPerMinute, DiscSize::TrimmedSeconds({clip}));
    return kb;
}

TRunSettings ProgramRunSettings() {
    TRunSettings settings;
    settings.s_OutputFolder = g_s_OutputFolder;
    settings.s_ProgramFolder = IncludeTrailingPathDelimiter(ExePath);
    settings.b_DeleteTempFile = b_DeleteTempFile;
    settings.s_TitleMusic = s_BackgroundMusicFile;
    settings.i_MenuDuration = i_MenuDuration;
    // Only disc type 1 counts as double-layer, and the capacity follows that choice; mode, work
    // folder and the window's values keep their defaults here.
    settings.b_Dvd9Disc = i_DVDType == 1;
    settings.i_DiscCapacityKB = settings.b_Dvd9Disc ? i_DVD9Size : i_DVD5Size;
    settings.i_DiscKBPerMinute = i_DiscSizePerMin;
    return settings;
}
