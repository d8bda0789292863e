#include "productionwindows/Builder_Window.h"

#include "production/DriveList.h"

TBuilderWindow* BuilderWindow = nullptr;

TBuilderWindow::TBuilderWindow(TComponent* AOwner)
    : TProductionWindow(AOwner, TBurnerChoice::Shared, TDeviceButton::With) {
    SetName("BuilderWindow");
    ChooseBurner(suiComboBox_Drive->GetItemIndex());
    AfterConstruction();
}

void TBuilderWindow::SetBuildMode() { SetMode(TProductionMode::Build); }

bool TBuilderWindow::RunSteps() {
    return ConvertClips() && MuxSubtitles() && CreateTitleMenu() && CreateChapterMenus() && AuthorDVD() &&
           FinishDisc();
}
