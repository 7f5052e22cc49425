// The hot-key value under the main settings key.
#include "store/HotKeySetting.h"
#include "store/RegistryPaths.h"

namespace {
constexpr char ValueName[] = "hotkey";
}

void HotKeySetting::Save()
{
    if (!Open(HKEY_CURRENT_USER, MainKeyPath))
        Create(HKEY_CURRENT_USER, MainKeyPath);
    WriteDword(ValueName, value);
    Close();
}

void HotKeySetting::Load()
{
    value = 0;
    // Only a 4-byte REG_DWORD is a setting: the bytes of a string or of a
    // longer or shorter value are no key, and leave Scroll Lock.
    if (Open(HKEY_CURRENT_USER, MainKeyPath))
        ReadExactDword(ValueName, value);
    Close();
}
