// Page text files: <folder>\<name>.txt holding the edit control's bytes as they are.
#include "app/AppState.h"

namespace {
// Closes a file handle when the function that opened it returns.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { if (IsValid()) CloseHandle(handle); }
    bool IsValid() const { return handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle; }
private:
    HANDLE handle;
};

// Keeps the error of the failing call across the clean-up that follows it.
bool FailWith(DWORD error)
{
    SetLastError(error);
    return false;
}

// Windows refuses to replace a read-only file or a folder; Wine's rename
// would replace the file, so both are refused here before anything is written.
bool IsReplaceable(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return FailWith(ERROR_ACCESS_DENIED);
    return true;
}

// Moves the written text over the page file. Windows refuses while another
// program holds the page file open without delete sharing, which Wine's rename
// does not check, so a probe asks first; Wine refuses while any program holds
// it open at all.
bool MoveOver(const std::string& temporary, const std::string& path)
{
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        FileHandle probe(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe.IsValid())
            return false;
    }
    return MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// A program that reads the page file just then (an indexer, a virus scanner,
// a backup) lets go of it within moments, so a move refused for sharing is
// tried again for a short while before the save counts as failed.
constexpr int ReplaceAttempts = 10;
constexpr DWORD ReplaceRetryMs = 50;

bool ReplaceWithRetries(const std::string& temporary, const std::string& path)
{
    for (int attempt = 1;; ++attempt) {
        if (MoveOver(temporary, path))
            return true;
        DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || attempt == ReplaceAttempts)
            return FailWith(error);
        Sleep(ReplaceRetryMs);
    }
}
}

void AppState::BuildPageTextPath(std::string& buffer, const Page& page) const
{
    const char* folder = pageList.GetFolder();
    buffer.assign(folder ? folder : "c:\\temp");
    buffer.append("\\").append(page.GetName()).append(".txt");
}

bool AppState::WriteEditText(const char* path)
{
    // The text is copied out before the file is created, so that a failure to
    // get memory for it never empties the target.
    int length = GetWindowTextLengthA(editControl);
    HGLOBAL text = nullptr;
    if (length > 0) {
        text = GlobalAlloc(GMEM_ZEROINIT, length + 1);
        if (!text)
            return FailWith(ERROR_NOT_ENOUGH_MEMORY);
        // The count copied, which can be below the length asked for when the
        // text holds double-byte characters; none copied is a failure.
        length = GetWindowTextA(editControl, static_cast<char*>(text), length + 1);
        if (length == 0) {
            GlobalFree(text);
            return FailWith(ERROR_READ_FAULT);
        }
    }

    bool written = false;
    DWORD error = ERROR_SUCCESS;
    {
        FileHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid()) {
            error = GetLastError();
        } else {
            DWORD done = 0;
            written = length <= 0 ||
                      (WriteFile(file.Get(), text, length, &done, nullptr) && done == DWORD(length));
            written = written && FlushFileBuffers(file.Get());
            if (!written)
                error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
        }
    }
    if (text)
        GlobalFree(text);
    return written || FailWith(error);
}

bool AppState::SavePageText(const Page& page)
{
    // Written beside the page file and moved over it, so the page file always
    // holds either its old text or the whole new one. The temporary name does
    // not end in ".txt" and so can never be taken for a page's file.
    std::string path;
    BuildPageTextPath(path, page);
    if (!IsReplaceable(path))
        return false;
    std::string temporary = path + ".tmp";
    if (WriteEditText(temporary.c_str()) && ReplaceWithRetries(temporary, path))
        return true;
    DWORD error = GetLastError();
    DeleteFileA(temporary.c_str());
    return FailWith(error);
}

bool AppState::SaveTextUnderName(const char* name)
{
    Page target;
    target.SetName(name);
    return SavePageText(target);
}

bool AppState::SaveTextIfModified()
{
    Page* page = pageList.GetCurrent();
    if (!textModified || !page)
        return true;
    return SavePageText(*page);
}

void AppState::LoadPageText(const Page& page)
{
    std::string path;
    BuildPageTextPath(path, page);
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid()) {
        SetWindowTextA(editControl, "");
        return;
    }
    // A file that opens but cannot be read whole shows as an empty page, and
    // nothing is written over it unless the user types.
    DWORD size = GetFileSize(file.Get(), nullptr);
    HGLOBAL text = size == INVALID_FILE_SIZE ? nullptr : GlobalAlloc(GMEM_ZEROINIT, size + 1);
    DWORD done = 0;
    if (text && ReadFile(file.Get(), text, size, &done, nullptr) && done == size) {
        static_cast<char*>(text)[size] = '\0';
        SetWindowTextA(editControl, static_cast<const char*>(text));
    } else {
        SetWindowTextA(editControl, "");
    }
    if (text)
        GlobalFree(text);
}
