// Libraries of the system that the program loads only when a feature needs them.
#pragma once
#include <windows.h>
#include <string>

// The library of that file name from the system folder, by its full path, so
// that a file of the same name in the program's folder or the current
// directory is never taken for it. Null when it cannot be loaded. The library
// stays loaded for the life of the process.
HMODULE LoadSystemLibrary(const char* file);

// The function of that name in module as a pointer of type Proc, or null.
template <typename Proc>
Proc FindProc(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// SHDeleteKeyA from the shell's light-weight library, loaded on the first
// deletion: a start-up that deletes nothing does not pay for the library and
// the one it pulls in. ERROR_PROC_NOT_FOUND when it cannot be had.
LSTATUS DeleteKeyWithSubkeys(HKEY root, const char* path);

// A size in bytes as the system writes it for the user ("45 bytes", "1.2 KB"),
// through StrFormatByteSizeW of the same library, loaded on first use; the
// number of bytes alone when it cannot be had.
std::wstring ByteSizeText(ULONGLONG bytes);

// The program runs under Wine, whose ntdll says so: for the few places where
// Wine gives a program other values than Windows does.
bool RunsUnderWine();
