// The capture key's values under the main settings key.
#include "store/CaptureSetting.h"

namespace {
constexpr char KeyValue[] = "captureKey";
constexpr char PageValue[] = "capturePage";
constexpr char StampValue[] = "captureStamp";
}

void CaptureSetting::Save()
{
    if (!Open(HKEY_CURRENT_USER, MainKeyPath))
        Create(HKEY_CURRENT_USER, MainKeyPath);
    WriteDword(KeyValue, hotKey);
    WriteString(PageValue, page);
    WriteDword(StampValue, stamp ? 1 : 0);
    Close();
}

void CaptureSetting::Load()
{
    hotKey = 0;
    page[0] = '\0';
    stamp = false;
    if (Open(HKEY_CURRENT_USER, MainKeyPath)) {
        // As for "hotkey", only a 4-byte REG_DWORD is a key: anything else is none.
        ReadExactDword(KeyValue, hotKey);
        DWORD pageSize = sizeof(page);
        ReadString(PageValue, page, pageSize, "");
        DWORD stampValue = 0;
        ReadDword(StampValue, stampValue, 0);
        stamp = stampValue != 0;
    }
    Close();
}
