// What a screen reader learns of the pad: the text area named after the page,
// the tab strip as a list of page tabs, the tool bar buttons by their tips,
// and the events that tell of a page switch and of the capture key's note.
#pragma once
#include <windows.h>

// Lets window answer a screen reader's WM_GETOBJECT where the system's own
// object says too little (see Accessibility.cpp); called for the main
// window's children as they are made.
void AnswerScreenReaders(HWND window);

// After a switch, add, rename or delete: the text area has the shown page's
// name, the tab strip its selection, and the focus is said again.
void AnnounceShownPage();
// The tabs were added, removed or renamed.
void AnnounceTabsChanged();
// A note that appeared without the focus: read out at once.
void AnnounceAlert(HWND note);
