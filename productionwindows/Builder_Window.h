// The all-in-one production window: it runs the Builder job (clips converted, subtitles muxed,
// then menus, authoring and burning). Shown by the clip editor (no menu) and the menu designer.
#pragma once

#include "productionwindows/Production_Window.h"

class TBuilderWindow : public TProductionWindow {
    VCL_CLASS(TBuilderWindow)
    explicit TBuilderWindow(TComponent* AOwner);
    void SetBuildMode();
};

extern TBuilderWindow* BuilderWindow;
