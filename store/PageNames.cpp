// Page name rules shared by the store and the page properties dialog.
#include "store/PageNames.h"
#include "store/AnsiText.h"
#include "store/PageList.h"
#include <windows.h>
#include <cstring>
#include <cwchar>
#include <string>

void ReplaceChars(char* text, const char* set, char replacement)
{
    if (!text || !*text || !set)
        return;
    size_t length = strlen(text);
    for (size_t i = 0; i < length; ++i) {
        if (strchr(set, text[i]))
            text[i] = replacement;
    }
}

namespace {
using CompareOrdinalProc = int(WINAPI*)(const wchar_t*, int, const wchar_t*, int, BOOL);

// The file system's own comparison, where the system has it (Vista and later).
CompareOrdinalProc FindCompareOrdinal()
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? reinterpret_cast<CompareOrdinalProc>(
                        reinterpret_cast<void*>(GetProcAddress(kernel, "CompareStringOrdinal")))
                  : nullptr;
}
}

bool SameNameIgnoringCase(const char* a, const char* b)
{
    std::wstring first, second;
    // In UTF-16, as the file system sees the names.
    if (!AnsiToWide(a, first) || !AnsiToWide(b, second))
        return strcmp(a, b) == 0;
    static const CompareOrdinalProc compareOrdinal = FindCompareOrdinal();
    if (compareOrdinal)
        return compareOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                              static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
    // Earlier systems fold names to upper case letter by letter, as this does.
    if (first.size() != second.size())
        return false;
    if (!first.empty()) {
        CharUpperBuffW(&first[0], static_cast<DWORD>(first.size()));
        CharUpperBuffW(&second[0], static_cast<DWORD>(second.size()));
    }
    return first == second;
}

bool IsReservedDeviceName(const char* name)
{
    // Windows matches device names in Unicode, where the superscript digits
    // count as COM and LPT numbers too.
    std::wstring text;
    if (!AnsiToWide(name, text))
        return false;
    // The device part is what stands before the first dot, without trailing spaces.
    text.resize(wcscspn(text.c_str(), L"."));
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    if (text.size() != 3 && text.size() != 4)
        return false;
    CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    if (text.size() == 3)
        return text == L"CON" || text == L"PRN" || text == L"AUX" || text == L"NUL";
    std::wstring port = text.substr(0, 3);
    wchar_t number = text[3];
    bool digit = (number >= L'1' && number <= L'9') || number == 0x00B9 || number == 0x00B2 || number == 0x00B3;
    return digit && (port == L"COM" || port == L"LPT");
}

void AvoidDeviceName(char* name, size_t capacity)
{
    if (!IsReservedDeviceName(name))
        return;
    size_t length = strlen(name);
    size_t device = strcspn(name, ".");
    // A full buffer gives up the last character for the mark.
    if (length + 2 > capacity) {
        name[--length] = '\0';
        EndAtCharacter(name);
        length = strlen(name);
    }
    if (device > length)
        device = length;
    memmove(name + device + 1, name + device, length - device + 1);
    name[device] = '_';
}

void EndAtCharacter(char* text)
{
    if (!text)
        return;
    // Only a double-byte code page has lead bytes; each is taken with the byte after it.
    for (char* at = text; *at; ++at) {
        if (IsDBCSLeadByte(static_cast<BYTE>(*at)) && !*++at) {
            at[-1] = '\0';
            return;
        }
    }
}

bool IsOtherFilesShortName(const char* path, const char* name)
{
    // "<name>.txt" is a short name only when name has one to eight bytes and no dot.
    size_t length = strlen(name);
    if (length == 0 || length > 8 || strchr(name, '.'))
        return false;
    // Page names hold no wildcards, so the search finds at most the one file,
    // by its long name or by its short one, and gives its long name.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return !SameNameIgnoringCase(found.cFileName, (std::string(name) + ".txt").c_str());
}

bool IsUnsafePathName(const char* name)
{
    if (!name || !*name)
        return true;
    // A trail byte of a double-byte character is never a dot or a space.
    const char last = name[strlen(name) - 1];
    return last == '.' || last == ' ';
}

void AvoidUnsafePathName(char* name, size_t capacity)
{
    if (!IsUnsafePathName(name) || capacity < 2)
        return;
    size_t length = strlen(name);
    if (length + 2 > capacity) {
        name[capacity - 2] = '\0';
        EndAtCharacter(name);
        length = strlen(name);
    }
    name[length] = '_';
    name[length + 1] = '\0';
}

namespace {
// The system's own reading of a path: "." and ".." resolved, trailing dots
// and spaces dropped, a device name made "\\.\<device>".
bool FullPath(const std::string& path, std::string& full, size_t& lastPart)
{
    char* part = nullptr;
    DWORD length = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return false;
    full.assign(length, '\0');
    length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), &full[0], &part);
    if (length == 0 || length >= full.size())
        return false;
    full.resize(length);
    lastPart = part ? static_cast<size_t>(part - full.data()) : full.size();
    return true;
}
}

bool PathForName(const std::string& folder, const char* name, const char* suffix, std::string& path)
{
    path.clear();
    if (!name || IsUnsafePathName(name) || folder.empty() || strpbrk(name, FileNameForbiddenChars))
        return false;
    const std::string leaf = std::string(name) + suffix;
    const std::string candidate = folder + "\\" + leaf;
    std::string full, parent;
    size_t part = 0, parentPart = 0;
    if (!FullPath(candidate, full, part) || !FullPath(folder + "\\", parent, parentPart))
        return false;
    // The last part as given, and everything before it the folder itself.
    while (!parent.empty() && parent.back() == '\\')
        parent.pop_back();
    if (full.compare(part, std::string::npos, leaf) != 0 || part == 0 || full[part - 1] != '\\' ||
        !SameNameIgnoringCase(full.substr(0, part - 1).c_str(), parent.c_str()))
        return false;
    path = candidate;
    return true;
}

PageNameCheck CheckPageName(char* name, const PageList& pages, const Page* renamed)
{
    EndAtCharacter(name);
    if (!name[0])
        return PageNameCheck::Empty;
    ReplaceChars(name, FileNameForbiddenChars, '.');
    const Page* found = pages.FindByNameIgnoringCase(name);
    if (found && found != renamed)
        return PageNameCheck::Taken;
    if (IsReservedDeviceName(name))
        return PageNameCheck::Device;
    if (IsUnsafePathName(name))
        return PageNameCheck::UnsafePath;
    std::string path;
    if (!PathForName(pages.PagesFolder(), name, ".txt", path))
        return PageNameCheck::UnsafePath;
    return IsOtherFilesShortName(path.c_str(), name) ? PageNameCheck::ShortName : PageNameCheck::Usable;
}
