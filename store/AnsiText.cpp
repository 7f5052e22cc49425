// Conversion of the program's ANSI texts to UTF-16.
#include "store/AnsiText.h"
#include <windows.h>

bool AnsiToWide(const char* text, std::wstring& wide)
{
    wide.clear();
    // The count includes the ending zero, so an empty text gives 1 and 0 means failure.
    int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 0)
        return false;
    wide.assign(size, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
    // Drops the ending zero: "abc" gave size 4 and keeps 3.
    wide.resize(size - 1);
    return true;
}

std::wstring AnsiToWide(const char* text)
{
    std::wstring wide;
    AnsiToWide(text, wide);
    return wide;
}
