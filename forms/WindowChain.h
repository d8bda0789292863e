// The one place a window reaches a window of a library above its own. The window libraries link
// downwards only: app (main window, clip editor) over menu (menu designer) over
// productionwindows (the run windows) over discwindows (device dialog) over forms. Where a
// window calls a window above it, that window answers through a hook here, set when it is made;
// the hook reads the window's global instance, so an unset hook or a null instance answers as a
// missing window does.
#pragma once

#include <functional>

class TSetupImage;
class TTitleMenuState;

namespace WindowChain {

// The clip editor's selected row; null without one.
TSetupImage* ClipEditorSelectedRow();
// The clip editor closes without keeping the project (the Builder flow's end).
void CloseClipEditorDiscardingProject();
// The menu designer's title menu, whose back button a run draws; null without a designer.
const TTitleMenuState* DesignerTitleMenu();

// Set by the windows above, on the user-interface thread.
extern std::function<TSetupImage*()> ClipEditorSelectedRowHook;
extern std::function<void()> CloseClipEditorHook;
extern std::function<const TTitleMenuState*()> DesignerTitleMenuHook;

}  // namespace WindowChain
