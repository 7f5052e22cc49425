// Helpers of the fault tests: the tally each scenario reports, seeded cases,
// large texts, and checks on a running quirpad.exe.
#pragma once
#include "TestSupport.h"
#include <cstdint>
#include <random>
#include <string>

namespace faults {

// What a scenario tried and what it lost; printed when the scenario ends as
// "<scenario>: tried N, crashes C, bytes lost L".
class Tally {
public:
    explicit Tally(std::string scenario) : scenario(std::move(scenario)) {}
    ~Tally();
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;
    int tried = 0;
    int crashes = 0;
    long long bytesLost = 0;
private:
    std::string scenario;
};

// The seed of every generated case: QUIRPAD_FAULT_SEED when set, else a fixed
// one, so a failing run can be repeated exactly.
uint32_t Seed();

// CRLF-separated lines of one letter, exactly size bytes long.
std::string Lines(char letter, size_t size);

// Reads a whole file, sharing it every way, so that the program can still
// replace it meanwhile; "<none>" when it cannot be read.
std::string ReadShared(const std::string& path);

// Bytes of the longest common prefix of two texts: what survived of expected.
size_t SameBytes(const std::string& expected, const std::string& actual);

// After a kill during a save: counts a page file that holds the whole old or
// the whole new text, and fails with the bytes lost for anything else.
void CountWhatTheKillLeft(const std::string& old, const std::string& expected, const std::string& now, int& keptOld,
                          int& wroteNew, Tally& tally);

// The program answers messages within timeoutMs (it is neither hung nor gone).
bool Responsive(HWND window, DWORD timeoutMs = 5000);

// The warning box that the program shows for text it could not write, or null.
HWND FindWarning(DWORD processId);
// Waits for that box and returns its text; "" when none came.
std::string WaitForWarning(DWORD processId, DWORD timeoutMs = 5000);
// Answers the program's open message box with OK and waits until it is gone.
bool DismissBox(DWORD processId);

// Whether a typing journal of the page in folder holds what a kill left
// unsaved: at the next start it goes into the page file or, where that file
// changed since, among the earlier texts, and a box says so at the show.
bool TypingLeft(const std::string& folder, const std::string& page);
// ShowByHotKey, answering the box that tells where typed text was kept.
bool ShowPastNotice(test::Program& program);

// Length of the text of the program's edit control, or ~0u when it does not answer.
size_t TextLength(HWND edit, DWORD timeoutMs = 30000);
// Text of the program's edit control, read with a bounded wait.
std::string EditText(HWND edit, DWORD timeoutMs = 30000);

// Moves the window by its caption, as the user does; its rectangle after the move.
RECT MoveWindowByCaption(test::Program& program);

// A sparse file of 4 GB + 10 bytes: a head at the start, "0123456789" at the
// end and nothing between, so it costs no disk.
void MakeHugeFile(const std::string& path);
// Size, last-write time and the first and last bytes: enough to tell that a
// file of gigabytes is as it was without reading it all.
std::string Fingerprint(const std::string& path);

// Files of a folder whose names end in ".tmp".
std::vector<std::string> TemporaryFiles(const std::string& folder);

// Words as one capitalised test name: "hidden after typing" -> HiddenAfterTyping.
std::string TestName(const std::string& words);

// The window's state in words, for failure messages: visible, minimised, in
// front, where the focus is, and the text of a box it has open.
std::string WindowState(HWND window);

// Registry subtree of the program as text: every key, value name, type and
// bytes, in a fixed order, to compare what two runs wrote.
std::string RegistrySnapshot();

}
