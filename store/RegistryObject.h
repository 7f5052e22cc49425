// RegistryObject: base of the objects that save themselves under one registry key.
#pragma once
#include <windows.h>

class RegistryObject {
public:
    virtual void Save() = 0;
    virtual void Load() = 0;

    bool Open(HKEY root, const char* path);
    bool Create(HKEY root, const char* path);
    bool IsOpen() const { return key != nullptr; }
    void Close();

    // size: in, the capacity of buffer in bytes; out, the bytes stored.
    bool ReadString(const char* name, char* buffer, DWORD& size, const char* defaultText);
    bool WriteString(const char* name, const char* text);
    bool ReadDword(const char* name, DWORD& value, DWORD defaultValue);
    // Only a 4-byte REG_DWORD: the bytes of a string or of a longer or shorter
    // value are no setting, and leave value as it was.
    bool ReadExactDword(const char* name, DWORD& value);
    bool WriteDword(const char* name, DWORD value);

protected:
    RegistryObject() = default;
    // Not virtual: pages and the page list are always destroyed through their own class.
    ~RegistryObject();

    HKEY key = nullptr;
};
