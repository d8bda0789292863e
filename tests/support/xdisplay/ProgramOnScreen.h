// The whole program's windows on a real display, as start-up makes them: a program folder of
// its own (pictures, languages, libraries, an Option.ini with an output folder), every form
// created in start-up order, a scripted interaction answering for the person.
#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/Forms.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempFolder.h"

namespace testing_x {

class TProgramOnScreen {
public:
    // FolderName names the program folder under the test's temporary place.
    explicit TProgramOnScreen(const String& FolderName);
    ~TProgramOnScreen();
    TProgramOnScreen(const TProgramOnScreen&) = delete;
    TProgramOnScreen& operator=(const TProgramOnScreen&) = delete;

    const String& Path() const { return m_folder.Path(); }
    testing_vcl::TScriptedInteraction& Ask() { return m_ask; }

private:
    testing_vcl::TTempFolder m_folder;
    String m_savedExePath;
    testing_vcl::TScriptedInteraction m_ask;
    testing_vcl::TInstallInteraction m_installed;
};

// One program window as a person meets it: its name for renders and messages, and what shows it
// in the state a mode opens it in.
struct TShownWindow {
    const char* name;
    std::function<TForm*()> prepare;
};

// Every window of the program, in start-up order.
std::vector<TShownWindow> EveryProgramWindow();

}  // namespace testing_x
