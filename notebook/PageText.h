// The pieces of a safe save that the window thread and the writer thread
// share, and what the program remembers of a page file it read or wrote.
#pragma once
#include "notebook/PageHistory.h"
#include <windows.h>
#include <string>
#include <vector>

// A file's last-write time and size: when either differs from what the
// program read or wrote, another program has written (or deleted) the file.
// A writer can keep both (a copy that keeps times, an unpacker, FAT's 2-second
// times), but not the change time, which the system sets at every change of
// the file and its times; 0 where the system does not give it. The change time
// also moves when only the file's attributes change (a backup clears the
// archive mark): then the bytes, when the program knows what they were, tell.
struct FileStamp {
    bool exists = false;
    FILETIME lastWrite = {};
    ULONGLONG size = 0;
    ULONGLONG changed = 0;
    bool hashed = false;   // hash holds the bytes' hash
    ULONGLONG hash = 0;
};

// The file at path as it stands now.
FileStamp StampOf(const std::string& path);
bool SameStamp(const FileStamp& a, const FileStamp& b);
// The file at path is as expected says: the same stamp, or the same size, time
// and bytes under a new change time, which expected then takes, so that the
// bytes are not read again at the next look.
bool FileMatchesStamp(const std::string& path, FileStamp& expected);
// The hash that FileStamp keeps of a file's bytes.
ULONGLONG HashOfBytes(const char* data, size_t size, ULONGLONG hash = 14695981039346656037ull);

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

// The shown page's file as it was last read or written, and whether the page
// shows its file whole: a page that does not is read-only and never written over.
struct ShownFile {
    std::string path;
    FileStamp stamp;
    bool readOnly = false;
    std::vector<std::string> readOnlyWarned;   // files the user was told are shown read-only
};
