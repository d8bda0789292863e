#include "productionwindows/Builder_Window.h"

#include "core/Pubfunction.h"

TBuilderWindow* BuilderWindow = nullptr;

TBuilderWindow::TBuilderWindow(TComponent* AOwner)
    : TProductionWindow(AOwner, TProductionMode::Build, TBurnerChoice::Shared, TDeviceButton::With) {
    SetName("BuilderWindow");
    g_i_BurnerIndex = suiComboBox_Drive->GetItemIndex();
    AfterConstruction();
}

void TBuilderWindow::SetBuildMode() { SetMode(TProductionMode::Build); }
