// PageList: the pages in index order and the program's main settings.
#pragma once
#include "store/Page.h"

class PageList final : public RegistryObject {
public:
    // The main window's size on a first start.
    static constexpr LONG DefaultWidth = 350;
    static constexpr LONG DefaultHeight = 450;

    PageList() = default;
    PageList(const PageList&) = delete;
    PageList& operator=(const PageList&) = delete;
    ~PageList();

    // The folder of the page files; a page whose name there is another file's
    // short name is given another name at once (AvoidOtherFilesShortNames).
    void SetFolder(const char* text);
    const char* GetFolder() const { return folder; }
    // The folder every path of the pages is built from: the one set, else
    // DefaultPageFolder.
    const char* PagesFolder() const;
    void SetVersion(const char* text);
    const char* GetVersion() const { return version; }

    void Append(const Page& page);      // keeps a copy at index GetCount() - 1
    void RemoveAt(int index);
    Page* GetAt(int index) const;
    Page* FindByName(const char* text) const;          // exact bytes
    Page* FindByNameIgnoringCase(const char* text) const;
    Page* GetCurrent() const { return GetAt(currentIndex); }
    int GetCount() const { return count; }
    void CreateDefaultPages();

    // Writes the main settings, then the keys of the listed pages (only the
    // values that changed), and only then removes the keys of pages no longer
    // listed: a save cut short at any call leaves every page in the registry
    // that was there before it or is listed now.
    void Save() override;
    void Load() override;
    // Makes the next Save write everything again, as if nothing were stored.
    void ForgetStored();
    // Font heights are kept as at 96 DPI, and the settings say so from the
    // first save of this version on (heightsAt96). The earlier program, not
    // aware of the DPI, stored the heights it drew with: Windows gave it 96
    // DPI and stretched its window, so those are 96-DPI heights already, but
    // Wine gave it the real DPI. Under Wine, heights read without the mark
    // are taken as at dpi, the DPI the program now runs at, so the text keeps
    // its size on the screen.
    void AdoptEarlierFontHeights(UINT dpi);

    Page* tail = nullptr;
    int count = 0;
    char* folder = nullptr;
    char* version = nullptr;
    LONG x = 0;
    LONG y = 0;
    LONG width = 0;
    LONG height = 0;
    int currentIndex = 0;
    DWORD pinned = 0;
    LONG language = 0;
    DWORD heightsAt96 = 0;

private:
    void LoadPages(HKEY pagesKey);
    // Puts "_" after each page name that in the folder is another file's short
    // name, until it is none and names no other page: a longer name is no
    // short name.
    void AvoidOtherFilesShortNames();
    // Pages with a stored place first, in that order; the others after them
    // in the order they came.
    void SortByOrder();
    // Deletes every key below "pages" that names no listed page; false when
    // one stayed.
    bool RemoveUnlistedKeys();
    // Set while a key may name a page that is no longer listed.
    bool unlistedKeys = true;
    // The first page, from index 0 on, whose name same() finds equal to text.
    Page* FindFirst(const char* text, bool (*same)(const char*, const char*)) const;
};
