// The burn-only production window: burns a DVD folder chosen on the Burner source page, and
// nothing else. One instance, BurnWindow, made at start-up.
//
//   BurnWindow->SetBurnMode();                         (the main window's Burner button)
//   BurnWindow->SetBurnSource(true, folder, 0);        (the source page, for a DVD folder)
//   BurnWindow->ShowModal();                           Start runs the Burner job
#pragma once

#include "productionwindows/Production_Window.h"

class TBurnWindow : public TProductionWindow {
    VCL_CLASS(TBurnWindow)
    explicit TBurnWindow(TComponent* AOwner);

    // The source: set, the DVD folder s_DVDFolder (of video standard i_VideoStandard, 0 when not
    // known); clear, the clip list.
    Byte b_FromFolder = 0;
    String s_DVDFolder;
    int i_VideoStandard = 0;

    void SetBurnMode();
    void SetBurnSource(bool FromFolder, const String& Folder, int VideoStandard);
    bool CheckBeforeStart() override;

protected:
    TRunSettings RunSettings() const override;
    bool KeepsQualitySetting() const override { return false; }
};

extern TBurnWindow* BurnWindow;
