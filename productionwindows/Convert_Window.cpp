/*
 * Makes the convert-only production window: Convert mode, its own burner choice and no device
 * button. It has its own skin, whose control places put the output group at the top, hide the
 * burner group and the second progress row, and move the read-outs and buttons up.
 */
#include "productionwindows/Convert_Window.h"

TConvertWindow* ConvertWindow = nullptr;

namespace {

// A shorter layout with a skin of its own: no burner group and no burning bar.
constexpr TControlPlace kConvertPlaces[] = {
    {"suiGroupBox_Output", 16, 37, 519, 118},
    Hidden("suiGroupBox_Burner", kAsRow, 584),
    MoveTo("Image_Progress1", 142, 261),
    MoveTo("Label2", kAsRow, 260),
    MoveTo("Label_Progress1", 253, 259),
    Hidden("Label11"), Hidden("Image_Progress2"), Hidden("Label_Progress2"),
    MoveTo("Label12", kAsRow, 180), MoveTo("Label_CurrentTime", kAsRow, 180),
    MoveTo("Label13", kAsRow, 180), MoveTo("Label_Duration", kAsRow, 180),
    MoveTo("Label14", kAsRow, 210), MoveTo("Label_FPS", kAsRow, 210),
    MoveTo("Label15", kAsRow, 210), MoveTo("Label_CurrentFrame", kAsRow, 210),
    MoveTo("suiImageButton_Start", kAsRow, 170),
    MoveTo("suiImageButton_Stop", kAsRow, 170),
    MoveTo("Memo_Msg", kAsRow, 289),
};

}  // namespace

TConvertWindow::TConvertWindow(TComponent* AOwner)
    : TProductionWindow(AOwner, TProductionMode::Convert, TBurnerChoice::Own, TDeviceButton::Without,
                        {"convert_skin.bmp", 402, kConvertPlaces}) {
    SetName("ConvertWindow");
    AfterConstruction();
}

// Switches the window back to Convert mode through the shared SetMode.
void TConvertWindow::SetConvertMode() { SetMode(TProductionMode::Convert); }
