// Conversion of the program's ANSI texts to UTF-16.
#include "store/AnsiText.h"
#include <windows.h>
#include <new>

bool AnsiToWide(const char* text, std::wstring& wide)
{
    wide.clear();
    // The length -1 takes in the ending zero, so "ab" gives 3 and an empty text 1; 0 can only be a
    // failure. The resize below drops that zero again.
    int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 0)
        return false;
    wide.assign(size, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
    wide.resize(size - 1);
    return true;
}

// A failed conversion and an empty text both give an empty result; the other form tells them
// apart.
std::wstring AnsiToWide(const char* text)
{
    std::wstring wide;
    AnsiToWide(text, wide);
    return wide;
}

namespace {
bool IsAscii(const std::string& text)
{
    // The cast matters: where char is signed, bytes from 0x80 on are negative and would pass as
    // ASCII.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// WideCharToMultiByte's word on stand-ins is not given for UTF-8.
BOOL* UsedDefaultFlag(BOOL* flag)
{
    // With UTF-8 the call fails if it is given a flag. The caller's flag then stays FALSE and
    // proves nothing, so callers also read the text back.
    return GetACP() == CP_UTF8 ? nullptr : flag;
}

DWORD NoLookAlikes()
{
    // Without this flag a letter the code page lacks could turn into a similar one, and the used
    // flag would not show it.
    return GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
}

// Strict UTF-8 to UTF-16; false for anything that is not UTF-8.
bool FromUtf8(const char* bytes, int length, std::wstring& wide)
{
    wide.clear();
    // MultiByteToWideChar fails on a length of 0, so empty input is answered here.
    if (length == 0)
        return true;
    int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, length, nullptr, 0);
    if (size <= 0)
        return false;
    wide.assign(size, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, length, &wide[0], size);
    return true;
}

InputText FromWide(const std::wstring& wide, std::string& text)
{
    if (wide.find(L'\0') != std::wstring::npos)
        return InputText::NotText;
    if (WideToCodePage(wide.data(), wide.size(), text) != 0) {
        text.clear();
        return InputText::NotInCodePage;
    }
    return text.empty() ? InputText::Empty : InputText::Taken;
}
}

bool SurvivesCodePage(const std::string& text)
{
    CPINFO info = {};
    // Only code pages with characters of several bytes are tested, and ASCII reads the same in
    // them.
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize < 2 || IsAscii(text))
        return true;
    const int length = static_cast<int>(text.size());
    int wideLength = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (wideLength <= 0)
        return false;
    try {
        std::wstring wide(wideLength, L'\0');
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, &wide[0], wideLength);
        std::string back(text.size(), '\0');
        int backLength = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, &back[0], length, nullptr, nullptr);
        // Two codes of a double-byte page can mean the same character; the text then comes back
        // with other bytes and is refused, though each code was valid.
        return backLength == length && back == text;
    } catch (const std::bad_alloc&) {
        // A text too large to convert in memory counts as one that does not survive.
        return false;
    }
}

bool CodePageHolds(wchar_t character)
{
    char bytes[8];
    BOOL used = FALSE;
    int length = WideCharToMultiByte(CP_ACP, NoLookAlikes(), &character, 1, bytes, sizeof(bytes), nullptr,
                                     UsedDefaultFlag(&used));
    if (length <= 0 || used)
        return false;
    wchar_t back = 0;
    // Half of a surrogate pair fails here under UTF-8, as it is read back as the replacement
    // character.
    return MultiByteToWideChar(CP_ACP, 0, bytes, length, &back, 1) == 1 && back == character;
}

size_t WideToCodePage(const wchar_t* wide, size_t length, std::string& text)
{
    text.clear();
    if (length == 0)
        return 0;
    const int count = static_cast<int>(length);
    int size = WideCharToMultiByte(CP_ACP, NoLookAlikes(), wide, count, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return length;
    text.assign(size, '\0');
    BOOL used = FALSE;
    WideCharToMultiByte(CP_ACP, NoLookAlikes(), wide, count, &text[0], size, nullptr, UsedDefaultFlag(&used));
    if (!used && GetACP() != CP_UTF8)
        return 0;
    // Which characters went: the text read back differs from the original
    // where a stand-in took a character's place.
    std::wstring back;
    int backSize = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (backSize > 0) {
        back.assign(backSize, L'\0');
        MultiByteToWideChar(CP_ACP, 0, text.data(), size, &back[0], backSize);
    }
    // With equal lengths the places match: "a", a letter the page lacks and "b" come back as
    // "a?b", so 1 is lost. With other lengths they do not, and each unit is tried alone.
    if (back.size() == length) {
        size_t lost = 0;
        for (size_t i = 0; i < length; ++i)
            lost += back[i] != wide[i];
        return lost;
    }
    size_t lost = 0;
    for (size_t i = 0; i < length; ++i)
        lost += !CodePageHolds(wide[i]);
    return lost;
}

// The order of the tests matters: UTF-16 is taken out before the search for zero bytes, since its
// ASCII letters contain them. Text stays empty unless the answer is Taken.
InputText InputAsCodePage(const std::string& bytes, std::string& text)
{
    text.clear();
    const auto starts = [&](const char* mark, size_t size) { return bytes.compare(0, size, mark, size) == 0; };
    if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
        // UTF-16 with its mark, in either byte order.
        if (bytes.size() % 2 != 0)
            return InputText::NotText;
        const bool big = bytes[0] == '\xFE';
        std::wstring wide;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const unsigned char a = bytes[i], b = bytes[i + 1];
            // The bytes 41 00 in little-endian order give (0x00 << 8) | 0x41, the letter "A".
            wide += static_cast<wchar_t>(big ? (a << 8) | b : (b << 8) | a);
        }
        return FromWide(wide, text);
    }
    const bool marked = starts("\xEF\xBB\xBF", 3);
    const std::string rest = marked ? bytes.substr(3) : bytes;
    if (rest.empty())
        return InputText::Empty;
    if (rest.find('\0') != std::string::npos)
        return InputText::NotText;
    // UTF-8 with its mark, and UTF-8 beyond ASCII, are read as such: a code
    // page's own letters beyond ASCII are seldom also UTF-8.
    std::wstring wide;
    if (marked || (!IsAscii(rest) && GetACP() != CP_UTF8)) {
        // Unmarked bytes that are not UTF-8, such as a lone E9, go on to be tried as the code
        // page's own text; after a UTF-8 mark they are refused.
        if (FromUtf8(rest.data(), static_cast<int>(rest.size()), wide))
            return FromWide(wide, text);
        if (marked)
            return InputText::NotText;
    }
    if (!SurvivesCodePage(rest))
        return InputText::NotText;
    text = rest;
    return InputText::Taken;
}
