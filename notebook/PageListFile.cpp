// The page list file: one line a page or record, fields between tabs (no page
// name holds one: file names cannot), CR LF, the names' bytes as they are.
#include "notebook/PageListFile.h"
#include "notebook/ConflictCopies.h"
#include "notebook/FileHandle.h"
#include <cstdlib>

namespace {
// Reads, writes and merges a list of pages, each with the time it was added, and records of
// renames and deletions. Read fills both lists, Union merges another list into them, and Write
// puts out what Text builds. Live weighs a page's added time against the records under its name,
// so a deletion counts while the page's entry is still listed.
constexpr char Head[] = "quirpad page list 1";

std::vector<std::string> Fields(const std::string& line)
{
    // Empty fields count: a tab at each end of "A" gives three fields. Even an empty line gives
    // one, so Read may use f[0] unchecked.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool SameName(const std::string& a, const std::string& b)
{
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}
}

// The ".tmp" name is the one Write uses, which stays behind if the program ends before the move.
bool IsPageListFileName(const std::string& name)
{
    return SameName(name, PageListFileName) || SameName(name, std::string(PageListFileName) + ".tmp") ||
           IsConflictCopyOf(name, PageListFileStem, "", PageListFileExtension);
}

// Names compare byte for byte here, so Union keeps two records that differ only in case.
bool PageListRecord::operator==(const PageListRecord& other) const
{
    return kind == other.kind && time == other.time && writer == other.writer && name == other.name &&
           newName == other.newName;
}

// The two 32-bit halves form one count of 100 ns steps in UTC, so times from different time zones
// compare directly.
ULONGLONG UtcNow()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// After a false return both lists are empty: they are cleared first, and nothing is added before
// the head line has matched. An empty file gives false too.
bool PageListFile::Read(const std::string& path)
{
    pages.clear();
    records.clear();
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    // A page list is small; anything larger is no list of the program's.
    DWORD size = GetFileSize(file.Get(), nullptr);
    if (size == INVALID_FILE_SIZE || size > 4 * 1024 * 1024)
        return false;
    std::string text(size, '\0');
    DWORD done = 0;
    if (size && !(ReadFile(file.Get(), &text[0], size, &done, nullptr) && done == size))
        return false;
    size_t start = 0;
    bool headSeen = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!headSeen) {
            if (line != Head)
                return false;
            headSeen = true;
            continue;
        }
        std::vector<std::string> f = Fields(line);
        if (f[0] == "page" && f.size() == 3 && !f[2].empty()) {
            // A time without leading digits reads as 0, so a record of that name with any later
            // time outweighs the page.
            pages.push_back({f[2], _strtoui64(f[1].c_str(), nullptr, 10)});
        } else if ((f[0] == "renamed" && f.size() == 5) || (f[0] == "deleted" && f.size() == 4)) {
            PageListRecord record;
            record.kind = f[0] == "renamed" ? PageListRecord::Kind::Renamed : PageListRecord::Kind::Deleted;
            record.time = _strtoui64(f[1].c_str(), nullptr, 10);
            record.writer = f[2];
            record.name = f[3];
            if (f.size() == 5)
                record.newName = f[4];
            records.push_back(record);
        }
        // Lines of a later kind are passed over.
    }
    return headSeen;
}

std::string PageListFile::Text() const
{
    std::string text = std::string(Head) + "\r\n";
    for (const ListedPage& page : pages)
        text += "page\t" + std::to_string(page.added) + "\t" + page.name + "\r\n";
    for (const PageListRecord& r : records) {
        const bool renamed = r.kind == PageListRecord::Kind::Renamed;
        text += std::string(renamed ? "renamed" : "deleted") + "\t" + std::to_string(r.time) + "\t" + r.writer + "\t" +
                r.name + (renamed ? "\t" + r.newName : std::string()) + "\r\n";
    }
    return text;
}

// The text goes to a second file first, so a failed write leaves the list at path as it was.
bool PageListFile::Write(const std::string& path) const
{
    const std::string text = Text();
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        // Opened without sharing, the file could not be moved while open, so its handle lives only
        // in this block.
        FileHandle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
        DWORD done = 0;
        written = file.IsValid() &&
                  WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr) &&
                  done == text.size() && FlushFileBuffers(file.Get());
    }
    if (written && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

// The pointer leads into pages and may dangle once a page is added.
ListedPage* PageListFile::Find(const std::string& name)
{
    for (ListedPage& page : pages)
        if (SameName(page.name, name))
            return &page;
    return nullptr;
}

// A page in both lists keeps this list's spelling and takes the later time: 5 here and 9 there
// gives 9. Nothing is removed.
void PageListFile::Union(const PageListFile& other)
{
    for (const ListedPage& page : other.pages) {
        ListedPage* mine = Find(page.name);
        if (!mine)
            pages.push_back(page);
        else if (page.added > mine->added)
            mine->added = page.added;
    }
    for (const PageListRecord& record : other.records) {
        bool known = false;
        for (const PageListRecord& mine : records)
            known = known || mine == record;
        if (!known)
            records.push_back(record);
    }
}

// Only a strictly later record counts: for a page added at 100, a record at 100 leaves it live and
// one at 101 does not. Adding the page again with a newer time revives it.
bool PageListFile::Live(const ListedPage& page) const
{
    for (const PageListRecord& r : records)
        if (SameName(r.name, page.name) && r.time > page.added)
            return false;
    return true;
}
