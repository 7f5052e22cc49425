// The typing journal: every change of the shown page's text, appended to a
// small file of the page before the message that made it returns, so that a
// process ended at any instant leaves every key it took on disk (the system's
// file cache outlives the process). A save empties it; the next start applies
// what one holds. The file lies in the page's history folder and carries this
// machine's name: a journal that a sync engine brings from another machine is
// never taken for this one's.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// "typing <machine>.journal"; IsJournalFileName knows any machine's.
std::string JournalFileName();
bool IsJournalFileName(const char* name);
// <folder>\history\<page name>\typing <machine>.journal; empty for a name
// that has no history folder of its own (PathForName).
std::string JournalPath(const std::string& pagesFolder, const char* pageName);

// What a journal file holds: the text its changes start from and the text
// they give. False when the file is not a journal or holds no change.
struct JournalContents {
    std::string base;
    std::string text;
    size_t changes = 0;
    // The texts that a save was writing when the journal ended: the page
    // file may hold one of them.
    std::vector<std::string> copied;
    // The file holds something this program cannot read as its journal here
    // (another head, or places in characters of another code page): left as it is.
    bool unreadable = false;
};
bool ReadJournal(const std::string& path, JournalContents& contents);

// The shown page's journal, one member of AppState. Places and lengths are in
// the edit control's units, as the undo steps count them.
class TypingJournal {
public:
    TypingJournal() = default;
    TypingJournal(const TypingJournal&) = delete;
    TypingJournal& operator=(const TypingJournal&) = delete;
    ~TypingJournal() { Close(); }

    // The page shown holds text, as its file does: later changes start from
    // it. The journal open until now is emptied. An empty path keeps none.
    void Start(const std::string& path, const std::string& text);
    // The units [start, start + removedUnits) became inserted.
    void Record(LONG start, LONG removedUnits, const std::string& inserted);
    // The whole text became text (a merge, a restore): a reach past any end.
    void RecordWholeText(const std::string& text) { Record(0, 0x3FFFFFFF, text); }
    // The mark of a save's copy of the text: the changes up to here are in it.
    size_t Mark() const { return changes.size(); }
    // A save that runs beside the window's thread copied the text here: a
    // start after a kill finds the page file at this text, or before it.
    size_t MarkCopy();
    // The text copied at mark is in the page file now: only what came after
    // the copy stays in the journal, which now starts from that text.
    void Saved(const std::string& text, size_t mark);
    // The file goes to the device, not only to the system's cache.
    void Flush();
    void Close();
    // A journal left at start that could not be kept elsewhere is never
    // written over.
    void Keep(const std::string& path) { untouched.push_back(path); }
    const std::string& Path() const { return path; }

private:
    bool Open();
    bool Rewrite();

    std::string path;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool failed = false;       // this journal could not be opened: no retry per key
    bool unitsAreCharacters = false;
    std::string base;
    std::string changes;       // the records since base, as the file holds them
    std::vector<std::string> untouched;
};
