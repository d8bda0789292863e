// The media library's encode entry points as a run binds them, and its clip encode's arguments
// by name: the one place that knows their order.
//
//   auto encoder = TMediaEncoder::Load(MediaLibraryName);        null: no library or entry
//   CallClipEncoder(encoder->Entries(), ClipEncodeArgumentsFor(Parameters, Clip, Output));
#pragma once

#include "libs/corvane/CorvaneDLL.h"
#include "platform/vcl/System.h"
#include "platform/win32/Win32Typed.h"

class TClipInfo;
struct TRunParameters;

// The entry points bound for one clip or menu encode.
struct TMediaEncodeEntries {
    X_Get_Info_fn X_Get_Info = nullptr;
    X_StopConvert_fn X_StopConvert = nullptr;
    X_SetPar_D2MPEG_fn X_SetPar_D2MPEG = nullptr;
    X_SetPar_BMP2VOB_fn X_SetPar_BMP2VOB = nullptr;
    X_SetPar_KeyTimes_fn X_SetPar_KeyTimes = nullptr;   // a library without it places chapters itself
    X_GetLastErrorText_fn X_GetLastErrorText = nullptr; // a library without them gives no reason
    X_GetLastNoteText_fn X_GetLastNoteText = nullptr;   // and no note
    template <typename Bind>
    void ForEachEntry(Bind&& Entry) {
        Entry("X_Get_Info", X_Get_Info, TEntryNeed::Required);
        Entry("X_StopConvert", X_StopConvert, TEntryNeed::Required);
        Entry("X_SetPar_D2MPEG", X_SetPar_D2MPEG, TEntryNeed::Required);
        Entry("X_SetPar_BMP2VOB", X_SetPar_BMP2VOB, TEntryNeed::Required);
        Entry("X_SetPar_KeyTimes", X_SetPar_KeyTimes, TEntryNeed::Optional);
        Entry("X_GetLastErrorText", X_GetLastErrorText, TEntryNeed::Optional);
        Entry("X_GetLastNoteText", X_GetLastNoteText, TEntryNeed::Optional);
    }
};
using TMediaEncoder = TModuleBinding<TMediaEncodeEntries>;

// X_SetPar_D2MPEG's 26 arguments; the fixed ones hold their only values.
struct TClipEncodeArguments {
    void* p_Window = nullptr;       // the window whose messages flow during the call
    int i_Mode = 2;
    String s_Source;
    String s_Passes = "1";
    String s_StartSecond;
    String s_SampleRate = "48000";
    String s_AspectRatio;           // "4:3" / "16:9"
    String s_VideoFormat = "mpeg2";
    String s_TargetFormat = "dvd";
    String s_Bitrate;               // video kbit/s
    String s_AudioBitrate = "192";
    String s_PictureSize;           // the picture inside the frame, "720:432"
    String s_FrameSize;
    String s_Title = "MyVideo";
    String s_Author = "MyVideo";
    String s_Comment = "MyVideo";
    String s_FrameRate;
    String s_Reserved18 = "0";
    String s_Reserved19 = "0";
    String s_Output;
    String s_Reserved21 = "0";
    String s_DurationSeconds;       // "0": to the end of the file
    int i_Reserved23 = 0;
    int i_VideoStandard = 2;
    String s_AudioFormat = "ac3";
    int i_QualityIndex = 0;
};

// The arguments that encode Clip into Output with the run's parameters.
TClipEncodeArguments ClipEncodeArgumentsFor(const TRunParameters& Parameters, const TClipInfo& Clip,
                                            const String& Output);

// The library's answer: returns when the encode has ended (-1 failure).
int CallClipEncoder(const TMediaEncodeEntries& Encoder, const TClipEncodeArguments& A);

// The seconds the encode that just ended wrote, from the frames the library's progress counts
// (VideoStandard 1 NTSC, 2 PAL); 0 when it does not say.
double EncodedSeconds(X_Get_Info_fn GetInfo, int VideoStandard);
