// The page list that travels with the pages folder: the pages' names in
// their order, each with the time it was added, and the renames and deletes
// of every machine as records with their time and writer, so that another
// machine's list can be merged with this one's.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// "quirpad pages.list" beside the pages: no page file's name ("<name>.txt").
constexpr char PageListFileName[] = "quirpad pages.list";
constexpr char PageListFileStem[] = "quirpad pages";
constexpr char PageListFileExtension[] = ".list";

// The list file's name, its temporary name while it is written, or a sync
// engine's conflict copy of it: the program's own files.
bool IsPageListFileName(const std::string& name);

struct ListedPage {
    std::string name;
    ULONGLONG added = 0;   // UTC, FILETIME steps
};

struct PageListRecord {
    enum class Kind { Renamed, Deleted };
    Kind kind = Kind::Deleted;
    ULONGLONG time = 0;    // UTC, FILETIME steps
    std::string writer;    // ThisCopyName() of the copy that made it
    std::string name;      // the page deleted, or the old name
    std::string newName;   // for a rename
    bool operator==(const PageListRecord& other) const;
};

struct PageListFile {
    std::vector<ListedPage> pages;
    std::vector<PageListRecord> records;

    // False when the file is missing or holds no page list; pages and
    // records are then empty.
    bool Read(const std::string& path);
    // Written whole beside it and moved over it.
    bool Write(const std::string& path) const;
    std::string Text() const;
    // Another list's pages (the later added time of a name both hold) and
    // records, which this one lacks, after its own.
    void Union(const PageListFile& other);
    ListedPage* Find(const std::string& name);
    // No delete or rename of the name came after it was added.
    bool Live(const ListedPage& page) const;
};

ULONGLONG UtcNow();
