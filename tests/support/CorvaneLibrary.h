// The media library as its tests bind it: loaded by name as the program loads it, every entry
// point bound by name, all or none; a window that keeps the grabber's messages; and the plain C
// program that loads the library on its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "libs/corvane/CorvaneDLL.h"
#include "platform/win32/Win32Typed.h"
#include "platform/win32/Windows.h"

namespace testing_vcl {

// Every entry point of the library, each named as the library names it.
struct TCorvaneEntries {
    X_GetFileinfo_GetPic_fn X_GetFileinfo_GetPic = nullptr;
    X_Get_Frame_fn X_Get_Frame = nullptr;
    X_GetFrame_Init_fn X_GetFrame_Init = nullptr;
    X_Set_NextFrame_Time_fn X_Set_NextFrame_Time = nullptr;
    X_GetFrame_UnInit_fn X_GetFrame_UnInit = nullptr;
    X_SetPar_D2MPEG_fn X_SetPar_D2MPEG = nullptr;
    X_SetPar_KeyTimes_fn X_SetPar_KeyTimes = nullptr;
    X_SetPar_BMP2VOB_fn X_SetPar_BMP2VOB = nullptr;
    X_Get_Info_fn X_Get_Info = nullptr;
    X_StopConvert_fn X_StopConvert = nullptr;
    X_GetLastErrorText_fn X_GetLastErrorText = nullptr;
    X_GetLastNoteText_fn X_GetLastNoteText = nullptr;
    X_GetReadTally_fn X_GetReadTally = nullptr;

    template <typename Bind>
    void ForEachEntry(Bind&& Entry) {
        Entry("X_GetFileinfo_GetPic", X_GetFileinfo_GetPic, TEntryNeed::Required);
        Entry("X_Get_Frame", X_Get_Frame, TEntryNeed::Required);
        Entry("X_GetFrame_Init", X_GetFrame_Init, TEntryNeed::Required);
        Entry("X_Set_NextFrame_Time", X_Set_NextFrame_Time, TEntryNeed::Required);
        Entry("X_GetFrame_UnInit", X_GetFrame_UnInit, TEntryNeed::Required);
        Entry("X_SetPar_D2MPEG", X_SetPar_D2MPEG, TEntryNeed::Required);
        Entry("X_SetPar_KeyTimes", X_SetPar_KeyTimes, TEntryNeed::Required);
        Entry("X_SetPar_BMP2VOB", X_SetPar_BMP2VOB, TEntryNeed::Required);
        Entry("X_Get_Info", X_Get_Info, TEntryNeed::Required);
        Entry("X_StopConvert", X_StopConvert, TEntryNeed::Required);
        Entry("X_GetLastErrorText", X_GetLastErrorText, TEntryNeed::Required);
        Entry("X_GetLastNoteText", X_GetLastNoteText, TEntryNeed::Required);
        Entry("X_GetReadTally", X_GetReadTally, TEntryNeed::Required);
    }
};

// The entries are null until Bind and again after Unbind; a test that binds again gets the
// library loaded afresh, and references to the entries follow it.
class TCorvaneLibrary : public TCorvaneEntries {
public:
    // False when CorvaneDLL.so is not beside the test program or lacks an entry point.
    bool Bind();
    void Unbind();

    // X_GetLastErrorText's and X_GetLastNoteText's texts.
    std::string LastError() const;
    std::string LastNote() const;

private:
    std::unique_ptr<TModuleBinding<TCorvaneEntries>> m_module;
};

// A message the grabber posts to the window it was given.
struct TCorvaneMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// A window of the test's own that keeps each grabber message it gets (CORVANE_WM_MEDIA_*), in
// order, in Into, which must outlive it; null when no window could be made.
HWND MakeGrabberMessageWindow(std::vector<TCorvaneMessage>& Into);

// What corvane_c_peer, a plain C program that loads the library beside the test program
// itself, prints (its log included) when run with Arguments.
std::string RunCorvanePeer(const std::string& Arguments);

}  // namespace testing_vcl
