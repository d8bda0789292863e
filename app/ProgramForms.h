// Every window of the program, created through the application object in the start-up order: a
// window reaches one created after it only once that one exists.
#pragma once

void CreateProgramForms();

// The desktop asks the program to end (SIGTERM at shutdown, SIGHUP at logout): it ends as the
// close button ends it, once a run under way has stopped as Stop stops it (its partial output
// goes with it) and each open dialog is left as its Cancel leaves it. Ends the message loop.
void QuitAsTheCloseButton(int Signal);
// After the loop has ended: what the close button does beyond ending it, unless it was used.
void CloseMainWindowAfterQuit();
