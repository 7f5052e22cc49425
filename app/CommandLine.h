// The start's command line, and how a start hands its command to the instance that runs.
#pragma once
#include <windows.h>
#include <string>

// QuitIfSaved ends the running instance only when it could save every text,
// never asking to close without one (for the setup); Purge removes this
// copy's pages and settings (app/PurgeStart.h), asking first; the uninstaller's
// "/purge /uninstalling" (PurgeByUninstaller) has asked already. WrongAppend:
// a command line with "/append" that is not "/append <page> <text>".
enum class StartCommand { None, Show, Quit, QuitIfSaved, Purge, PurgeByUninstaller, Append, WrongAppend, Capture, Unknown };

// The exit code of a QuitIfSaved that found a text the running instance could not save.
constexpr int QuitCannotSave = 3;

// The page and text of "/append <page> <text>", quoted as programs quote
// their arguments; a text of "-" stands for the standard input.
struct AppendArguments {
    std::string page;
    std::string text;
};

// Reads the switches after the program's name: "/show", "/quit",
// "/quitifsaved", "/purge", "/capture" (what the capture key does, for a
// desktop's key binding) or "/append" with its two arguments, in any letter
// case, also with "-". Anything else, or two switches, is Unknown
// (WrongAppend when "/append" is among them).
StartCommand ParseCommandLine(const char* arguments, AppendArguments* append = nullptr);

// Ends this start when another instance runs (or is starting), after handing
// it the command; also for an unknown switch, after the usage box. An append
// or a capture starts the instance hidden when none runs and waits for its
// answer. Sets
// exitCode for this start (2 for a wrong "/append" line). False: this start
// is the first and goes on.
bool HandToRunningInstance(HINSTANCE instance, StartCommand command, int& exitCode,
                           const AppendArguments& append = AppendArguments());
