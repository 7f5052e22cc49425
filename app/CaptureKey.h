// The capture key: a second global hot key that adds the clipboard's text to
// a page, as /append does, without showing the window.
#pragma once
#include "app/CaptureNote.h"
#include "store/CaptureSetting.h"
#include <windows.h>
#include <string>

constexpr char CaptureKeyAtomName[] = "HALVO::QPD::CAPTURE";

// The capture key's run-time state, one member of the application state: its
// setting, its two identifiers (a change registers the new key under the one
// not in use), the one in use, whether it is registered, and its note.
struct CaptureKey {
    CaptureSetting setting;
    ATOM atom = 0;
    ATOM spareAtom = 0;
    ATOM id = 0;
    bool registered = false;
    CaptureNote note;
};

// Registers the stored key, if there is one and the hot key dialog could have
// given it. A key another program holds now stays unregistered until the
// user chooses again.
void RegisterCaptureKey(HWND window);
void UnregisterCaptureKey(HWND window);

// Registers setting in place of the current key, or none for 0, and stores it.
// False when another program (or the show key) holds it, or the Linux
// desktop has it for something else (said in refusal).
bool ChangeCaptureKey(HWND window, DWORD setting, std::wstring* refusal = nullptr);

// Whether a WM_HOTKEY's identifier is the capture key's.
bool IsCaptureKey(WPARAM id);

// The key was pressed: the clipboard's text goes to the capture page, and the
// note says so, or that there was nothing to add, or why it was not added.
// True when the text is in the page file. "quirpad.exe /capture" asks the
// running instance for the same (a Linux desktop's binding runs it).
bool OnCaptureKey();

