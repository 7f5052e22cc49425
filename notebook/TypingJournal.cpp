// The typing journal's file: a head with the text the changes start from,
// then one record per change, each with a check, so that a record cut short
// by a kill or a power cut ends the journal there and is never applied half.
#include "notebook/TypingJournal.h"
#include "app/AppState.h"
#include "app/Messages.h"
#include "notebook/FileHandle.h"
#include "notebook/PageHistory.h"
#include "notebook/PageText.h"
#include "notebook/PlainFolder.h"
#include "notebook/UndoHistory.h"
#include "notebook/WrittenFiles.h"
#include "store/AnsiText.h"
#include "store/PageNames.h"
#include "store/ThisCopy.h"
#include "res/resource.h"
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {
constexpr char JournalPrefix[] = "typing ";
constexpr char JournalSuffix[] = ".journal";
constexpr char JournalMagic[8] = {'Q', 'P', 'J', 'O', 'U', 'R', '1', '\n'};
constexpr DWORD UnitsAreCharactersFlag = 1;
constexpr DWORD RecordTag = 0x4A525051;
// A record of no change: a save copied the text as the changes before it left it.
constexpr LONG CopyMark = -1;

struct JournalHead {
    char magic[8];
    DWORD flags;
    DWORD codePage;   // places count characters of this code page, with the flag
    DWORD baseLength;
    DWORD check;   // of the base
};

struct RecordHead {
    DWORD tag;
    LONG start;
    LONG removedUnits;
    DWORD length;  // of the inserted bytes that follow
    DWORD check;   // of the fields above and the inserted bytes
};

DWORD CheckOf(const char* data, size_t size, ULONGLONG seed = HashOfBytes(nullptr, 0))
{
    return static_cast<DWORD>(HashOfBytes(data, size, seed));
}

DWORD RecordCheck(const RecordHead& head, const char* inserted)
{
    const ULONGLONG fields = HashOfBytes(reinterpret_cast<const char*>(&head), offsetof(RecordHead, check));
    return CheckOf(inserted, head.length, fields);
}

bool WriteAll(HANDLE file, const std::string& bytes)
{
    DWORD done = 0;
    return bytes.empty() ||
           (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size());
}

std::string HeadBytes(const std::string& base, bool unitsAreCharacters)
{
    JournalHead head = {};
    memcpy(head.magic, JournalMagic, sizeof(head.magic));
    head.flags = unitsAreCharacters ? UnitsAreCharactersFlag : 0;
    head.codePage = GetACP();
    head.baseLength = static_cast<DWORD>(base.size());
    head.check = CheckOf(base.data(), base.size());
    return std::string(reinterpret_cast<const char*>(&head), sizeof(head)) + base;
}

// The byte where units units after the byte from end.
size_t UnitEnd(const std::string& text, size_t from, LONG units, bool characters)
{
    if (!characters)
        return std::min(text.size(), from + static_cast<size_t>(units));
    size_t at = from;
    for (; units > 0 && at < text.size(); --units)
        at += at + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
    return std::min(at, text.size());
}

bool IsFolder(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) || IsFolder(path);
}
}

std::string JournalFileName()
{
    return JournalPrefix + ThisMachineName() + JournalSuffix;
}

bool IsJournalFileName(const char* name)
{
    const size_t length = strlen(name), prefix = strlen(JournalPrefix), suffix = strlen(JournalSuffix);
    if (length <= prefix + suffix || _strnicmp(name, JournalPrefix, prefix) != 0 ||
        lstrcmpiA(name + length - suffix, JournalSuffix) != 0)
        return false;
    // A machine's name: letters, digits and hyphens.
    for (size_t i = prefix; i < length - suffix; ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    }
    return true;
}

std::string JournalPath(const std::string& pagesFolder, const char* pageName)
{
    const std::string folder = PageHistoryFolder(pagesFolder, pageName);
    return folder.empty() ? folder : folder + "\\" + JournalFileName();
}

bool ReadJournal(const std::string& path, JournalContents& contents)
{
    std::string bytes;
    {
        FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER size = {};
        if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart < LONGLONG(sizeof(JournalHead)) ||
            size.HighPart != 0)
            return false;
        bytes.resize(size.LowPart);
        DWORD done = 0;
        if (!ReadFile(file.Get(), &bytes[0], size.LowPart, &done, nullptr) || done != size.LowPart)
            return false;
    }
    JournalHead head;
    memcpy(&head, bytes.data(), sizeof(head));
    const bool characters = (head.flags & UnitsAreCharactersFlag) != 0;
    // Characters of another code page would put each change elsewhere.
    if (memcmp(head.magic, JournalMagic, sizeof(head.magic)) != 0 || (characters && head.codePage != GetACP())) {
        contents.unreadable = true;
        return false;
    }
    // A head cut short: the kill came before the first change was whole.
    if (head.baseLength > bytes.size() - sizeof(head) ||
        head.check != CheckOf(bytes.data() + sizeof(head), head.baseLength))
        return false;
    contents.base.assign(bytes, sizeof(head), head.baseLength);
    contents.text = contents.base;
    contents.changes = 0;
    size_t at = sizeof(head) + head.baseLength;
    // The records up to the first that is not whole.
    while (bytes.size() - at >= sizeof(RecordHead)) {
        RecordHead record;
        memcpy(&record, bytes.data() + at, sizeof(record));
        const char* inserted = bytes.data() + at + sizeof(record);
        if (record.tag != RecordTag || record.length > bytes.size() - at - sizeof(record) ||
            record.start < CopyMark || record.removedUnits < 0 || record.check != RecordCheck(record, inserted))
            break;
        at += sizeof(record) + record.length;
        if (record.start == CopyMark) {
            contents.copied.push_back(contents.text);
            continue;
        }
        const size_t from = ByteOfEditUnit(contents.text, record.start, characters);
        const size_t to = UnitEnd(contents.text, from, record.removedUnits, characters);
        contents.text.replace(from, to - from, inserted, record.length);
        ++contents.changes;
    }
    return contents.changes > 0;
}

void TypingJournal::Start(const std::string& journalPath, const std::string& text)
{
    // The journal open until now is in its page file: emptied.
    if (file != INVALID_HANDLE_VALUE && !changes.empty()) {
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
    }
    if (journalPath != path)
        Close();
    path = journalPath;
    failed = path.empty();
    for (const std::string& kept : untouched)
        failed = failed || lstrcmpiA(kept.c_str(), path.c_str()) == 0;
    base = text;
    changes.clear();
}

bool TypingJournal::Open()
{
    if (file != INVALID_HANDLE_VALUE)
        return true;
    if (failed)
        return false;
    failed = true;
    // Only into the page's own history folder as it plainly stands: never
    // through a link to somewhere else.
    const std::string folder = path.substr(0, path.find_last_of('\\'));
    const std::string root = folder.substr(0, folder.find_last_of('\\'));
    if (!MakeFolder(root) || !MakeFolder(folder) || !PlainFolder(folder).IsPlain())
        return false;
    file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The purge takes the history folder for this copy's only when noted.
    NoteWrittenFile(root.substr(0, root.find_last_of('\\')), folder);
    failed = false;
    unitsAreCharacters = EditUnitsAreCharacters();
    return true;
}

bool TypingJournal::Rewrite()
{
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || !SetEndOfFile(file))
        return false;
    return changes.empty() || (WriteAll(file, HeadBytes(base, unitsAreCharacters)) && WriteAll(file, changes));
}

void TypingJournal::Record(LONG start, LONG removedUnits, const std::string& inserted)
{
    const bool first = changes.empty();
    if (path.empty() || !Open())
        return;
    RecordHead head = {RecordTag, start, removedUnits, static_cast<DWORD>(inserted.size()), 0};
    head.check = RecordCheck(head, inserted.data());
    std::string record(reinterpret_cast<const char*>(&head), sizeof(head));
    record += inserted;
    changes += record;
    // The first change after a save writes the text it starts from.
    if (first ? !Rewrite() : !WriteAll(file, record)) {
        Close();
        failed = true;
    }
}

size_t TypingJournal::MarkCopy()
{
    if (!changes.empty())
        Record(CopyMark, 0, std::string());
    return changes.size();
}

void TypingJournal::Saved(const std::string& text, size_t mark)
{
    base = text;
    changes.erase(0, std::min(mark, changes.size()));
    if (file == INVALID_HANDLE_VALUE)
        return;
    if (!Rewrite()) {
        Close();
        failed = true;
        return;
    }
    FlushFileBuffers(file);
}

void TypingJournal::Flush()
{
    if (file != INVALID_HANDLE_VALUE)
        FlushFileBuffers(file);
}

void TypingJournal::Close()
{
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
}

namespace {
// Empties a journal whose changes are now in the page file or among its
// earlier texts.
void EmptyJournal(const std::string& path)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}
}

void AppState::ApplyTypingJournals()
{
    const char* folder = pageList.PagesFolder();
    for (Page* page = pageList.GetAt(0); page; page = AsPage(page->Next())) {
        const std::string path = JournalPath(folder, page->GetName());
        JournalContents contents;
        if (path.empty() || !PlainFolder(path.substr(0, path.find_last_of('\\'))).IsPlain())
            continue;
        if (!ReadJournal(path, contents)) {
            if (contents.unreadable)
                journal.Keep(path);
            continue;
        }
        std::string pagePath;
        BuildPageTextPath(pagePath, *page);
        PageRead read;
        if (!IsReservedDeviceName(page->GetName()))
            ReadPageFile(pagePath, read);
        // Only over the very text the changes started from, or one that a
        // save ended by the kill had written: a file that another program
        // changed since keeps that program's text.
        const bool readWhole = read.error == 0 && read.reason == 0;
        bool placed = contents.text == contents.base || (readWhole && read.text == contents.text);
        const bool fits = readWhole && (read.text == contents.base ||
                                        std::find(contents.copied.begin(), contents.copied.end(), read.text) !=
                                            contents.copied.end());
        if (!placed && fits) {
            VersionKeep before;
            history.Prepare(before, folder, page->GetName());
            KeepTextVersion(before, read.text);
            history.Note(before, folder);
            TextSave save;
            save.path = pagePath;
            save.text = contents.text;
            save.checkStamp = true;
            save.expected = read.stamp;
            history.Prepare(save.version, folder, page->GetName());
            RunTextSave(save);
            history.Note(save.version, folder);
            placed = save.written;
            if (!save.kept.empty())
                NoteKeptVersion(save.kept, false);
        }
        if (!placed) {
            // Kept whether or not earlier texts are kept otherwise: it is
            // the user's text.
            VersionKeep keep;
            history.Prepare(keep, folder, page->GetName());
            if (keep.folder.empty())
                keep.folder = PageHistoryFolder(folder, page->GetName());
            KeepTextVersion(keep, contents.text);
            history.Note(keep, folder);
            std::string kept = keep.kept;
            if (kept.empty() && keep.error == ERROR_SUCCESS) {
                const std::vector<HistoryEntry> versions = ListVersions(keep.folder);
                if (!versions.empty())
                    kept = versions.front().path;
            }
            placed = !kept.empty();
            if (placed)
                AddNotice(InterfaceText(IDS_JOURNAL_KEPT) + L"\n\n" + AnsiToWide(kept.c_str()), false);
        }
        if (placed)
            EmptyJournal(path);
        else
            journal.Keep(path);
    }
}
