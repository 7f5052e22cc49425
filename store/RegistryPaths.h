// Where the program keeps its settings, below HKEY_CURRENT_USER.
#pragma once

constexpr char MainKeyPath[] = "SOFTWARE\\tolvex\\quirpad";
constexpr char PagesKeyPath[] = "SOFTWARE\\tolvex\\quirpad\\pages";
// One value per program file that uses these settings (store/CopyRecord.h).
constexpr char CopiesKeyPath[] = "SOFTWARE\\tolvex\\quirpad\\copies";

// A page name is also a registry key name and a file name; names are read into
// buffers of this size, so a name has at most 41 characters.
constexpr int PageNameCapacity = 42;
