// The tab strip's own painting in the dark theme; in the light theme and in
// high contrast the control draws itself in the system's colours.
#pragma once
#include <windows.h>

// Called once the tab strip exists: from then on it is painted here while
// the theme is dark.
void PaintTabStripInTheme(HWND tabs);
