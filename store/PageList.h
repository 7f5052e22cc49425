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

    void SetFolder(const char* text);
    const char* GetFolder() const { return folder; }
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

    void Save() override;
    void Load() override;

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

private:
    void LoadPages(HKEY pagesKey);
    // The first page, from index 0 on, whose name same() finds equal to text.
    Page* FindFirst(const char* text, bool (*same)(const char*, const char*)) const;
};
