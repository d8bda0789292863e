// The run's parameters: what the window's settings and the clip list give, built once per run,
// and the values a run takes from its video standard (1 NTSC, 2 PAL) and aspect (1 4:3, 2 16:9).
//
//   TRunSettings settings;                  the window fills it from its controls and the globals
//   Pipeline.Parameters = RunParametersFor(settings, ClipInfo);
#pragma once

#include "platform/vcl/System.h"

#include <vector>

class TClipInfo;

constexpr int NtscStandard = 1;
constexpr int PalStandard = 2;
constexpr int Aspect4x3 = 1;
constexpr int Aspect16x9 = 2;

struct TStandardParameters {
    String s_FrameSize;       // "720:576" / "720:480", for clips and menus alike
    String s_FrameRate;       // "25" / "30000/1001"
    int i_FrameHeight = 576;
};

struct TAspectParameters {
    double d_TargetAspect = 4.0 / 3.0;
    int i_SquareHeight = 540;
    String s_AspectRatio;     // the clip encoder's "4:3" / "16:9"
    String s_MenuAspect;      // the menu encoder's "4/3" / "16/9"
};

TStandardParameters StandardParameters(int VideoStandard);
TAspectParameters AspectParameters(int Aspect);

// The standard of the clips themselves: the first clip whose source height is known decides,
// 480 lines NTSC and anything else PAL; Fallback when none is known. Declaring NTSC over PAL
// video authors a disc that plays wrong.
int VideoStandardOfClips(const std::vector<TClipInfo*>& Clips, int Fallback);

// Aspect 1 or 2 as it stands; any other value follows the first clip's aspect code (3 and 4
// are wide), 4:3 without clips.
int ResolveAspect(int Aspect, const std::vector<TClipInfo*>& Clips);

// The video bitrate texts by output quality; the speed preference (1) gets the lowest.
extern const String BitrateTable[3];

// The run's mode; none of the three is burn-only.
enum class TProductionMode { BurnOnly, Build, Convert, Compile };

// What a run takes from its window and the program's settings.
struct TRunSettings {
    TProductionMode Mode = TProductionMode::BurnOnly;
    int i_VideoStandard = PalStandard;  // as the window's boxes say; a compile run follows its VOBs
    int i_QualityIndex = 0;             // the quality list's index
    int i_Aspect = 0;                   // 1 or 2; anything else follows the first clip
    bool b_TitleMenu = false;
    bool b_RootMenu = false;
    String s_VolumeText;                // as typed
    String s_OutputFolder;              // with a trailing '/'
    String s_TempFolder;                // the work folder, with a trailing '/'
    String s_ProgramFolder;             // with a trailing '/'
    bool b_DeleteTempFile = false;      // the run's converted VOBs go once they are authored
    int i_TitleBackX = 0;               // the title menu's back button
    int i_TitleBackY = 0;
    int i_BackWidth = 0;                // the back picture as the designer measured it; 0: the file's
    int i_BackHeight = 0;
    String s_TitleMusic;                // the title menu's music file
    int i_MenuDuration = 5;             // seconds of a menu with music
    Int64 i_DiscCapacityKB = 0;         // the chosen disc
    bool b_Dvd9Disc = false;            // it is a double-layer one
    int i_DiscKBPerMinute = 0;          // a clip's estimated KB per minute on the disc
    bool b_BurnFromFolder = false;      // a burn-only run's source: the DVD folder s_BurnFolder, or the clip list
    String s_BurnFolder;
};

// The settings with what follows from them: the standard's and aspect's values, the bitrate and
// the volume name, and the clips the run works on.
struct TRunParameters : TRunSettings {
    std::vector<TClipInfo*> Clips;
    String s_Bitrate;
    String s_VolumeName;                // a folder name that stays in the output folder
    String s_FrameSize;                 // "720:576" / "720:480", for clips and menus alike
    String s_FrameRate;
    int i_FrameHeight = 576;
    double d_TargetAspect = 4.0 / 3.0;
    int i_SquareHeight = 540;
    String s_AspectRatio;               // the clip encoder's "4:3" / "16:9"
    String s_MenuAspect;                // the menu encoder's "4/3" / "16/9"
    bool IsBuild() const { return Mode == TProductionMode::Build; }
};

TRunParameters RunParametersFor(const TRunSettings& Settings, const std::vector<TClipInfo*>& Clips);

// The settings the program's own settings give (folders, work-file policy, menu music and length,
// the chosen disc); the window adds what its controls and the designer say.
TRunSettings ProgramRunSettings();

// KB the project takes on a disc: a compile-mode clip is a finished VOB file of a known size;
// the others are estimated from their trimmed lengths, as the clip editor's bar does.
Int64 ProjectEstimateKB(TProductionMode Mode, const std::vector<TClipInfo*>& Clips, int KBPerMinute);
