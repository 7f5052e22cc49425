// AppState: the one record of the program's windows, menus and run-time state.
#pragma once
#include "store/HotKeySetting.h"
#include "store/PageList.h"
#include <string>

// One row of the language table.
struct LanguageEntry {
    const char* displayName;
    const char* moduleFile;
    UINT command;
};

constexpr int LanguageCount = 3;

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
    void RenameCurrentPage(const char* name);
    bool DeletePage(int index);
    // Tells the user that page's text could not be written to its file.
    void WarnTextNotSaved(const Page& page, DWORD error);
    // SaveTextIfModified, with the warning when the text could not be written.
    bool SaveTextOrWarn();

    // Page text files (notebook/PageText.cpp). The bool results report whether
    // the text reached the file; GetLastError then tells why not.
    void BuildPageTextPath(std::string& buffer, const Page& page) const;
    bool WriteEditText(const char* path);
    bool SavePageText(const Page& page);
    bool SaveTextIfModified();
    void LoadPageText(const Page& page);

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
    HWND editControl = nullptr;
    HWND rebar = nullptr;
    HWND pinToolbar = nullptr;
    HWND pageToolbar = nullptr;
    PageList pageList;
    HMENU systemMenu = nullptr;
    HMENU bookmarksMenu = nullptr;
    HMENU languageMenu = nullptr;
    BYTE textModified = 0;
    HMODULE resourceModule = nullptr;
    LanguageEntry languages[LanguageCount] = {};

    // The hot key's setting, its two identifiers (a change registers the new
    // key under the one not in use), the one in use, and whether it could be
    // registered: without it the window must stay reachable from the task bar.
    HotKeySetting hotKey;
    ATOM hotKeyAtom = 0;
    ATOM spareHotKeyAtom = 0;
    ATOM hotKeyId = 0;
    bool hotKeyRegistered = false;
    // Set once the session-end save has run: nothing is written after it, and
    // no message box may block the log-off.
    bool sessionEnded = false;
};

// Set once at start-up, before the first window exists.
extern AppState* gAppState;
