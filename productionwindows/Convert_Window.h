// The convert-only production window: it runs the Converter job (clips to VOB files in the output
// folder, which is opened at the end). Shown by the clip editor (Converter flow).
#pragma once

#include "productionwindows/Production_Window.h"

class TConvertWindow : public TProductionWindow {
    VCL_CLASS(TConvertWindow)
    explicit TConvertWindow(TComponent* AOwner);
    void SetConvertMode();
};

extern TConvertWindow* ConvertWindow;
