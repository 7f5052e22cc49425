// Reading a string of a language module without trusting the module.
#include "notebook/ModuleStrings.h"
#include <initializer_list>

namespace {
// Whether the bytes [data, data + size) are committed, readable memory of the
// mapping that starts at base.
bool InsideMapping(const void* base, const BYTE* data, DWORD size)
{
    for (const BYTE* at : {data, data + size - 1}) {
        MEMORY_BASIC_INFORMATION region = {};
        if (!VirtualQuery(at, &region, sizeof(region)) || region.AllocationBase != base ||
            region.State != MEM_COMMIT || (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)))
            return false;
    }
    return true;
}

// A string block holds 16 strings, each a length and that many UTF-16 units.
bool IsStringSound(HMODULE module, UINT id)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA((id >> 4) + 1), RT_STRING);
    if (!found)
        return true;   // nothing for LoadStringA to read either
    DWORD units = SizeofResource(module, found) / sizeof(WORD);
    const WORD* block = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
    // A module mapped as data carries tag bits in its handle; the mapping starts below them.
    MEMORY_BASIC_INFORMATION mapping = {};
    if (!block || units == 0 || !VirtualQuery(module, &mapping, sizeof(mapping)) ||
        !InsideMapping(mapping.AllocationBase, reinterpret_cast<const BYTE*>(block), units * sizeof(WORD)))
        return false;
    DWORD at = 0;
    for (UINT skipped = 0; skipped < (id & 15); ++skipped) {
        if (at >= units)
            return false;
        at += 1 + block[at];
    }
    return at < units && block[at] < units - at;
}
}

int LoadModuleString(HMODULE module, UINT id, char* buffer, int size)
{
    if (size > 0)
        buffer[0] = '\0';
    if (!IsStringSound(module, id))
        return 0;
    return LoadStringA(module, id, buffer, size);
}
