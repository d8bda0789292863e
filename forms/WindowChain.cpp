/*
 * Forwards each call to its hook when one is set; an empty hook answers null or does nothing, as a
 * missing window would.
 */
#include "forms/WindowChain.h"

namespace WindowChain {

std::function<TSetupImage*()> ClipEditorSelectedRowHook;
std::function<void()> CloseClipEditorHook;
std::function<const TTitleMenuState*()> DesignerTitleMenuHook;

TSetupImage* ClipEditorSelectedRow() { return ClipEditorSelectedRowHook ? ClipEditorSelectedRowHook() : nullptr; }

void CloseClipEditorDiscardingProject() {
    if (CloseClipEditorHook) CloseClipEditorHook();
}

const TTitleMenuState* DesignerTitleMenu() { return DesignerTitleMenuHook ? DesignerTitleMenuHook() : nullptr; }

}  // namespace WindowChain
