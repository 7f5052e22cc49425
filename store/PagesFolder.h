// The pages folder: where this copy of the program keeps its page files and
// everything it writes beside them, chosen per program folder. A REG_SZ value
// under PagesFoldersKeyPath named after the program folder (as
// GetModuleFileNameA gives it, without "\quirpad.exe") holds it; without one
// the pages stay in the program folder.
#pragma once
#include <string>

constexpr char PagesFoldersKeyPath[] = "SOFTWARE\\tolvex\\quirpad\\folders";

// False, folder untouched, when no usable value is stored.
bool ReadPagesFolder(const char* programFolder, std::string& folder);
bool WritePagesFolder(const char* programFolder, const std::string& folder);
