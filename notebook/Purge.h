// What the uninstaller's "Also remove my pages and settings" removes
// ("quirpad.exe /purge"): in the program folder and in this copy's pages
// folder, only what this copy's record there says it wrote (notebook/
// WrittenFiles.h): its page files and the files kept beside them, its history
// folders' versions, and the record; then the settings when no other copy
// uses them and nothing of the pages was left. A file the page list names but
// the record does not (a file of the user's, another copy's, or one an
// earlier version wrote) stays, and is named. Nothing else is touched.
#pragma once
#include <string>
#include <vector>

// The exit codes of "quirpad.exe /purge".
constexpr int PurgeDone = 0;
constexpr int PurgeCancelled = 1;      // asked, the user said no: nothing deleted
constexpr int PurgeSettingsKept = 3;   // another copy uses the settings
constexpr int PurgeIncomplete = 4;     // a file of this copy's could not be deleted; its record and the settings stay
constexpr int PurgeFilesKept = 5;      // page files not on this copy's record stay, and so do the settings
constexpr int PurgeRefused = 6;        // this folder's quirpad runs: nothing deleted

struct PurgeOutcome {
    int exitCode = PurgeDone;
    std::vector<std::string> kept;         // files of listed pages that the record does not list, or another copy's lists too
    std::vector<std::string> notDeleted;   // this copy's files that could not be deleted
};

// The folders a purge of the copy in programFolder looks in: that folder and
// its pages folder, when the settings give it one.
std::vector<std::string> PurgeFolders(const char* programFolder);

PurgeOutcome PurgeCopy(const char* programFolder);
