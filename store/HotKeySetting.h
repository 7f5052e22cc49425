// HotKeySetting: the key that shows the window, the main-settings value "hotkey".
#pragma once
#include "store/RegistryObject.h"

class HotKeySetting final : public RegistryObject {
public:
    // Low word the virtual-key code, high word the MOD_ flags of RegisterHotKey;
    // 0 (also when the value is missing) means Scroll Lock alone.
    DWORD value = 0;

    // Written at once when the user chooses a key, not with the other settings at exit.
    void Save() override;
    void Load() override;
};
