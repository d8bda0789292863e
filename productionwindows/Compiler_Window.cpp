#include "productionwindows/Compiler_Window.h"

TCompilerWindow* CompilerWindow = nullptr;

namespace {

// A shorter layout with a skin of its own: the output folder sits on the form, and no clip is
// encoded here, so the time and frame read-outs have nothing to show.
constexpr TControlPlace kCompilerPlaces[] = {
    {"suiGroupBox_Burner", 17, 34, 515, 93},
    MoveTo("Label8", 40, 153, kOnForm),
    MoveTo("suiEdit_OutputFolder", 144, 150, kOnForm),
    MoveTo("suiImageButton_Browse", 440, 145, kOnForm),
    Hidden("suiGroupBox_Output", kAsRow, 568),
    Hidden("Label12"), Hidden("Label_CurrentTime"), Hidden("Label13"), Hidden("Label_Duration"),
    Hidden("Label14"), Hidden("Label_FPS"), Hidden("Label15"), Hidden("Label_CurrentFrame"),
    {"Label2", kAsRow, 208, kAsRow, kAsRow, nullptr, true, "Authoring Process :"},
    MoveTo("Image_Progress1", 152, 209),
    MoveTo("Label_Progress1", 263, 207),
    MoveTo("Label11", kAsRow, 248),
    MoveTo("Image_Progress2", 152, 249),
    MoveTo("Label_Progress2", 264, 247),
    MoveTo("suiImageButton_Start", kAsRow, 178),
    MoveTo("suiImageButton_Stop", kAsRow, 178),
    MoveTo("Memo_Msg", kAsRow, 289),
};

}  // namespace

TCompilerWindow::TCompilerWindow(TComponent* AOwner)
    : TProductionWindow(AOwner, TProductionMode::Compile, TBurnerChoice::Own, TDeviceButton::With,
                        {"compiler_skin.bmp", 402, kCompilerPlaces}) {
    SetName("CompilerWindow");
    // The first entry selected; the setting is neither read nor written.
    FillQualityList(0);
    AfterConstruction();
}

void TCompilerWindow::SetCompileMode() { SetMode(TProductionMode::Compile); }
