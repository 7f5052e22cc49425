// The start's command line, and how a start hands its command to the instance that runs.
#pragma once
#include <windows.h>

// QuitIfSaved ends the running instance only when it could save every text,
// never asking to close without one (for the setup); Purge removes this
// copy's pages and settings (for the uninstaller, notebook/Purge.h).
enum class StartCommand { None, Show, Quit, QuitIfSaved, Purge, Unknown };

// The exit code of a QuitIfSaved that found a text the running instance could not save.
constexpr int QuitCannotSave = 3;

// Reads the switches after the program's name: "/show", "/quit",
// "/quitifsaved" or "/purge", in any letter case, also with "-". Anything else, or both, is Unknown.
StartCommand ParseCommandLine(const char* arguments);

// Ends this start when another instance runs (or is starting), after handing
// it the command; also for an unknown switch, after the usage box. Sets
// exitCode for this start. False: this start is the first and goes on.
bool HandToRunningInstance(HINSTANCE instance, StartCommand command, int& exitCode);
