// The clipboard's text: waited for while another program holds it open, and
// given in the code page.
#include "app/Clipboard.h"
#include "store/AnsiText.h"
#include <cstring>
#include <cwchar>

namespace {
// Another program may hold the clipboard open for a moment: waited for
// about two seconds.
constexpr int OpenAttempts = 100;
constexpr DWORD OpenRetryMs = 20;

// The clipboard's data of that format, at most up to the end of its memory.
std::string ClipboardData(UINT format, size_t& lost)
{
    HANDLE data = GetClipboardData(format);
    if (!data)
        return "";
    const void* locked = GlobalLock(data);
    if (!locked)
        return "";
    size_t bytes = GlobalSize(data);
    std::string text;
    if (format == CF_UNICODETEXT) {
        const wchar_t* wide = static_cast<const wchar_t*>(locked);
        lost = WideToCodePage(wide, wcsnlen(wide, bytes / sizeof(wchar_t)), text);
    } else {
        const char* ansi = static_cast<const char*>(locked);
        text.assign(ansi, strnlen(ansi, bytes));
    }
    GlobalUnlock(data);
    return text;
}
}

bool ReadClipboardText(HWND owner, std::string& text, size_t& lost)
{
    text.clear();
    lost = 0;
    bool open = false;
    for (int attempt = 0; attempt < OpenAttempts && !(open = OpenClipboard(owner) != 0); ++attempt)
        Sleep(OpenRetryMs);
    if (!open)
        return false;
    // The system gives either text format from the other.
    text = IsClipboardFormatAvailable(CF_UNICODETEXT) ? ClipboardData(CF_UNICODETEXT, lost)
                                                      : ClipboardData(CF_TEXT, lost);
    CloseClipboard();
    return true;
}

std::string ClipboardText(HWND owner)
{
    std::string text;
    size_t lost = 0;
    ReadClipboardText(owner, text, lost);
    return text;
}

bool ClipboardHasText()
{
    return IsClipboardFormatAvailable(CF_TEXT) != 0;
}
