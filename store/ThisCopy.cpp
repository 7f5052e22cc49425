// The machine's and the copy's names.
#include "store/ThisCopy.h"
#include <windows.h>

// Builds names for the running program: the computer's name reduced to letters, digits and
// hyphens, and that name followed by a hash of the program file's path.
std::string ThisMachineName()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = ARRAYSIZE(name);
    if (!GetComputerNameA(name, &length) || length == 0)
        return "PC";
    std::string safe;
    for (DWORD i = 0; i < length; ++i) {
        char c = name[i];
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        safe += plain ? c : '-';
    }
    return safe;
}

std::string ThisCopyName()
{
    char program[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, program, ARRAYSIZE(program));
    // A path that does not fit fills the buffer and is then hashed as empty, like a failed call:
    // the start value stays, giving "811c9dc5".
    if (length >= ARRAYSIZE(program))
        length = 0;
    // FNV-1a over the path folded to capitals: the file system ignores case.
    unsigned hash = 2166136261u;
    for (DWORD i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(program[i]);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        // The product wraps at 32 bits, as FNV-1a expects, so eight digits hold it.
        hash = (hash ^ c) * 16777619u;
    }
    char digits[9];
    wsprintfA(digits, "%08x", hash);
    return ThisMachineName() + "-" + digits;
}
