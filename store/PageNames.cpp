// Page name rules shared by the store and the page properties dialog.
#include "store/PageNames.h"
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

bool SameNameIgnoringCase(const char* a, const char* b)
{
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_EQUAL;
}

bool IsReservedDeviceName(const char* name)
{
    // Windows matches device names in Unicode, where the superscript digits
    // count as COM and LPT numbers too.
    int size = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    if (size <= 0)
        return false;
    std::wstring text(size, L'\0');
    MultiByteToWideChar(CP_ACP, 0, name, -1, &text[0], size);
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
