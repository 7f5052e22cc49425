// Strings of a module that the program did not build: read only where the module holds them whole.
#pragma once
#include <windows.h>

// LoadStringA, once the string's block has been found to lie inside the
// module's mapping and the lengths in it up to the string to stay inside the
// block; 0, as for a missing string, when they do not. A language module is
// any file found under the current directory, and LoadStringA trusts those
// lengths: one that overruns would have it read past the module.
int LoadModuleString(HMODULE module, UINT id, char* buffer, int size);
