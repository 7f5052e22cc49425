// The small note near the mouse pointer that says what the capture key did.
#pragma once
#include <windows.h>
#include <string>

constexpr wchar_t CaptureNoteClass[] = L"QUIRPAD::NOTE";
// How long a note stays.
constexpr UINT CaptureNoteMs = 1500;

// A top-most window that is never activated and that the mouse goes through,
// so the program the user is in keeps the focus and its clicks.
class CaptureNote {
public:
    CaptureNote() = default;
    CaptureNote(const CaptureNote&) = delete;
    CaptureNote& operator=(const CaptureNote&) = delete;
    ~CaptureNote();

    // Shows text beside the mouse pointer at the scale of dpi, in place of
    // what it showed, for CaptureNoteMs.
    void Show(HINSTANCE instance, const std::wstring& text, UINT dpi);
    HWND Window() const { return window; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window = nullptr;
    HFONT font = nullptr;
    UINT fontDpi = 0;
};
