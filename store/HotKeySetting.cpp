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
    if (Open(HKEY_CURRENT_USER, MainKeyPath))
        ReadDword(ValueName, value, 0);
    Close();
}
