// /append: a line added to a page by another process, without the window
// coming forward. The request travels as WM_COPYDATA, which the window's
// thread handles one at a time, so appends from many processes at once are
// written whole and in the order they arrive.
#include "app/Append.h"
#include "app/AppState.h"
#include "app/Commands.h"
#include "app/Messages.h"
#include "notebook/ModuleStrings.h"
#include "store/AnsiText.h"
#include "store/PageNames.h"
#include "store/RegistryPaths.h"
#include "res/resource.h"
#include <cstring>

namespace {
// The request's bytes: this header, then the page name. The text waits in a
// mapping of the requesting start's, named after its process: a message
// carries only some of 8 MB under Wine.
struct AppendHeader {
    DWORD replyWindow;   // the start's window for the reason, 0 for none
    DWORD processId;     // the start's, which names its mapping
    DWORD nameLength;
    DWORD textLength;
    DWORD flags;
};
constexpr DWORD TextTooLong = 1;
// The text is the standard input's bytes as they came, to be read as text.
constexpr DWORD TextFromInput = 2;

std::string TextMappingName(DWORD processId)
{
    return "Local\\QUIRPAD::APPEND::" + std::to_string(processId);
}

// The requesting start's text, as its mapping holds it; false when the
// mapping is not there or is shorter than the length it was given.
bool ReadTextMapping(const AppendHeader& header, std::string& text)
{
    if (header.textLength == 0)
        return true;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, TextMappingName(header.processId).c_str());
    if (!mapping)
        return false;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    MEMORY_BASIC_INFORMATION region = {};
    bool whole = view && VirtualQuery(view, &region, sizeof(region)) && region.RegionSize >= header.textLength;
    if (whole)
        text.assign(static_cast<const char*>(view), header.textLength);
    if (view)
        UnmapViewOfFile(view);
    CloseHandle(mapping);
    return whole;
}

// A page name longer than this is no page's: the request is refused unread.
constexpr DWORD LongestName = 1024;
// The requests of many starts wait for each other: each gets this long.
constexpr UINT AnswerWaitMs = 60000;
constexpr UINT ReplyWaitMs = 5000;

bool EndsWithLineBreak(const std::string& text)
{
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// Text textId of the interface language with "%s" replaced by the page's name.
std::wstring PageText(UINT textId, const char* name)
{
    std::wstring text = InterfaceText(textId);
    InsertAtMarker(text, AnsiToWide(name));
    return text;
}

std::wstring NotWrittenWhy(const char* name, const std::string& path, DWORD error)
{
    return PageText(IDS_APPEND_NOT_SAVED, name) + L"\n\n" + AnsiToWide(path.c_str()) + L"\n\n" + SystemReason(error);
}

AppendOutcome Written()
{
    AppendOutcome outcome;
    outcome.written = true;
    return outcome;
}

AppendOutcome Refused(std::wstring why)
{
    AppendOutcome outcome;
    outcome.why = std::move(why);
    return outcome;
}

// The line at the end of the shown page, where the user may be typing: the
// user's caret and view stay, and the page is saved with what was typed.
AppendOutcome AppendToShownPage(Page& page, const std::string& line)
{
    AppState& app = *gAppState;
    if (app.shownFile.readOnly)
        return Refused(PageText(IDS_APPEND_READ_ONLY, page.GetName()));
    std::string shown;
    if (!CopyEditText(app.editControl, shown))
        return Refused(NotWrittenWhy(page.GetName(), app.shownFile.path, GetLastError()));
    const BYTE wasModified = app.textModified;
    // Places in the control's own units (characters in Wine's control, bytes
    // in the system's ANSI one); the wide length is neither under Wine.
    DWORD before = static_cast<DWORD>(EditTextUnits(app.editControl));
    std::string added = JoinedAsLine(shown, line).substr(shown.size());
    // Another program's line is no typing of the user's: it ends the typing
    // run and is no step, so Ctrl+Z takes back the user's typing and the line
    // stays, as a line written by another program does. It lies after every
    // step, so the steps still fit the text.
    app.undo.CloseRun(&page);
    UndoHistory::Quiet quiet(app.undo);
    ReplaceInPage(before, before, added, true);
    // A control that could not take it all (no memory) would save without it.
    bool taken = static_cast<DWORD>(EditTextUnits(app.editControl)) == before + TextUnits(added);
    if (taken && app.SavePageText(page)) {
        app.textModified = 0;
        return Written();
    }
    DWORD error = taken ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
    // Not written, so not added: the window shows what it showed before.
    DWORD after = static_cast<DWORD>(EditTextUnits(app.editControl));
    ReplaceInPage(before, after, "", true);
    app.textModified = wasModified;
    std::string path;
    app.BuildPageTextPath(path, page);
    return Refused(NotWrittenWhy(page.GetName(), path, error));
}

// The line at the end of a page file that the window does not show, read and
// written whole with the safe save, keeping an earlier text as any save does.
AppendOutcome AppendToPageFile(const Page& page, const std::string& line)
{
    AppState& app = *gAppState;
    TextSave save;
    app.BuildPageTextPath(save.path, page);
    if (IsReservedDeviceName(page.GetName()))
        return Refused(PageText(IDS_APPEND_NAME_REFUSED, page.GetName()));
    PageRead read;
    ReadPageFile(save.path, read);
    // A file the window could not hold whole is never written over.
    if (read.reason != 0)
        return Refused(PageText(IDS_APPEND_READ_ONLY, page.GetName()));
    if (read.error != 0)
        return Refused(NotWrittenWhy(page.GetName(), save.path, read.error));
    save.text = JoinedAsLine(read.text, line);
    // Another program's write between the read and the move is kept beside.
    save.checkStamp = true;
    save.expected = read.stamp;
    app.history.Prepare(save.version, app.pageList.GetFolder(), page.GetName());
    RunTextSave(save);
    app.history.Note(save.version, app.pageList.GetFolder());
    if (!save.written)
        return Refused(NotWrittenWhy(page.GetName(), save.path, save.error));
    if (!save.kept.empty())
        app.NoteKeptVersion(save.kept, false);
    return Written();
}

// The standard input's bytes, converted where that is exact, else refused
// with the reason.
AppendOutcome AppendInput(const std::string& name, const std::string& bytes)
{
    std::string text;
    switch (InputAsCodePage(bytes, text)) {
    case InputText::Taken:
        return AppendToPage(name.c_str(), text);
    case InputText::Empty:
        return Refused(InterfaceText(IDS_CAPTURE_NOTHING));
    case InputText::NotInCodePage:
        return Refused(PageText(IDS_APPEND_NOT_IN_CODE_PAGE, name.c_str()));
    default:
        return Refused(PageText(IDS_APPEND_NOT_TEXT, name.c_str()));
    }
}

// The reason goes where the user will see it: a box over the shown window,
// else the requesting start's standard error.
void TellWhy(HWND window, HWND reply, const std::wstring& why)
{
    if (IsWindowVisible(window) && !IsIconic(window)) {
        gAppState->AddNotice(why);
        return;
    }
    if (!reply || !IsWindow(reply))
        return;
    COPYDATASTRUCT data = {AppendReplyTag, static_cast<DWORD>(why.size() * sizeof(wchar_t)),
                           const_cast<wchar_t*>(why.data())};
    SendMessageTimeoutW(reply, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&data),
                        SMTO_ABORTIFHUNG, ReplyWaitMs, nullptr);
}

// The requesting start's side.

std::wstring gReply;

LRESULT CALLBACK ReplyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const COPYDATASTRUCT& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data.dwData != AppendReplyTag || !data.lpData)
            return FALSE;
        gReply.assign(static_cast<const wchar_t*>(data.lpData), data.cbData / sizeof(wchar_t));
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A message-only window, which the instance's reason reaches while this start
// waits for the answer.
HWND CreateReplyWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ReplyWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QUIRPAD::APPEND::REPLY";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           windowClass.hInstance, nullptr);
}

// Up to one byte over the limit: enough to know the text is too long.
bool ReadStandardInput(std::string& text, bool& tooLong)
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!input || input == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    static char buffer[64 * 1024];
    for (;;) {
        DWORD done = 0;
        if (!ReadFile(input, buffer, sizeof(buffer), &done, nullptr)) {
            // The writer of a pipe has closed it: that is its end.
            DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
                return true;
            SetLastError(error);
            return false;
        }
        if (done == 0)
            return true;
        if (text.size() + done > AppendLimitBytes) {
            tooLong = true;
            return true;
        }
        text.append(buffer, done);
    }
}

// A line on the standard error, where there is one: in UTF-16 to a console,
// else in the code page, as the program's texts are.
void WriteError(const std::wstring& text)
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!error || error == INVALID_HANDLE_VALUE || text.empty())
        return;
    std::wstring line = text + L"\r\n";
    DWORD mode = 0, done = 0;
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
        return;
    }
    int length = WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string bytes(length > 0 ? length : 0, '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), &bytes[0], length, nullptr,
                            nullptr);
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
}

// This start has no language module loaded: its own texts are the built-in ones.
std::wstring OwnText(UINT id)
{
    wchar_t text[300] = L"";
    LoadModuleString(GetModuleHandleA(nullptr), id, text, ARRAYSIZE(text));
    return text;
}
}

std::string PageLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;   // the "\n" gives the pair
        if (c == '\r' || c == '\n')
            line += "\r\n";
        else
            line += c;
    }
    return line;
}

std::string JoinedAsLine(const std::string& pageText, const std::string& line)
{
    return pageText + (pageText.empty() || EndsWithLineBreak(pageText) ? "" : "\r\n") + line;
}

void ReplaceInPage(DWORD start, DWORD end, const std::string& text, bool keepView)
{
    AppState& app = *gAppState;
    // A line too long to wrap would hold the window up for seconds in the
    // wrapping control: the page moves to the other one first.
    app.longLines.BeforeInsert(app.editControl, text);
    HWND edit = app.editControl;
    DWORD selectionStart = 0, selectionEnd = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
    LRESULT firstLine = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (keepView)
        SendMessageA(edit, WM_SETREDRAW, FALSE, 0);
    SendMessageA(edit, EM_SETSEL, start, end);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    if (!keepView)
        return;
    // The change lies after the selection, which therefore holds the same characters.
    SendMessageA(edit, EM_SETSEL, selectionStart, selectionEnd);
    LRESULT nowFirst = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (nowFirst != firstLine)
        SendMessageA(edit, EM_LINESCROLL, 0, firstLine - nowFirst);
    SendMessageA(edit, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(edit, nullptr, TRUE);
}

AppendOutcome AppendToPage(const char* requested, const std::string& text, bool tooLong)
{
    AppState& app = *gAppState;
    // The name as the page dialog takes it (cut where a character ends, the
    // signs a file name cannot hold made dots), and refused as it refuses it.
    char name[PageNameCapacity];
    lstrcpynA(name, requested, ARRAYSIZE(name));
    const PageNameCheck check = CheckPageName(name, app.pageList, nullptr);
    if (tooLong)
        return Refused(PageText(IDS_APPEND_TOO_LONG, name));
    // What a page cannot hold as it is never goes in as other bytes.
    if (text.empty())
        return Refused(InterfaceText(IDS_CAPTURE_NOTHING));
    if (text.find('\0') != std::string::npos || !SurvivesCodePage(text))
        return Refused(PageText(IDS_APPEND_NOT_TEXT, name));
    // After the session-end save nothing more is written.
    if (app.sessionEnded)
        return Refused(PageText(IDS_APPEND_NOT_SAVED, name));
    Page* page = check == PageNameCheck::Taken ? app.pageList.FindByNameIgnoringCase(name) : nullptr;
    if (!page) {
        if (check == PageNameCheck::UnsafePath)
            return Refused(InterfaceText(IDS_NAME_UNSAFE));
        if (check != PageNameCheck::Usable)
            return Refused(PageText(IDS_APPEND_NAME_REFUSED, name));
        Page added;
        added.SetName(name);
        app.AddPageAtEnd(added);
        app.SaveSettings();
        if (app.pageList.GetCount() == 2)
            EnableDeleteCommand(true);
        page = app.pageList.GetAt(app.pageList.GetCount() - 1);
    }
    std::string line = PageLine(text);
    AppendOutcome outcome =
        page == app.pageList.GetCurrent() ? AppendToShownPage(*page, line) : AppendToPageFile(*page, line);
    outcome.page = page->GetName();
    return outcome;
}

LRESULT OnAppendRequest(HWND window, const COPYDATASTRUCT& data)
{
    AppendHeader header;
    if (data.dwData != AppendRequestTag || !data.lpData || data.cbData < sizeof(header))
        return 0;
    memcpy(&header, data.lpData, sizeof(header));
    const char* bytes = static_cast<const char*>(data.lpData) + sizeof(header);
    DWORD rest = data.cbData - sizeof(header);
    if (header.nameLength > rest || header.nameLength > LongestName)
        return AppendNotWritten;
    std::string name(bytes, header.nameLength);
    bool tooLong = (header.flags & TextTooLong) != 0 || header.textLength > AppendLimitBytes;
    std::string text;
    if (!tooLong && !ReadTextMapping(header, text))
        return AppendNotWritten;
    AppendOutcome outcome;
    if (!tooLong && (header.flags & TextFromInput))
        outcome = AppendInput(name, text);
    else
        outcome = AppendToPage(name.c_str(), text, tooLong);
    if (outcome.written)
        return AppendWritten;
    TellWhy(window, reinterpret_cast<HWND>(static_cast<ULONG_PTR>(header.replyWindow)), outcome.why);
    return AppendNotWritten;
}

int SendAppend(HWND running, const std::string& page, const std::string& argument)
{
    std::string text;
    bool tooLong = false;
    if (argument == "-") {
        if (!ReadStandardInput(text, tooLong)) {
            WriteError(SystemReason(GetLastError()));
            return 1;
        }
    } else {
        text = argument;
    }
    if (tooLong)
        text.clear();
    // Closed at this start's end, when the instance has read it.
    HANDLE mapping = nullptr;
    if (!text.empty()) {
        mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     static_cast<DWORD>(text.size()), TextMappingName(GetCurrentProcessId()).c_str());
        void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, text.size()) : nullptr;
        if (!view) {
            WriteError(SystemReason(GetLastError()));
            return 1;
        }
        memcpy(view, text.data(), text.size());
        UnmapViewOfFile(view);
    }
    HWND reply = CreateReplyWindow();
    AppendHeader header = {static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(reply)), GetCurrentProcessId(),
                           static_cast<DWORD>(page.size()), static_cast<DWORD>(text.size()),
                           (tooLong ? TextTooLong : 0u) | (argument == "-" ? TextFromInput : 0u)};
    std::string request(reinterpret_cast<const char*>(&header), sizeof(header));
    request += page;
    COPYDATASTRUCT data = {AppendRequestTag, static_cast<DWORD>(request.size()), &request[0]};
    DWORD_PTR answer = 0;
    LRESULT sent = running && SendMessageTimeoutA(running, WM_COPYDATA, reinterpret_cast<WPARAM>(reply),
                                       reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, AnswerWaitMs, &answer);
    if (reply)
        DestroyWindow(reply);
    if (mapping)
        CloseHandle(mapping);
    if (sent && static_cast<LRESULT>(answer) == AppendWritten)
        return 0;
    if (sent && static_cast<LRESULT>(answer) == AppendNotWritten) {
        WriteError(gReply);
        return 1;
    }
    WriteError(OwnText(IDS_APPEND_NO_ANSWER));
    return 1;
}
