// CaptureSetting: the capture key and what it adds, the main-settings values
// "captureKey", "capturePage" and "captureStamp".
#pragma once
#include "store/RegistryObject.h"
#include "store/RegistryPaths.h"

class CaptureSetting final : public RegistryObject {
public:
    // In the format of "hotkey" (low word the virtual key, high word the MOD_
    // flags), but 0, also when the value is missing, means no key at all.
    DWORD hotKey = 0;
    // The page the clipboard's text goes to; empty means the first page.
    char page[PageNameCapacity] = "";
    // Whether each line starts with the time and date.
    bool stamp = false;

    // Written at once when the user chooses, not with the other settings at exit.
    void Save() override;
    void Load() override;
};
