// Shell links read and written through IShellLinkA.
#include "Shortcuts.h"
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace test {

Shortcut ReadShortcut(const std::string& path)
{
    // Its defaults, read false and empty strings, are what the caller gets on any failure before
    // the link is loaded.
    Shortcut shortcut;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return shortcut;
    // Stays null if the interface is not granted, which is how the clean-up below knows whether
    // there is a reference to release.
    IPersistFile* file = nullptr;
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, ARRAYSIZE(wide));
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(wide, STGM_READ))) {
        char text[MAX_PATH];
        // The link counts as read once it is loaded. The properties are then fetched
        // independently, so one that fails stays empty without spoiling the others.
        shortcut.read = true;
        // The raw path is the one stored in the link, with environment variables left unexpanded.
        if (SUCCEEDED(link->GetPath(text, ARRAYSIZE(text), nullptr, SLGP_RAWPATH)))
            shortcut.target = text;
        if (SUCCEEDED(link->GetArguments(text, ARRAYSIZE(text))))
            shortcut.arguments = text;
        if (SUCCEEDED(link->GetWorkingDirectory(text, ARRAYSIZE(text))))
            shortcut.folder = text;
        if (SUCCEEDED(link->GetDescription(text, ARRAYSIZE(text))))
            shortcut.description = text;
        link->GetShowCmd(&shortcut.show);
    }
    // Both interfaces belong to one object, but each holds its own reference and needs its own
    // Release.
    if (file)
        file->Release();
    link->Release();
    return shortcut;
}

bool WriteShortcut(const std::string& path, const std::string& target)
{
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    IPersistFile* file = nullptr;
    WCHAR wide[MAX_PATH];
    // IPersistFile takes wide paths only. The length -1 converts the terminator as well.
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, ARRAYSIZE(wide));
    link->SetPath(target.c_str());
    // The target is set before this, since Save writes the link's current state. The && keeps Save
    // from being called through a null pointer.
    bool saved = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                 SUCCEEDED(file->Save(wide, TRUE));
    if (file)
        file->Release();
    link->Release();
    return saved;
}

}
