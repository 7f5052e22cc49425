// Page name rules shared by the store and the page properties dialog.
#include "store/PageNames.h"
#include <windows.h>
#include <cstring>

void ReplaceChars(char* text, const char* set, char replacement)
{
    if (!text || !*text || !set)
        return;
    size_t length = strlen(text);
    for (size_t i = 0; i < length; ++i) {
        if (strchr(set, text[i]))
            text[i] = replacement;
    }
}

bool SameNameIgnoringCase(const char* a, const char* b)
{
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_EQUAL;
}

bool IsReservedDeviceName(const char* name)
{
    // The device part is what stands before the first dot, without trailing spaces.
    size_t length = strcspn(name, ".");
    while (length > 0 && name[length - 1] == ' ')
        --length;
    char base[5] = {};
    if (length != 3 && length != 4)
        return false;
    memcpy(base, name, length);
    CharUpperA(base);
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : devices) {
        if (strcmp(base, device) == 0)
            return true;
    }
    if (length == 4 && (strncmp(base, "COM", 3) == 0 || strncmp(base, "LPT", 3) == 0))
        return base[3] >= '1' && base[3] <= '9';
    return false;
}
