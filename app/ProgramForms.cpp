#include "app/ProgramForms.h"

#include <initializer_list>

#include "app/About_Window.h"
#include "app/Main_Window.h"
#include "forms/Option_Window.h"
#include "menu/SetupChapter_Window.h"
#include "app/SetupClip_Window.h"
#include "app/SetupDVDFile_Window.h"
#include "app/SetupSubtitle_Window.h"
#include "discwindows/Device_Window.h"
#include "menu/SetupImage_Window.h"
#include "menu/SetupMenu_Window.h"
#include "menu/SetupText_Window.h"
#include "productionwindows/Builder_Window.h"
#include "productionwindows/Burn_Window.h"
#include "productionwindows/Compiler_Window.h"
#include "productionwindows/Convert_Window.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Interaction.h"

void CreateProgramForms() {
    Application->CreateForm(MainWindow);
    Application->CreateForm(OptionWindow);
    Application->CreateForm(SetupClipWindow);
    Application->CreateForm(SetupSubtitleWindow);
    Application->CreateForm(SetupMenuWindow);
    Application->CreateForm(SetupChapterWindow);
    Application->CreateForm(SetupTextWindow);
    Application->CreateForm(SetupImageWindow);
    Application->CreateForm(AboutWindow);
    Application->CreateForm(SetupDVDFileWindow);
    Application->CreateForm(CompilerWindow);
    Application->CreateForm(ConvertWindow);
    Application->CreateForm(BurnWindow);
    Application->CreateForm(BuilderWindow);
    Application->CreateForm(DeviceWindow);
}

void QuitAsTheCloseButton(int) {
    // A question open now is answered as its Cancel answers it: none waits for a person who left.
    GetInteractionService()->CancelOpenQuestions();
    for (TProductionWindow* window :
         std::initializer_list<TProductionWindow*>{BuilderWindow, CompilerWindow, ConvertWindow, BurnWindow})
        if (window != nullptr) window->StopForQuit();
    Application->Terminate();
}

void CloseMainWindowAfterQuit() {
    // The close button hides the main window as it ends the loop: one still shown was not closed.
    if (MainWindow != nullptr && MainWindow->GetVisible()) MainWindow->Close();
}
