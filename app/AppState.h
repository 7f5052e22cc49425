// AppState: the one record of the program's windows, menus and run-time state.
#pragma once
#include "app/CaptureKey.h"
#include "app/Dpi.h"
#include "app/HotKey.h"
#include "app/LongLineView.h"
#include "app/Theme.h"
#include "notebook/AutoSave.h"
#include "notebook/LineMerge.h"
#include "notebook/PageListFile.h"
#include "notebook/PageSync.h"
#include "notebook/TypingJournal.h"
#include "notebook/UndoHistory.h"
#include "store/HotKeySetting.h"
#include "store/PageList.h"
#include <string>
#include <vector>

// One row of the language table.
struct LanguageEntry {
    const char* displayName;
    const char* moduleFile;
    UINT command;
};

constexpr int LanguageCount = 3;

// The row's name in UTF-16: its bytes are code page 1251 on every system.
std::wstring LanguageDisplayName(const LanguageEntry& entry);

class AppState {
public:
    AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;
    ~AppState() = default;

    // Page operations (notebook/PageOperations.cpp). The bool results are false
    // when the modified text of the page being left could not be written: the
    // user has been warned and that page stays current with its text.
    bool SelectPage(int index);
    bool AddPage(const Page& page);
    // The page and its tab at the end, the shown page left as it is.
    void AddPageAtEnd(const Page& page);
    // Writes the shown text to the file of the new name first; false, after
    // the warning, when it could not, and the page keeps its old name.
    bool RenameCurrentPage(const char* name);
    bool DeletePage(int index);
    // Tells the user that page's text could not be written to its file.
    void WarnTextNotSaved(const Page& page, DWORD error);
    // SaveTextIfModified, with the warning when the text could not be written.
    bool SaveTextOrWarn();
    // For a close: SaveTextIfModified, and when the text could not be written,
    // the user's choice to close all the same (true) or to stay (false).
    bool SaveTextOrAskToClose();

    // Page text files (notebook/PageText.cpp). The bool results report whether
    // the text reached the file; GetLastError then tells why not.
    void BuildPageTextPath(std::string& buffer, const Page& page) const;
    // The file a page of that name would have.
    void BuildPageTextPath(std::string& buffer, const char* name) const;
    // The export: the edit control's text to any path, with the same safe
    // save as a page (a temporary file beside it, then moved over it).
    bool WriteEditText(const char* path);
    bool SavePageText(const Page& page);
    bool SaveTextIfModified();
    void LoadPageText(const Page& page);
    // The edit control's text, saved as the page called name would save it.
    bool SaveTextUnderName(const char* name);
    // At start: no version stays a second name of its page file (SeparateFromPageFile).
    void SeparateVersionsFromPageFiles();
    // At start: each page's typing journal of this machine goes into its page
    // file where it fits it, else into its earlier texts, and the user is told
    // (notebook/TypingJournal.cpp).
    void ApplyTypingJournals();

    // A file of that page name that no page shows any more is moved aside to
    // a name that says so (notebook/EarlierFiles.cpp); kept is its new path,
    // empty when there was no such file. False when it could not be moved.
    bool KeepEarlierFile(const char* name, std::string& kept);

    // The page list, the shown page's view and the main settings into the
    // registry, as they are now (app/AppState.cpp). Writes only what changed.
    void SaveSettings();
    // Automatic saves and other programs' changes (notebook/AutoSave.cpp).
    void NoteTextChanged();
    void OnAutoSaveTimer(UINT_PTR timer);
    void AutoSaveNow();
    void TakeAutoSaveResult(TextSave& save, unsigned generation);
    // SaveTextIfModified for a hide, which warns only of a failure not yet told.
    bool SaveAtHide();
    // Waits for the writer thread, if it runs, and takes in its result.
    void WaitForBackgroundSave();
    // Shows the page file's new text, or merges it with the user's, when
    // another program changed it since it was read or written; the notices
    // that gives are shown now only when tellNow says so.
    void CheckPageFile(bool tellNow = true);
    // Shows the notices kept for the user once the window is in front.
    void ShowNotices();
    // A notice not shown now waits for the next show of the window.
    void AddNotice(const std::wstring& text, bool showNow = true);
    // Tells the user where another program's version of the page file was kept.
    void NoteKeptVersion(const std::string& kept, bool showNow = true);
    // The shown text into the page's earlier texts, before the page file's
    // new text replaces it.
    void KeepShownText(const Page& page);

    // The shown page follows its file (notebook/PageSync.cpp): the pages
    // folder's watcher, its messages and timers, and the line merge.
    void StartFollowingFolder();
    void StopFollowingFolder();
    void OnPagesFolderChanged();
    void OnSyncTimer(UINT_PTR timer);
    // A box or dialog of the program closed: a look that waited for it comes now.
    void OnMainWindowEnabled(bool enabled);
    // A notice naming a page, told once the user has not typed for a
    // moment (ShowNoticesWhenQuiet) or at the next show.
    void AddSyncNotice(UINT textId, const char* pageName);
    void ShowNoticesWhenQuiet();
    // The shown page's text as it was just read from or written to its file.
    void NoteBaseText(const std::string& text);
    // When another program changed the shown page's file, merges its new
    // text with the edited one into the edit control, for the save that
    // follows; false when the file is as known or there is nothing to merge
    // with (no known base, a file gone or not readable whole).
    bool MergeOutsideChange(Page& page);
    // A text of the page into its earlier texts in folder (the pages folder
    // when null): false when it is not there.
    bool KeepEarlierText(const char* pageName, const std::string& text, const char* folder = nullptr);
    // Writes text over the page's file at path, read at expected, as a save
    // does: the text it replaces kept first, nothing written when another
    // program changed the file since.
    TextSave SaveOverFile(const char* pageName, const std::string& path, const std::string& text,
                          const FileStamp& expected, const char* folder = nullptr);
    // The shown text replaced by a merge's, as one undo step, the view kept.
    void ReplaceShownText(Page& page, const std::string& before, const MergeResult& merged);
    // Sync engines' conflict copies of the listed pages' files are merged
    // into their pages, and once saved become earlier texts of them.
    void MergeConflictCopies();
    void MergeConflictCopy(Page& page, const std::string& copyPath);

    // The page list that travels with the pages folder (notebook/PageListSync.cpp):
    // merged with this copy's list at start and when the folder changes; each
    // add, rename and delete made here written into it at once.
    void SyncPageList();
    bool ApplyListRecord(const PageListRecord& record);
    // The page at index takes the name a rename of another copy gave it, its
    // file and earlier texts with it; false when it keeps its name.
    bool RenameListedPage(int index, const std::string& newName);
    void WritePageList(const PageListRecord* record = nullptr);
    void NotePageRenamed(const char* oldName, const char* newName);
    void NotePageDeleted(const char* name);
    std::string PageListPath() const;
    bool PageListTravels() const;
    PageListFile ListToWrite(const PageListFile& file) const;

    // The pages folder (notebook/PagesFolderMove.cpp): stores target as this
    // copy's pages folder and moves every listed page's file and earlier
    // texts there, a file there already merged with the page's; report says
    // what moved and what could not. False when anything stayed behind.
    bool MovePagesFolder(const std::string& target, std::wstring& report);
    PageFileMove MovePageFile(const Page& page, const std::string& from, const std::string& to);

    // Undo and redo of the shown page (notebook/UndoHistory.cpp): false when
    // there is no step to undo or redo. The caret ends after the text put
    // back or redone, with nothing selected.
    bool UndoEdit();
    bool RedoEdit();
    // Replaces the units [start, end) of the shown page with text as one
    // step of its own, the caret after it: for text the program inserts.
    void ReplaceTextAsStep(LONG start, LONG end, const char* text);
    // One step back (an undo) or forward (a redo).
    bool StepThroughHistory(bool redo);

    // Pinning (app/Toolbars.cpp).
    void SetPinned(DWORD state);

    // Interface languages (notebook/Languages.cpp).
    HMODULE LoadLanguageModule(int row);
    bool IsLanguageAvailable(int row);
    bool SelectLanguage(int row);
    void ReleaseLanguageModule();
    bool SwitchLanguage(int row);
    void LabelMenus();

    int dialogMode = 0;
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HWND tabControl = nullptr;
    HWND editControl = nullptr;   // the one that shows the page (longLines)
    HWND rebar = nullptr;
    HWND pinToolbar = nullptr;
    HWND pageToolbar = nullptr;
    PageList pageList;
    HMENU systemMenu = nullptr;
    HMENU bookmarksMenu = nullptr;
    HMENU languageMenu = nullptr;
    BYTE textModified = 0;
    // The main window's DPI, which scales every pixel size the program sets.
    DisplayScale displayScale;
    HMODULE resourceModule = nullptr;
    LanguageEntry languages[LanguageCount] = {};

    ShowHotKey hotKey;
    // The second key, which adds the clipboard's text to a page (app/CaptureKey.cpp).
    CaptureKey capture;
    // Set once the session-end save has run: nothing is written after it, and
    // no message box may block the log-off.
    bool sessionEnded = false;

    // The shown page's file as it was last read or written (notebook/PageText.cpp).
    ShownFile shownFile;
    AutoSaveState autoSave;
    PageSyncState sync;
    std::wstring notices;         // told once the window is in front
    // The second edit control, for pages with a line too long to wrap.
    LongLineView longLines;
    // The pages' earlier texts (notebook/PageHistory.cpp).
    HistoryState history;
    // Each page's undo and redo steps (notebook/UndoHistory.cpp).
    UndoHistory undo;
    // The colours in use: light, dark or high contrast (app/Theme.cpp).
    Theme theme;
    // The shown page's changes on disk as they happen (notebook/TypingJournal.cpp).
    TypingJournal journal;
};

// Set once at start-up, before the first window exists.
extern AppState* gAppState;
