// Key and value operations shared by everything that persists in the registry.
#include "store/RegistryObject.h"
#include "store/RegistryChanges.h"
#include <cstring>

// Wraps one open registry key that the read and write methods share. Open and Create first drop an
// earlier key and leave none on failure, and the value methods then return false. Create and the
// writes ask MayChangeRegistry before they change anything, and the destructor flushes and closes
// a key still open.
RegistryObject::~RegistryObject()
{
    if (key) {
        RegFlushKey(key);
        Close();
    }
}

bool RegistryObject::Open(HKEY root, const char* path)
{
    Close();
    if (RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        key = nullptr;
        return false;
    }
    return true;
}

bool RegistryObject::Create(HKEY root, const char* path)
{
    Close();
    if (!MayChangeRegistry())
        return false;
    if (RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        key = nullptr;
        return false;
    }
    return true;
}

void RegistryObject::Close()
{
    if (key) {
        RegCloseKey(key);
        key = nullptr;
    }
}

// size goes in as the buffer's capacity and comes back as a byte count. A missing value, or one
// too long for the buffer, gives defaultText cut to fit and false.
bool RegistryObject::ReadString(const char* name, char* buffer, DWORD& size, const char* defaultText)
{
    if (!key || size == 0)
        return false;
    // Kept because the query overwrites size, and the terminator's place needs both: with capacity
    // 10, 4 stored bytes put it at index 4, and 10 put it at index 9.
    DWORD capacity = size;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
        lstrcpynA(buffer, defaultText, capacity);
        size = lstrlenA(buffer) + 1;
        return false;
    }
    // The stored bytes need not end in a terminator (a hand-edited value, or
    // another type); the caller always gets a string that ends inside its buffer.
    buffer[size < capacity ? size : capacity - 1] = '\0';
    return true;
}

bool RegistryObject::WriteString(const char* name, const char* text)
{
    if (!key || !text || !MayChangeRegistry())
        return false;
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(strlen(text) + 1)) == ERROR_SUCCESS;
}

// Without an open key value stays as it was; the default is used only when the query fails.
bool RegistryObject::ReadDword(const char* name, DWORD& value, DWORD defaultValue)
{
    if (!key)
        return false;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS) {
        value = defaultValue;
        return false;
    }
    return true;
}

bool RegistryObject::ReadExactDword(const char* name, DWORD& value)
{
    // Read into a local first, so that a value of another type or size leaves the caller's
    // variable untouched.
    DWORD type = 0, stored = 0, size = sizeof(stored);
    if (!key || RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(stored))
        return false;
    value = stored;
    return true;
}

bool RegistryObject::WriteDword(const char* name, DWORD value)
{
    if (!key || !MayChangeRegistry())
        return false;
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}
