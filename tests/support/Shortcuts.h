// Shell links read and written as a user's shell would, through IShellLinkA.
// The caller has initialised COM.
#pragma once
#include <string>

namespace test {

struct Shortcut {
    bool read = false;
    std::string target, arguments, folder, description;
    int show = 0;
};

// The link at path; read is false when there is none or it cannot be loaded.
Shortcut ReadShortcut(const std::string& path);
// A link at path to target, with nothing else set.
bool WriteShortcut(const std::string& path, const std::string& target);

}
