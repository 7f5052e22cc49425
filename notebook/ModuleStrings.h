// Strings of a module that the program did not build: read only where the module holds them whole.
#pragma once
#include <windows.h>

// String id of module as UTF-16, as its string table holds it, so that it
// reads the same whatever the system's code page is; at most size - 1 units
// and a terminator. 0, as for a missing string, when the string's resource
// entry, its block or the lengths in the block up to the string do not lie
// inside the module's mapping. A language module is any file found under the
// current directory: nothing in it is trusted before it has been checked.
int LoadModuleString(HMODULE module, UINT id, wchar_t* buffer, int size);
