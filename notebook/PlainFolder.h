// A folder of the program's own (the history folder and its page folders)
// as it plainly stands: the program moves and deletes only entries that are
// neither a symbolic link, a junction nor a mount point, nor reached through
// one.
#pragma once
#include <windows.h>
#include <string>

class PlainFolder {
public:
    // Looks at path: a folder, itself no reparse point, that lies where its
    // parent folder says it does.
    explicit PlainFolder(const std::string& path);
    bool IsPlain() const { return plain; }
    const std::string& Path() const { return path; }
    // The entry that a search of this folder found is a plain file (or, with
    // folder, a plain folder) that lies in it under the name found.
    bool Holds(const WIN32_FIND_DATAA& found, bool folder = false) const;

private:
    std::string path;
    std::string finalPath;   // where the system says the folder lies; empty where it cannot say
    bool plain = false;
};
