// The start's command line, and how a start hands its command to the instance that runs.
#pragma once
#include <windows.h>

enum class StartCommand { None, Show, Quit, Unknown };

// Reads the switches after the program's name: "/show" or "/quit", in any
// letter case, also with "-". Anything else, or both, is Unknown.
StartCommand ParseCommandLine(const char* arguments);

// Ends this start when another instance runs (or is starting), after handing
// it the command; also for an unknown switch, after the usage box. Sets
// exitCode for this start. False: this start is the first and goes on.
bool HandToRunningInstance(HINSTANCE instance, StartCommand command, int& exitCode);
