// Reading a string of a language module without trusting the module.
#include "notebook/ModuleStrings.h"
#include <cstdint>
#include <cstring>

namespace {
// Whether every byte of [data, data + size) is committed, readable memory of
// the mapping that starts at base. Walked region by region, so that a hole
// inside the range counts as well as its ends, and with sizes compared
// against what is left of each region, so that no sum can wrap.
bool InsideMapping(const void* base, const void* data, size_t size)
{
    uintptr_t at = reinterpret_cast<uintptr_t>(data);
    if (size == 0 || size > UINTPTR_MAX - at)
        return false;
    while (size > 0) {
        MEMORY_BASIC_INFORMATION region = {};
        if (!VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof(region)) ||
            region.AllocationBase != base || region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)))
            return false;
        uintptr_t end = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        size_t here = end - at;
        if (here >= size)
            return true;
        size -= here;
        at = end;
    }
    return true;
}

// The string's units in its block, or null. A block holds 16 strings, each a
// length and that many UTF-16 units.
const WCHAR* FindString(HMODULE module, UINT id, WORD& length)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW((id >> 4) + 1), reinterpret_cast<LPCWSTR>(RT_STRING));
    if (!found)
        return nullptr;
    // A module mapped as data carries tag bits in its handle; the mapping starts below them.
    MEMORY_BASIC_INFORMATION mapping = {};
    if (!VirtualQuery(module, &mapping, sizeof(mapping)))
        return nullptr;
    // The handle points at the entry that gives the block's place and size;
    // a damaged directory can point it anywhere, and SizeofResource reads it.
    if (!InsideMapping(mapping.AllocationBase, found, sizeof(IMAGE_RESOURCE_DATA_ENTRY)))
        return nullptr;
    DWORD units = SizeofResource(module, found) / sizeof(WCHAR);
    const WCHAR* block = static_cast<const WCHAR*>(LockResource(LoadResource(module, found)));
    if (!block || units == 0 || !InsideMapping(mapping.AllocationBase, block, units * sizeof(WCHAR)))
        return nullptr;
    DWORD at = 0;
    for (UINT skipped = 0; skipped < (id & 15); ++skipped) {
        if (at >= units)
            return nullptr;
        at += 1 + block[at];
    }
    if (at >= units || block[at] >= units - at)
        return nullptr;
    length = block[at];
    return block + at + 1;
}
}

int LoadModuleString(HMODULE module, UINT id, wchar_t* buffer, int size)
{
    if (size <= 0)
        return 0;
    buffer[0] = L'\0';
    WORD length = 0;
    const WCHAR* text = module ? FindString(module, id, length) : nullptr;
    if (!text)
        return 0;
    int copied = length < size ? length : size - 1;
    memcpy(buffer, text, copied * sizeof(WCHAR));
    buffer[copied] = L'\0';
    return copied;
}
