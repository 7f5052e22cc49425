// What this copy wrote in a pages folder: one small record per copy, in the
// folder itself, named after the copy (store/ThisCopy.h), so that copies on
// one machine and machines sharing the folder never take each other's files
// for their own. It lists page files, files kept beside them and history
// folders by their names below the folder. The purge deletes only what it lists.
#pragma once
#include <string>
#include <vector>

// This copy's record's file name: "quirpad written by <copy>.lst".
std::string WrittenFilesName();
// The name of any copy's record, this one's or another's.
bool IsWrittenFilesName(const char* name);

// Notes that this copy made path (a file or folder below pagesFolder); the
// record is written anew, whole, only when path was not listed yet. Safe
// from any thread. False when the record could not be written.
bool NoteWrittenFile(const std::string& pagesFolder, const std::string& path);
// After a save of the page file at pagePath: the page file, the file kept
// beside it (when not empty) and the history folder that took a version
// (when not empty), all in the page file's folder.
void NoteSavedPage(const std::string& pagePath, const std::string& keptBeside, const std::string& versionFolder);

// The names below folder that this copy's record there lists; recorded is
// false when there is no record (nothing this copy wrote, or a folder an
// earlier version wrote in).
std::vector<std::string> WrittenFilesIn(const std::string& folder, bool* recorded = nullptr);
// The names that the other copies' records in folder list: files that
// another copy, here or on a machine that shares the folder, wrote too.
class PlainFolder;
std::vector<std::string> WrittenByOthersIn(const PlainFolder& folder);
// Deletes this copy's record in folder; true when it is gone.
bool ForgetWrittenFiles(const std::string& folder);
