// The shown page follows its file while the pages folder is kept in step
// with other machines: a change notification brings the file's new text in,
// and a text changed here and in the file meanwhile is merged by lines.
#pragma once
#include "notebook/FolderWatch.h"
#include <windows.h>
#include <string>

// Posted by the folder's watcher thread; the look waits this long, so a
// burst of changes (a temporary file, its rename) is looked at once.
constexpr UINT PagesFolderChangedMessage = WM_APP + 0x60;
constexpr UINT_PTR FollowFileTimer = 0x5160;
constexpr UINT FollowFileDelayMs = 150;
// A notice of a merge waits while the user types, so no key goes into its box.
constexpr UINT_PTR MergeNoticeTimer = 0x5161;
constexpr DWORD MergeNoticeQuietMs = 1500;

// What the move to another pages folder did with one page's file.
enum class PageFileMove { None, Moved, Merged, Stayed };

// One member of the application state.
struct PageSyncState {
    // The shown page's text as the program last read or wrote it: what both
    // sides of a merge started from.
    std::string baseText;
    bool baseKnown = false;
    FolderWatch watch;
    // A notice of a merge or of the page list waits for a quiet moment.
    bool noticeWaits = false;
    // A change came while a box or dialog of the program was open: it is
    // looked at once that is closed. The close counts as the user's input,
    // so no notice takes the keys that come right after it.
    bool lookWaits = false;
    DWORD enabledAt = 0;
    // A rename or delete that came with the page list is being made here.
    bool applyingList = false;
    // The page list travels with a pages folder the user chose, or one that
    // holds a list already; the program folder alone keeps none.
    bool listChosen = false;
};
