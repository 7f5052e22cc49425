// Construction of the application state: the page list and the interface language.
#include "app/AppState.h"
#include "res/resource.h"

AppState* gAppState = nullptr;

AppState::AppState()
{
    pageList.Load();
    history.LoadSetting();

    // Rows 1 and 2 are the names in their own language, code page 1251 bytes.
    languages[0] = {"English", "", CMD_LANGUAGE_0};
    languages[1] = {"\xC1\xE5\xEB\xE0\xF0\xF3\xF1\xEA\xE0\xFF", "by.dll", CMD_LANGUAGE_1};
    languages[2] = {"\xD0\xF3\xF1\xF1\xEA\xE8\xE9", "ru.dll", CMD_LANGUAGE_2};

    // The stored language's module is loaded once, by the selection itself;
    // one that cannot be had leaves English.
    LONG& language = pageList.language;
    if (language < 0 || language >= LanguageCount || !SelectLanguage(language)) {
        language = 0;
        SelectLanguage(language);
    }
}

void AppState::SaveSettings()
{
    // After the session-end save nothing more is written.
    if (sessionEnded)
        return;
    if (Page* page = pageList.GetCurrent())
        page->CaptureView(editControl, displayScale.Dpi());
    pageList.Save();
}
