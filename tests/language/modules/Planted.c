/* Code for a planted language module: the real string table, with an entry
   point and a TLS callback that each leave a marker file in the current
   directory if the module is ever run rather than read. */
#include <windows.h>

static void Leave(const char* marker)
{
    HANDLE file = CreateFileA(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

static void NTAPI TlsCallback(PVOID module, DWORD reason, PVOID reserved)
{
    (void)module;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
        Leave("planted-tls.ran");
}

BOOL WINAPI PlantedEntry(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    (void)module;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
        Leave("planted-entry.ran");
    return TRUE;
}

/* Without the C run-time the module declares its own TLS directory, which the
   linker finds under this name. */
ULONG _tls_index = 0;
__attribute__((section(".tls"))) char tlsStart = 0;
__attribute__((section(".tls$ZZZ"))) char tlsEnd = 0;
static PIMAGE_TLS_CALLBACK tlsCallbacks[] = {TlsCallback, NULL};
const IMAGE_TLS_DIRECTORY32 _tls_used = {
    (DWORD)&tlsStart, (DWORD)&tlsEnd, (DWORD)&_tls_index, (DWORD)tlsCallbacks, 0, 0,
};
