// Adding a line to a page from outside the window: the request that a start
// with /append hands to the running instance, the instance's answer, and the
// one place where text is put into the shown page's edit control.
#pragma once
#include <windows.h>
#include <string>

// The most that one append takes, from the command line or the standard input.
constexpr size_t AppendLimitBytes = 8 * 1024 * 1024;

// WM_COPYDATA's dwData of a request to the instance, and of the instance's
// reason sent back to the requesting start's reply window.
constexpr ULONG_PTR AppendRequestTag = 0x51504150;
constexpr ULONG_PTR AppendReplyTag = 0x51505250;

// The instance's answers to a request. Not 0, which is what the default
// window procedure of a program that does not know the request answers.
constexpr LRESULT AppendWritten = 0x5150A000;
constexpr LRESULT AppendNotWritten = 0x5150A001;

// What an append did: the line is in the page file, or why it is not.
struct AppendOutcome {
    bool written = false;
    std::wstring why;
    std::string page;   // the name of the page it went to
};

// Adds text as a new line at the end of the page called name (letter case
// ignored), making the page at the end of the tabs when there is none and the
// name is one the page dialog would give. A page shown in the window gets the
// line in its edit control, saved with the user's text; any other page's file
// is read and written with the safe save. tooLong refuses without writing.
AppendOutcome AppendToPage(const char* name, const std::string& text, bool tooLong = false);

// The text to add as it goes into a page: cut at a zero byte, which a page
// cannot hold, and with its line breaks as the edit control keeps them.
std::string PageLine(const std::string& text);

// The text joined to a page's text as a new line: after a line break, which is
// added when the page's text is not empty and does not end with one.
std::string JoinedAsLine(const std::string& pageText, const std::string& line);

// Puts text into the shown page's edit control in the place of the characters
// from start to end. keepView leaves the user's selection and scroll position
// as they were (the text goes in after them); otherwise the caret ends after
// the new text, as typing leaves it. Every insertion of the program goes here.
void ReplaceInPage(DWORD start, DWORD end, const std::string& text, bool keepView);

// The instance's side of WM_COPYDATA: an append request, carried out at once,
// so that requests are written in the order they arrive.
LRESULT OnAppendRequest(HWND window, const COPYDATASTRUCT& data);

// The requesting start's side: hands the append to the running window and
// gives the exit code (0 written, 1 not); the reason, if any, goes to the
// standard error. A text of "-" is read from the standard input.
int SendAppend(HWND running, const std::string& page, const std::string& text);
