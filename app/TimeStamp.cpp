// The time and date in the user's own formats.
#include "app/TimeStamp.h"
#include "app/AppState.h"
#include "app/Append.h"
#include <windows.h>

namespace {
// LOCALE_SSHORTTIME, which the headers for the systems the program starts on
// do not declare; systems before Windows 7 do not have it.
constexpr LCTYPE ShortTimeFormat = 0x79;
}

std::string TimeAndDateNow()
{
    char format[80] = "", time[80] = "", date[80] = "";
    // Without the user's short time format, the long one without its seconds.
    bool shortFormat = GetLocaleInfoA(LOCALE_USER_DEFAULT, ShortTimeFormat, format, ARRAYSIZE(format)) > 1;
    GetTimeFormatA(LOCALE_USER_DEFAULT, shortFormat ? 0 : TIME_NOSECONDS, nullptr, shortFormat ? format : nullptr,
                   time, ARRAYSIZE(time));
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, ARRAYSIZE(date));
    return std::string(time) + " " + date;
}

void InsertTimeAndDate()
{
    AppState& app = *gAppState;
    if (app.shownFile.readOnly)
        return;
    DWORD start = 0, end = 0;
    SendMessageA(app.editControl, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ReplaceInPage(start, end, TimeAndDateNow(), false);
}
