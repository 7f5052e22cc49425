// The pieces of a safe save that the window thread and the writer thread
// share, and what the program remembers of a page file it read or wrote.
#pragma once
#include "notebook/PageHistory.h"
#include <windows.h>
#include <string>

// A file's last-write time and size: when either differs from what the
// program read or wrote, another program has written (or deleted) the file.
struct FileStamp {
    bool exists = false;
    FILETIME lastWrite = {};
    ULONGLONG size = 0;
};

// The file at path as it stands now.
FileStamp StampOf(const std::string& path);
bool SameStamp(const FileStamp& a, const FileStamp& b);

// One safe save of a text to a page file: the text goes to a temporary file
// beside it, which then replaces the page file. With a stamp to expect, a page
// file that no longer matches it is first copied beside itself under a name
// that says it was changed elsewhere, so the other program's version stays.
// The text being replaced is kept as a version when version says so; a write
// of another program that lands while the save runs is kept beside the page
// file too.
struct TextSave {
    std::string path;
    std::string text;
    bool checkStamp = false;
    FileStamp expected;
    VersionKeep version;
    // Results.
    bool written = false;
    DWORD error = ERROR_SUCCESS;
    FileStamp stamp;     // the page file after the save
    std::string kept;    // where the other program's version went, if anywhere
};
void RunTextSave(TextSave& save);

// The page file as a read found it, and why it cannot be shown whole (0: it can).
struct PageRead {
    std::string text;     // the bytes before the first zero byte
    FileStamp stamp;
    DWORD error = 0;      // a system error; no text
    UINT reason = 0;      // a string of the program's own: the text is only part of the file, or none
};
// Reads the file at path whole; a file that is not there gives an empty text.
void ReadPageFile(const std::string& path, PageRead& read);

// The edit control's whole text, as GetWindowTextA gives it; false when no
// memory could be had for it or nothing could be copied.
bool CopyEditText(HWND edit, std::string& text);

// The name of a file kept beside a page file:
// "<path without .txt> (<label> YYYY-MM-DD HH-MM).txt" for time, with " <number>"
// before the closing bracket from number 2 on.
std::string KeptFileName(const std::string& path, const char* label, const SYSTEMTIME& time, int number);

// KeptFileName with "changed elsewhere" and the time now, numbered on while
// that name is taken.
std::string ChangedElsewhereName(const std::string& path);
