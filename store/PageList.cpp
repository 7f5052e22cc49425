// Page list: a chain of pages reached from its tail, and the main settings key.
#include "store/PageList.h"
#include "store/PageNames.h"
#include "store/RegistryChanges.h"
#include "store/RegistryPaths.h"
#include "store/SystemLibrary.h"
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

// Keeps the pages as a doubly linked list held by its tail, owns them, and stores them with the
// window settings in the registry. Load reads the main values, then one page per subkey of the
// pages key, then relinks the pages by their stored order. Save goes the other way: main values,
// then each page with its position as its order, then the deletion of keys that no page names.
// That last step runs when unlistedKeys is set, which a removal, a rename to another key or a
// failed page write does.
PageList::~PageList()
{
    while (tail) {
        Page* before = AsPage(tail->Prev());
        delete tail;
        tail = before;
    }
    delete[] folder;
    delete[] version;
}

void PageList::SetFolder(const char* text)
{
    ReplaceString(folder, text);
    AvoidOtherFilesShortNames();
}

const char* PageList::PagesFolder() const
{
    return folder ? folder : DefaultPageFolder;
}

// Appends '_' until the page's file path is no other file's short name, so "MAIN~1" may become
// "MAIN~1_", or "MAIN~1__" when another page has the first.
void PageList::AvoidOtherFilesShortNames()
{
    if (!folder)
        return;
    for (Page* page = GetAt(0); page; page = AsPage(page->Next())) {
        std::string name = page->GetName();
        auto takenByOther = [&] {
            for (Page* other = GetAt(0); other; other = AsPage(other->Next()))
                if (other != page && SameNameIgnoringCase(other->GetName(), name.c_str()))
                    return true;
            return false;
        };
        auto unusable = [&] {
            std::string path;
            PathForName(folder, name.c_str(), ".txt", path);
            // The clash with other pages is tested once the name has changed; an unchanged name is
            // judged by its path alone.
            return (!path.empty() && IsOtherFilesShortName(path.c_str(), name.c_str())) ||
                   (name != page->GetName() && takenByOther());
        };
        // The bound leaves room for the terminating null in buffers of PageNameCapacity.
        while (name.size() + 1 < static_cast<size_t>(PageNameCapacity) && unusable())
            name += '_';
        if (name != page->GetName())
            page->SetName(name.c_str());
    }
}

// Must run after Load and before Save: Save writes heightsAt96 as 1 whether or not the heights
// were converted. At 144 dpi a stored -20 becomes -13.
void PageList::AdoptEarlierFontHeights(UINT dpi)
{
    if (heightsAt96)
        return;
    heightsAt96 = 1;
    if (!RunsUnderWine() || dpi == 0 || dpi == 96)
        return;
    // A height that did not come from the key is the default, which is already meant for 96 dpi.
    for (Page* page = GetAt(0); page; page = AsPage(page->Next()))
        if (page->fontHeightRead)
            page->fontHeight = Page::StoredHeight(page->fontHeight, dpi);
}

void PageList::SetVersion(const char* text)
{
    ReplaceString(version, text);
}

// The list owns a copy, and the caller keeps its page. The copy takes the source's links too, so
// the source should be an unlinked page.
void PageList::Append(const Page& page)
{
    Page* added = new Page(page);
    if (tail) {
        tail->SetNext(added);
        added->SetPrev(tail);
    }
    ++count;
    tail = added;
}

void PageList::RemoveAt(int index)
{
    Page* page = GetAt(index);
    if (!page)
        return;
    Page* before = AsPage(page->Prev());
    Page* after = AsPage(page->Next());
    if (before)
        before->SetNext(after);
    if (after)
        after->SetPrev(before);
    else
        tail = before;
    --count;
    delete page;
    // The page's registry key outlives it until the next Save deletes it.
    unlistedKeys = true;
}

Page* PageList::GetAt(int index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    Page* page = tail;
    // Walks back from the tail: with 5 pages, index 1 takes 3 steps.
    for (int steps = count - 1 - index; steps > 0; --steps)
        page = AsPage(page->Prev());
    return page;
}

Page* PageList::FindFirst(const char* text, bool (*same)(const char*, const char*)) const
{
    for (int i = 0; i < count; ++i) {
        Page* page = GetAt(i);
        if (same(page->GetName(), text))
            return page;
    }
    return nullptr;
}

Page* PageList::FindByName(const char* text) const
{
    return FindFirst(text, [](const char* name, const char* wanted) { return strcmp(name, wanted) == 0; });
}

Page* PageList::FindByNameIgnoringCase(const char* text) const
{
    return FindFirst(text, SameNameIgnoringCase);
}

void PageList::CreateDefaultPages()
{
    Page page;
    for (const char* name : {"Main", "Info", "Temp"}) {
        page.SetName(name);
        Append(page);
    }
    width = DefaultWidth;
    height = DefaultHeight;
}

void PageList::Save()
{
    if (!IsOpen() && !Open(HKEY_CURRENT_USER, MainKeyPath))
        Create(HKEY_CURRENT_USER, MainKeyPath);
    WriteDword("x", static_cast<DWORD>(x));
    WriteDword("y", static_cast<DWORD>(y));
    WriteDword("width", static_cast<DWORD>(width));
    WriteDword("height", static_cast<DWORD>(height));
    WriteString("version", version);
    WriteDword("language", static_cast<DWORD>(language));
    WriteDword("heightsAt96", 1);
    Close();

    int index = 0;
    for (Page* page = GetAt(0); page; page = AsPage(page->Next()), ++index) {
        // Set before the page's Save, which compares it with the stored value: after the first of
        // three pages is removed, the other two go from 1 and 2 to 0 and 1 and are written.
        page->order = static_cast<DWORD>(index);
        // A page that now names another key leaves its old key behind.
        const char* before = page->GetStoredName();
        // Compared before the page's Save, which replaces the stored name with the new one.
        if (before && !SameNameIgnoringCase(before, page->GetName()))
            unlistedKeys = true;
        page->Save();
        // No stored name here means that a write failed and the page no longer knows its key, so
        // the real keys are compared with the list.
        if (!page->GetStoredName())
            unlistedKeys = true;
    }
    // Stays set when a deletion fails, so the next Save tries again.
    if (unlistedKeys)
        unlistedKeys = !RemoveUnlistedKeys();
}

void PageList::ForgetStored()
{
    for (Page* page = GetAt(0); page; page = AsPage(page->Next()))
        page->ForgetStored();
    unlistedKeys = true;
}

bool PageList::RemoveUnlistedKeys()
{
    HKEY pagesKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PagesKeyPath, 0, KEY_READ, &pagesKey) != ERROR_SUCCESS)
        return false;
    // The names are gathered first because deleting a key during the enumeration would shift the
    // indexes of those after it.
    std::vector<std::string> unlisted;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = ARRAYSIZE(name);
        LONG result = RegEnumKeyExA(pagesKey, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS && !FindByNameIgnoringCase(name))
            unlisted.push_back(name);
    }
    RegCloseKey(pagesKey);
    bool removed = true;
    for (const std::string& key : unlisted) {
        std::string path = std::string(PagesKeyPath) + "\\" + key;
        // The earlier result stands last, so one failure does not keep the remaining keys from
        // being tried.
        removed = MayChangeRegistry() && DeleteKeyWithSubkeys(HKEY_CURRENT_USER, path.c_str()) == ERROR_SUCCESS && removed;
    }
    return removed;
}

void PageList::Load()
{
    if (!Open(HKEY_CURRENT_USER, MainKeyPath)) {
        CreateDefaultPages();
        return;
    }
    // The cast keeps the bits, so a negative position survives: -8 is stored as 0xFFFFFFF8 and
    // read back as -8.
    ReadDword("x", reinterpret_cast<DWORD&>(x), 0);
    ReadDword("y", reinterpret_cast<DWORD&>(y), 0);
    ReadDword("width", reinterpret_cast<DWORD&>(width), DefaultWidth);
    ReadDword("height", reinterpret_cast<DWORD&>(height), DefaultHeight);
    ReadDword("language", reinterpret_cast<DWORD&>(language), 0);
    ReadDword("heightsAt96", heightsAt96, 0);
    Close();

    HKEY pagesKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PagesKeyPath, 0, KEY_ALL_ACCESS, &pagesKey) != ERROR_SUCCESS) {
        CreateDefaultPages();
        return;
    }
    LoadPages(pagesKey);
    RegCloseKey(pagesKey);
    SortByOrder();

    // The program always needs a page to show: an empty "pages" key gives the defaults.
    if (count == 0)
        CreateDefaultPages();
}

void PageList::LoadPages(HKEY pagesKey)
{
    DWORD subkeys = 0;
    if (RegQueryInfoKeyA(pagesKey, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        subkeys = 0;
    for (DWORD i = 0; i < subkeys; ++i) {
        char name[PageNameCapacity];
        DWORD length = PageNameCapacity;
        // A key name too long for the buffer fails here and is skipped.
        if (RegEnumKeyExA(pagesKey, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        Page page;
        page.SetName(name);
        // Needs the key's own name to open it, so it comes before the name is cleaned below.
        page.Load();
        lstrcpynA(name, page.GetName(), PageNameCapacity);
        EndAtCharacter(name);
        // The name also makes the page's file name: a hand-edited key such as
        // "..\x" or "a:b" must not reach outside the folder or into a stream.
        ReplaceChars(name, FileNameForbiddenChars, '.');
        AvoidDeviceName(name, PageNameCapacity);
        // Nor one that the system reads as another path ("..", "Main.").
        AvoidUnsafePathName(name, PageNameCapacity);
        // Cleaning can make two keys' names equal, as with "a:b" and "a.b"; the first one
        // enumerated is kept.
        if (FindByNameIgnoringCase(name))
            continue;
        page.SetName(name);
        Append(page);
    }
}

void PageList::SortByOrder()
{
    std::vector<Page*> pages;
    for (Page* page = GetAt(0); page; page = AsPage(page->Next()))
        pages.push_back(page);
    // Pages without an order hold 0xFFFFFFFF and go last, in the order they were read: 2, none, 0
    // becomes 0, 2, none.
    std::stable_sort(pages.begin(), pages.end(), [](const Page* a, const Page* b) { return a->order < b->order; });
    Page* before = nullptr;
    for (Page* page : pages) {
        page->SetPrev(before);
        // Clears the old link, so the last page ends the chain.
        page->SetNext(nullptr);
        if (before)
            before->SetNext(page);
        before = page;
    }
    tail = before;
}
