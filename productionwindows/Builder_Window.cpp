/*
 * Constructs the Build-mode window with the shared burner choice and device button, then hands the
 * drive list's current selection to ChooseBurner before AfterConstruction.
 */
#include "productionwindows/Builder_Window.h"

#include "production/DriveList.h"

TBuilderWindow* BuilderWindow = nullptr;

TBuilderWindow::TBuilderWindow(TComponent* AOwner)
    : TProductionWindow(AOwner, TProductionMode::Build, TBurnerChoice::Shared, TDeviceButton::With) {
    SetName("BuilderWindow");
    ChooseBurner(suiComboBox_Drive->GetItemIndex());
    AfterConstruction();
}

void TBuilderWindow::SetBuildMode() { SetMode(TProductionMode::Build); }
