// The time and date as the user's settings write them: F5 in the page, and
// the capture key's lines when it adds them.
#pragma once
#include <string>

// The user's short time and short date, separated by a space, in the code page.
std::string TimeAndDateNow();

// F5: the time and date at the caret of the shown page, in the place of the
// selection, as typed text goes. Nothing goes into a read-only page.
void InsertTimeAndDate();
