#include "productionwindows/Burn_Window.h"

TBurnWindow* BurnWindow = nullptr;

// Its first drive choice stays its own: the shared burner index is the other windows' to set.
TBurnWindow::TBurnWindow(TComponent* AOwner)
    : TProductionWindow(AOwner, TProductionMode::BurnOnly, TBurnerChoice::Own, TDeviceButton::With) {
    SetName("BurnWindow");
    // The output group stays hidden here: its quality list is never filled.
    suiComboBox_OutputQuality->GetItems()->Clear();
    AfterConstruction();
}

void TBurnWindow::SetBurnMode() { SetMode(TProductionMode::BurnOnly); }

void TBurnWindow::SetBurnSource(bool FromFolder, const String& Folder, int VideoStandard) {
    b_FromFolder = FromFolder ? 1 : 0;
    s_DVDFolder = Folder;
    i_VideoStandard = VideoStandard;
    Label8->SetVisible(!FromFolder);
    suiEdit_OutputFolder->SetVisible(!FromFolder);
    suiImageButton_Browse->SetVisible(!FromFolder);
}

// A burn has no menus, whatever a designer wrote before.
bool TBurnWindow::CheckBeforeStart() {
    b_TitleMenu = false;
    b_RootMenu = false;
    return TProductionWindow::CheckBeforeStart();
}

TRunSettings TBurnWindow::RunSettings() const {
    TRunSettings settings = TProductionWindow::RunSettings();
    settings.b_BurnFromFolder = b_FromFolder != 0;
    settings.s_BurnFolder = s_DVDFolder;
    return settings;
}
