// Rules for page names, which are also registry key names and file names.
#pragma once
#include <cstddef>
#include <string>

// The characters that Windows does not allow in a file name: nine signs and
// the control characters 1 to 31, which a registry key name or a pasted name
// may hold as well.
constexpr char FileNameForbiddenChars[] =
    "/\\:*?\"<>|"
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";

// Replaces in place every byte of text that occurs in set by replacement.
// Works byte by byte over the text's length on entry.
void ReplaceChars(char* text, const char* set, char replacement);

// Equal as file names: both taken from the system's ANSI code page and
// compared as the file system compares names, letter case ignored.
bool SameNameIgnoringCase(const char* a, const char* b);

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 (also with the superscript digits
// 1 to 3) in any letter case, also with an extension or trailing spaces:
// Windows opens "<name>.txt" as a device then.
bool IsReservedDeviceName(const char* name);

// Drops a first byte of a double-byte character that ends text without its
// second byte, as a name buffer of the code page's bytes cuts it: such a byte
// would take the next byte appended (the dot of ".txt") as its second.
void EndAtCharacter(char* text);

// The page file path of the page called name (<folder>\<name>.txt) is another
// file under its short (8.3) name, such as "SHOP~FEW.txt" for "Shopping
// list.txt": the page would show and write that file.
bool IsOtherFilesShortName(const char* path, const char* name);

// Makes a device name an ordinary one by putting "_" after its device part
// ("CON" gives "CON_", "nul.txt" gives "nul_.txt"), within capacity bytes.
void AvoidDeviceName(char* name, size_t capacity);

// A name the system would read as another path: empty, "." or "..", or one
// that ends in a dot or a space, which the system drops from a path ("Main."
// would name Main's history folder, ".." the program folder). Asked of a name
// whose forbidden signs are already replaced, so "??" counts as "..".
bool IsUnsafePathName(const char* name);

// Makes such a name an ordinary one by putting "_" after it ("" gives "_",
// ".." gives ".._", "Main " gives "Main _"), within capacity bytes.
void AvoidUnsafePathName(char* name, size_t capacity);

// The one way from a page name to a path: <folder>\<name><suffix> (suffix
// ".txt" for the page file, "" for its history folder). Only when the system
// reads that path as lying directly in folder under the last part
// <name><suffix> itself, byte for byte, so that it belongs to this name alone;
// otherwise path is left empty and the result is false.
bool PathForName(const std::string& folder, const char* name, const char* suffix, std::string& path);

// The folder of the page files while the page list names none.
constexpr char DefaultPageFolder[] = "c:\\temp";

class PageList;
class Page;

// Why a page may not take a name, as the page properties dialog refuses it.
enum class PageNameCheck {
    Usable,
    Empty,
    Taken,          // another page has it in any letter case, or, adding, any page
    Device,         // CON, NUL.txt...: Windows never writes such a file
    ShortName,      // another file's short (8.3) name in the page folder
    UnsafePath,     // IsUnsafePathName
};
// Takes a name as typed the way a page takes it (cut where a character ends,
// forbidden signs made dots, in place) and says whether a page may bear it:
// renamed is the page that is to take it, null for a new page.
PageNameCheck CheckPageName(char* name, const PageList& pages, const Page* renamed);
