// The pages' undo histories and the edit controls' procedure that records
// each change as a step. A change is found by reading the control's text
// around the selection before and after the message that makes it: for
// typing that is nothing before and the typed character after, read from its
// screen line, so typing costs a few messages beyond what the control does.
#include "notebook/UndoHistory.h"
#include "app/AppState.h"
#include "app/EditMenu.h"
#include <algorithm>

namespace {
// The control keeps double-byte text as characters (Wine's does: a place
// counts characters) or as bytes (the system's ANSI control does). Asked
// once of a hidden control, with a character of the code page.
bool UnitsAreCharacters()
{
    static int answer = -1;
    if (answer >= 0)
        return answer != 0;
    answer = 0;
    CPINFO info = {};
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize < 2)
        return false;
    char pair[3] = {};
    for (int lead = 0x81; lead <= 0xFE && !pair[0]; ++lead) {
        const char candidate[2] = {static_cast<char>(lead), static_cast<char>(0xA1)};
        wchar_t wide[2];
        if (IsDBCSLeadByte(static_cast<BYTE>(lead)) &&
            MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, candidate, 2, wide, 2) == 1) {
            pair[0] = candidate[0];
            pair[1] = candidate[1];
        }
    }
    HWND probe = CreateWindowExA(0, "EDIT", pair, WS_POPUP | ES_MULTILINE, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    if (probe) {
        answer = pair[0] && SendMessageA(probe, EM_LINELENGTH, 0, 0) == 1 ? 1 : 0;
        DestroyWindow(probe);
    }
    return answer != 0;
}

bool IsLead(const std::string& text, size_t at)
{
    return at + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[at]));
}

// The byte where the unit at units begins, counted from the byte from.
size_t ByteOfUnit(const std::string& text, LONG units, size_t from = 0)
{
    if (!UnitsAreCharacters())
        return std::min(text.size(), from + static_cast<size_t>(std::max(units, 0L)));
    size_t at = from;
    for (; units > 0 && at < text.size(); --units)
        at += IsLead(text, at) ? 2 : 1;
    return std::min(at, text.size());
}

LONG UnitsOf(const std::string& text, size_t from = 0, size_t to = std::string::npos)
{
    to = std::min(to, text.size());
    if (from >= to)
        return 0;
    if (!UnitsAreCharacters())
        return static_cast<LONG>(to - from);
    LONG units = 0;
    for (size_t at = from; at < to; ++units)
        at += IsLead(text, at) ? 2 : 1;
    return units;
}

// The length of the text in units, from its last line: no copy of the text.
LONG UnitLength(HWND edit)
{
    LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    LRESULT last = SendMessageA(edit, EM_LINEINDEX, lines > 0 ? lines - 1 : 0, 0);
    if (last < 0)
        return 0;
    return static_cast<LONG>(last + SendMessageA(edit, EM_LINELENGTH, last, 0));
}

bool WholeText(HWND edit, std::string& text)
{
    return CopyEditText(edit, text);
}

// What stands between one line's end and the next line's start: a line break
// as the control keeps it. A wrapped line's end has nothing between.
const char* BreakOfLength(LRESULT gap)
{
    switch (gap) {
    case 0: return "";
    case 1: return "\n";
    case 2: return "\r\n";
    case 3: return "\r\r\n";
    default: return nullptr;
    }
}

// Lines longer than this are read with the whole text; EM_GETLINE takes a
// 16-bit buffer size.
constexpr LRESULT LongestLineRead = 16 * 1024;
constexpr LONG LongestRangeRead = 4 * 1024;

// The units [from, to) read line by line; false where that cannot be done.
bool ReadFromLines(HWND edit, LONG from, LONG to, std::string& text)
{
    text.clear();
    LRESULT line = SendMessageA(edit, EM_LINEFROMCHAR, from, 0);
    LRESULT lineStart = SendMessageA(edit, EM_LINEINDEX, line, 0);
    std::string buffer;
    while (lineStart >= 0 && lineStart < to) {
        LRESULT length = SendMessageA(edit, EM_LINELENGTH, lineStart, 0);
        if (length > LongestLineRead)
            return false;
        LRESULT lineEnd = lineStart + length;
        if (from < lineEnd) {
            buffer.assign(static_cast<size_t>(length) * 2 + 2, '\0');
            *reinterpret_cast<WORD*>(&buffer[0]) = static_cast<WORD>(buffer.size() - 1);
            LRESULT got = length ? SendMessageA(edit, EM_GETLINE, line, reinterpret_cast<LPARAM>(&buffer[0])) : 0;
            buffer.resize(static_cast<size_t>(got));
            if (UnitsOf(buffer) != length)
                return false;
            size_t first = ByteOfUnit(buffer, std::max(from, static_cast<LONG>(lineStart)) - static_cast<LONG>(lineStart));
            size_t last = ByteOfUnit(buffer, std::min(to, static_cast<LONG>(lineEnd)) - static_cast<LONG>(lineStart));
            text.append(buffer, first, last - first);
        }
        LRESULT next = SendMessageA(edit, EM_LINEINDEX, line + 1, 0);
        if (next < 0)
            return lineEnd >= to;
        if (to > lineEnd && next > from) {
            const char* lineBreak = BreakOfLength(next - lineEnd);
            if (!lineBreak)
                return false;
            // Only the part of the break that lies in the range.
            LONG skip = std::max(0L, from - static_cast<LONG>(lineEnd));
            LONG take = std::min(to, static_cast<LONG>(next)) - static_cast<LONG>(lineEnd) - skip;
            if (take > 0)
                text.append(lineBreak + skip, static_cast<size_t>(take));
        }
        ++line;
        lineStart = next;
    }
    return true;
}

// The control's text in units [from, to).
bool TextAt(HWND edit, LONG from, LONG to, std::string& text)
{
    text.clear();
    if (from >= to)
        return true;
    if (to - from <= LongestRangeRead && ReadFromLines(edit, from, to, text))
        return true;
    std::string whole;
    if (!WholeText(edit, whole))
        return false;
    size_t first = ByteOfUnit(whole, from);
    size_t last = ByteOfUnit(whole, to - from, first);
    text.assign(whole, first, last - first);
    return true;
}

bool IsDoubleByteCodePage()
{
    static const int answer = [] {
        CPINFO info = {};
        return GetCPInfo(CP_ACP, &info) && info.MaxCharSize >= 2 ? 1 : 0;
    }();
    return answer != 0;
}

// The last byte at or before at where a character begins: a change is never
// cut inside a double-byte character.
size_t CharacterStartAtOrBefore(const std::string& text, size_t at)
{
    if (!IsDoubleByteCodePage())
        return at;
    size_t start = 0;
    while (start < at) {
        size_t step = IsLead(text, start) ? 2 : 1;
        if (start + step > at)
            break;
        start += step;
    }
    return start;
}

// Narrows a change of before into after, both starting at unit start, to
// the part that differs. Where that part could stand in more than one place
// (one of two like letters taken away), it is put nearest the end of the
// texts, or with fromStart nearest their start: where the caret was.
UndoStep Difference(LONG start, const std::string& before, const std::string& after, bool fromStart = false)
{
    const size_t shorter = std::min(before.size(), after.size());
    auto commonPrefix = [&](size_t limit) {
        size_t prefix = 0;
        while (prefix < limit && before[prefix] == after[prefix])
            ++prefix;
        return CharacterStartAtOrBefore(before, prefix);
    };
    auto commonSuffix = [&](size_t limit) {
        size_t suffix = 0;
        while (suffix < limit && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
        // The suffix must begin on a character in both texts.
        while (suffix > 0 && (CharacterStartAtOrBefore(before, before.size() - suffix) != before.size() - suffix ||
                              CharacterStartAtOrBefore(after, after.size() - suffix) != after.size() - suffix))
            --suffix;
        return suffix;
    };
    size_t prefix = 0, suffix = 0;
    if (fromStart) {
        suffix = commonSuffix(shorter);
        prefix = commonPrefix(shorter - suffix);
    } else {
        prefix = commonPrefix(shorter);
        suffix = commonSuffix(shorter - prefix);
    }
    UndoStep step;
    step.start = start + UnitsOf(before, 0, prefix);
    step.removed = before.substr(prefix, before.size() - suffix - prefix);
    step.inserted = after.substr(prefix, after.size() - suffix - prefix);
    step.removedUnits = UnitsOf(step.removed);
    step.insertedUnits = UnitsOf(step.inserted);
    return step;
}

size_t StepBytes(const UndoStep& step)
{
    // What a step holds: itself, and its texts where they do not fit in it.
    auto held = [](const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; };
    return sizeof(UndoStep) + held(step.removed) + held(step.inserted);
}

bool Merges(const UndoStep& last, const UndoStep& step)
{
    if (!last.open || last.kind != step.kind || step.time - last.time >= TypingPauseMs)
        return false;
    switch (step.kind) {
    case StepKind::Typing:
        return step.removed.empty() && step.start == last.start + last.insertedUnits;
    case StepKind::Backspace:
        return last.inserted.empty() && step.inserted.empty() && step.start + step.removedUnits == last.start;
    case StepKind::Delete:
        return last.inserted.empty() && step.inserted.empty() && step.start == last.start;
    default:
        return false;
    }
}

void Merge(UndoStep& last, UndoStep& step)
{
    switch (step.kind) {
    case StepKind::Typing:
        last.inserted += step.inserted;
        last.insertedUnits += step.insertedUnits;
        break;
    case StepKind::Backspace:
        last.start = step.start;
        last.removed.insert(0, step.removed);
        last.removedUnits += step.removedUnits;
        break;
    default:
        last.removed += step.removed;
        last.removedUnits += step.removedUnits;
        break;
    }
    last.time = step.time;
}

// The kind of edit a key makes, and how many units around the selection it
// may take away besides the selection: Backspace the character before the
// caret, Delete the one after (a line break is two).
struct KeyEdit {
    StepKind kind;
    LONG before;
    LONG after;
};

KeyEdit EditOfCharacter(WPARAM character, bool selection)
{
    if (character == '\b')
        return selection ? KeyEdit{StepKind::Other, 0, 0} : KeyEdit{StepKind::Backspace, 3, 0};
    // The control keys (Ctrl+V, Ctrl+X) each make one edit of their own.
    if (character < ' ' && character != '\t' && character != '\r' && character != '\n')
        return {StepKind::Other, 0, 0};
    return {StepKind::Typing, 0, 0};
}

// A change under way: the text around the selection as it was before it.
struct PendingChange {
    Page* page = nullptr;
    LONG from = 0;
    LONG to = 0;
    LONG length = 0;
    std::string old;
    bool read = false;
    StepKind kind = StepKind::Other;
    // What a typed key puts in, when known: with nothing selected, a change
    // of exactly its length that leaves the caret after it is that text,
    // and nothing needs to be read (on a long line, reading costs a copy of
    // the whole text).
    const char* typed = nullptr;
};

// Notes the text that the next change may take away: the selection and
// before and after units around it. False when it is not a change of the
// user's to record.
bool BeginChange(HWND edit, PendingChange& change, StepKind kind, LONG before, LONG after)
{
    AppState& app = *gAppState;
    UndoHistory& history = app.undo;
    change.page = app.pageList.GetCurrent();
    if (history.IsQuiet() || history.recording || !change.page || edit != app.editControl)
        return false;
    DWORD selectBegin = 0, selectEnd = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectBegin), reinterpret_cast<LPARAM>(&selectEnd));
    change.length = UnitLength(edit);
    change.from = std::max(0L, static_cast<LONG>(selectBegin) - before);
    change.to = std::min(change.length, static_cast<LONG>(selectEnd) + after);
    change.read = TextAt(edit, change.from, change.to, change.old);
    change.kind = kind;
    history.changeSeen = false;
    ++history.recording;
    return true;
}

// The change made since BeginChange, if the control made one, as a step.
void EndChange(HWND edit, WNDPROC original, PendingChange& change)
{
    UndoHistory& history = gAppState->undo;
    --history.recording;
    if (!history.changeSeen)
        return;
    const LONG newLength = UnitLength(edit);
    if (change.typed && change.read && change.old.empty()) {
        UndoStep step;
        step.inserted = change.typed;
        step.insertedUnits = UnitsOf(step.inserted);
        DWORD caret = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
        if (newLength == change.length + step.insertedUnits &&
            static_cast<LONG>(caret) == change.from + step.insertedUnits) {
            step.start = change.from;
            step.kind = change.kind;
            step.time = GetTickCount();
            history.Add(change.page, std::move(step));
            CallWindowProcA(original, edit, EM_EMPTYUNDOBUFFER, 0, 0);
            return;
        }
    }
    // Where the text cannot be read, the steps would no longer fit the text.
    const LONG newTo = change.to + (newLength - change.length);
    std::string now;
    if (!change.read || newTo < change.from || !TextAt(edit, change.from, newTo, now)) {
        history.Forget(change.page);
        return;
    }
    UndoStep step = Difference(change.from, change.old, now, change.kind == StepKind::Delete);
    step.kind = change.kind;
    step.time = GetTickCount();
    history.Add(change.page, std::move(step));
    // The control's own one-step undo would only keep a second copy.
    CallWindowProcA(original, edit, EM_EMPTYUNDOBUFFER, 0, 0);
}

// Records the change that message makes, if it makes one, as a step of the
// shown page.
LRESULT RecordChange(HWND edit, WNDPROC original, UINT message, WPARAM wParam, LPARAM lParam, StepKind kind,
                     LONG before = 0, LONG after = 0, const char* typed = nullptr)
{
    PendingChange change;
    change.typed = typed;
    if (!BeginChange(edit, change, kind, before, after))
        return CallWindowProcA(original, edit, message, wParam, lParam);
    LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
    EndChange(edit, original, change);
    return result;
}

// An input method's composition may change the text many times before it
// ends: what it inserted in the end is one step.
PendingChange gComposition;
bool gComposing = false;

LRESULT OnComposition(HWND edit, WNDPROC original, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IME_STARTCOMPOSITION && !gComposing)
        gComposing = BeginChange(edit, gComposition, StepKind::Other, 0, 0);
    LRESULT result = CallWindowProcA(original, edit, message, wParam, lParam);
    if (message == WM_IME_ENDCOMPOSITION && gComposing) {
        gComposing = false;
        EndChange(edit, original, gComposition);
    }
    return result;
}

// The whole text replaced at once by a program: one step of what differs.
LRESULT RecordSetText(HWND edit, WNDPROC original, WPARAM wParam, LPARAM lParam)
{
    AppState& app = *gAppState;
    UndoHistory& history = app.undo;
    Page* page = app.pageList.GetCurrent();
    if (history.IsQuiet() || history.recording || !page || edit != app.editControl)
        return CallWindowProcA(original, edit, WM_SETTEXT, wParam, lParam);
    std::string before, after;
    const bool read = WholeText(edit, before);
    ++history.recording;
    LRESULT result = CallWindowProcA(original, edit, WM_SETTEXT, wParam, lParam);
    --history.recording;
    if (read && WholeText(edit, after))
        history.AddWhole(page, before, after);
    else
        history.Forget(page);
    return result;
}

// A double-byte character that an ANSI window is given as two WM_CHAR
// messages (or as one WM_IME_CHAR with the lead byte high) goes in whole:
// Wine's ANSI edit control turns each byte into a character of its own.
char gLeadByte = 0;

LRESULT InsertCharacter(HWND edit, WNDPROC original, char lead, char trail)
{
    if (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) {
        MessageBeep(MB_OK);
        return 0;
    }
    const char pair[3] = {lead, trail, '\0'};
    return RecordChange(edit, original, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pair), StepKind::Typing);
}

// The double-byte characters; false for anything else.
bool OnDoubleByte(HWND edit, WNDPROC original, UINT message, WPARAM wParam, LRESULT& result)
{
    if (!IsDoubleByteCodePage())
        return false;
    if (message == WM_IME_CHAR) {
        const BYTE lead = HIBYTE(LOWORD(wParam));
        if (!lead)
            return false;
        result = InsertCharacter(edit, original, static_cast<char>(lead), static_cast<char>(LOBYTE(wParam)));
        return true;
    }
    if (gLeadByte) {
        const char lead = gLeadByte;
        gLeadByte = 0;
        result = InsertCharacter(edit, original, lead, static_cast<char>(wParam));
        return true;
    }
    if (wParam < 0x100 && IsDBCSLeadByte(static_cast<BYTE>(wParam))) {
        gLeadByte = static_cast<char>(wParam);
        result = 0;
        return true;
    }
    return false;
}

bool IsCaretKey(WPARAM key)
{
    return key >= VK_PRIOR && key <= VK_DOWN;
}

LRESULT CALLBACK PageEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    AppState& app = *gAppState;
    WNDPROC original = app.undo.OriginalProc(edit);
    if (!original)
        return DefWindowProcA(edit, message, wParam, lParam);
    DWORD selectBegin = 0, selectEnd = 0;
    LRESULT result = 0;
    switch (message) {
    case WM_CHAR:
        if (OnDoubleByte(edit, original, message, wParam, result))
            return result;
        // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo.
        if (wParam == 0x1A) {
            if (GetKeyState(VK_SHIFT) < 0)
                app.RedoEdit();
            else
                app.UndoEdit();
            return 0;
        }
        if (wParam == 0x19) {
            app.RedoEdit();
            return 0;
        }
        {
            SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectBegin), reinterpret_cast<LPARAM>(&selectEnd));
            KeyEdit key = EditOfCharacter(wParam, selectBegin != selectEnd);
            // The text a typed key puts in: the letter, or a line break. A
            // letter beyond ASCII may reach the text as another byte.
            const char letter[2] = {static_cast<char>(wParam), '\0'};
            const char* typed = key.kind != StepKind::Typing || wParam >= 0x80 ? nullptr
                                : wParam == '\r'                             ? "\r\n"
                                                                             : letter;
            result = RecordChange(edit, original, message, wParam, lParam, key.kind, key.before, key.after, typed);
            // A line break ends the run it was typed in.
            if (wParam == '\r' || wParam == '\n')
                app.undo.CloseRun(app.pageList.GetCurrent());
            return result;
        }
    case WM_IME_CHAR:
        if (OnDoubleByte(edit, original, message, wParam, result))
            return result;
        return RecordChange(edit, original, message, wParam, lParam, StepKind::Typing);
    case WM_KEYDOWN:
        if (wParam == VK_DELETE) {
            SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectBegin), reinterpret_cast<LPARAM>(&selectEnd));
            // Shift+Delete cuts, Delete over a selection takes it away: one step each.
            if (GetKeyState(VK_SHIFT) < 0 || selectBegin != selectEnd)
                return RecordChange(edit, original, message, wParam, lParam, StepKind::Other);
            return RecordChange(edit, original, message, wParam, lParam, StepKind::Delete, 0, 3);
        }
        // Shift+Insert pastes.
        if (wParam == VK_INSERT)
            return RecordChange(edit, original, message, wParam, lParam, StepKind::Other);
        if (IsCaretKey(wParam))
            app.undo.CloseRun(app.pageList.GetCurrent());
        break;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
        return OnComposition(edit, original, message, wParam, lParam);
    case WM_IME_COMPOSITION:
        if (gComposing)
            break;
        return RecordChange(edit, original, message, wParam, lParam, StepKind::Other);
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case EM_REPLACESEL:
        return RecordChange(edit, original, message, wParam, lParam, StepKind::Other);
    case WM_SETTEXT:
        return RecordSetText(edit, original, wParam, lParam);
    case WM_UNDO:
    case EM_UNDO:
        return app.UndoEdit();
    case EM_CANUNDO:
        return app.undo.NextUndo(app.pageList.GetCurrent()) != nullptr;
    case EM_SETSEL:
    case WM_LBUTTONDOWN:
        if (!app.undo.IsQuiet())
            app.undo.CloseRun(app.pageList.GetCurrent());
        break;
    case WM_KILLFOCUS:
        if (gComposing) {
            // A composition that the focus leaves ends there.
            result = CallWindowProcA(original, edit, message, wParam, lParam);
            gComposing = false;
            EndChange(edit, original, gComposition);
            return result;
        }
        break;
    case WM_CONTEXTMENU:
        ShowEditMenu(edit, lParam);
        return 0;
    }
    return CallWindowProcA(original, edit, message, wParam, lParam);
}

// Puts text in the place of the units [start, end), as the program's own
// change, and leaves the caret after it with its line in view.
void ReplaceQuietly(UndoHistory& history, HWND edit, LONG start, LONG end, const std::string& text)
{
    UndoHistory::Quiet quiet(history);
    SendMessageA(edit, EM_SETSEL, start, end);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}
}

bool UndoHistory::Attach(HWND edit)
{
    if (!edit || OriginalProc(edit))
        return false;
    WNDPROC original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PageEditProc)));
    if (!original)
        return false;
    controls.emplace_back(edit, original);
    return true;
}

WNDPROC UndoHistory::OriginalProc(HWND edit) const
{
    for (const auto& control : controls)
        if (control.first == edit)
            return control.second;
    return nullptr;
}

PageUndo* UndoHistory::Find(const Page* page)
{
    auto found = pages.find(page);
    return found == pages.end() ? nullptr : &found->second;
}

PageUndo& UndoHistory::Make(const Page* page)
{
    auto found = pages.find(page);
    if (found != pages.end())
        return found->second;
    // Which text was written is not known until a save or a show says so.
    PageUndo& history = pages[page];
    history.textBefore = nextText++;
    return history;
}

const PageUndo* UndoHistory::Find(const Page* page) const
{
    auto found = pages.find(page);
    return found == pages.end() ? nullptr : &found->second;
}

void UndoHistory::DropRedo(PageUndo& history)
{
    while (history.steps.size() > history.applied) {
        totalBytes -= StepBytes(history.steps.back());
        history.bytes -= StepBytes(history.steps.back());
        history.steps.pop_back();
    }
}

void UndoHistory::DropOldest(PageUndo& history)
{
    if (history.applied == 0) {
        // Nothing done is left to undo: what can be redone goes all at once.
        DropRedo(history);
        return;
    }
    history.textBefore = history.steps.front().textAfter;
    totalBytes -= StepBytes(history.steps.front());
    history.bytes -= StepBytes(history.steps.front());
    history.steps.pop_front();
    --history.applied;
}

void UndoHistory::KeepCaps(PageUndo& history)
{
    while (history.steps.size() > 1 && (history.steps.size() > MaxStepsPerPage || history.bytes > MaxBytesPerPage))
        DropOldest(history);
    // All pages together: the oldest step of any page goes first, never the
    // step just made.
    const UndoStep* newest = history.steps.empty() ? nullptr : &history.steps.back();
    while (totalBytes > MaxBytesAllPages) {
        PageUndo* oldest = nullptr;
        for (auto& entry : pages) {
            PageUndo& other = entry.second;
            if (other.steps.empty() || &other.steps.front() == newest)
                continue;
            if (!oldest || other.steps.front().serial < oldest->steps.front().serial)
                oldest = &other;
        }
        if (!oldest)
            break;
        DropOldest(*oldest);
    }
}

void UndoHistory::Add(const Page* page, UndoStep step)
{
    if (step.removed.empty() && step.inserted.empty())
        return;
    PageUndo& history = Make(page);
    DropRedo(history);
    if (!history.steps.empty() && history.applied == history.steps.size() && Merges(history.steps.back(), step)) {
        UndoStep& last = history.steps.back();
        const size_t old = StepBytes(last);
        Merge(last, step);
        last.textAfter = nextText++;
        const size_t now = StepBytes(last);
        totalBytes += now - old;
        history.bytes += now - old;
    } else {
        step.serial = nextSerial++;
        step.textAfter = nextText++;
        step.open = step.kind != StepKind::Other;
        const size_t size = StepBytes(step);
        history.steps.push_back(std::move(step));
        history.applied = history.steps.size();
        totalBytes += size;
        history.bytes += size;
    }
    KeepCaps(history);
}

void UndoHistory::AddWhole(const Page* page, const std::string& before, const std::string& after)
{
    UndoStep step = Difference(0, before, after);
    step.kind = StepKind::Other;
    step.time = GetTickCount();
    Add(page, std::move(step));
}

const UndoStep* UndoHistory::NextUndo(const Page* page) const
{
    const PageUndo* history = Find(page);
    return history && history->applied > 0 ? &history->steps[history->applied - 1] : nullptr;
}

const UndoStep* UndoHistory::NextRedo(const Page* page) const
{
    const PageUndo* history = Find(page);
    return history && history->applied < history->steps.size() ? &history->steps[history->applied] : nullptr;
}

void UndoHistory::StepBack(const Page* page)
{
    if (PageUndo* history = Find(page)) {
        if (history->applied > 0) {
            history->steps[history->applied - 1].open = false;
            --history->applied;
        }
    }
}

void UndoHistory::StepForward(const Page* page)
{
    if (PageUndo* history = Find(page)) {
        if (history->applied < history->steps.size())
            history->steps[history->applied++].open = false;
    }
}

void UndoHistory::CloseRun(const Page* page)
{
    PageUndo* history = Find(page);
    if (history && history->applied > 0)
        history->steps[history->applied - 1].open = false;
}

unsigned long long UndoHistory::TextNow(const Page* page)
{
    return Make(page).Text();
}

void UndoHistory::MarkSaved(const Page* page)
{
    PageUndo& history = Make(page);
    history.savedText = history.Text();
}

void UndoHistory::MarkSavedAt(const Page* page, unsigned long long text)
{
    // A text that the steps can no longer reach is never met again.
    Make(page).savedText = text;
}

bool UndoHistory::AtSaved(const Page* page) const
{
    const PageUndo* history = Find(page);
    return !history || history->savedText == history->Text();
}

void UndoHistory::Leave(const Page* page, bool known, const FileStamp& file)
{
    if (PageUndo* history = Find(page)) {
        history->leftKnown = known;
        history->left = file;
    }
}

void UndoHistory::Shown(const Page* page, bool known, const FileStamp& file)
{
    PageUndo* history = Find(page);
    if (history) {
        const FileStamp& left = history->left;
        const bool same = history->leftKnown && known && SameStamp(left, file) &&
                          (!left.hashed || !file.hashed || left.hash == file.hash);
        if (!same)
            Forget(page);
    }
    MarkSaved(page);
}

void UndoHistory::Forget(const Page* page)
{
    PageUndo* history = Find(page);
    if (!history)
        return;
    totalBytes -= history->bytes;
    pages.erase(page);
}

size_t UndoHistory::StepCount(const Page* page) const
{
    const PageUndo* history = Find(page);
    return history ? history->steps.size() : 0;
}

// An undo or redo is an edit like typing, saved as typing is, unless it
// comes back to the text last written: the page then counts as unchanged.
bool AppState::StepThroughHistory(bool redo)
{
    Page* page = pageList.GetCurrent();
    const UndoStep* step = redo ? undo.NextRedo(page) : undo.NextUndo(page);
    if (!step || shownFile.readOnly)
        return false;
    const LONG replaced = redo ? step->removedUnits : step->insertedUnits;
    ReplaceQuietly(undo, editControl, step->start, step->start + replaced, redo ? step->inserted : step->removed);
    if (redo)
        undo.StepForward(page);
    else
        undo.StepBack(page);
    if (undo.AtSaved(page)) {
        textModified = 0;
        KillTimer(mainWindow, AutoSavePauseTimer);
        KillTimer(mainWindow, AutoSaveLongestTimer);
        autoSave.longestTimerSet = false;
    }
    return true;
}

bool AppState::UndoEdit()
{
    return StepThroughHistory(false);
}

bool AppState::RedoEdit()
{
    return StepThroughHistory(true);
}

void AppState::ReplaceTextAsStep(LONG start, LONG end, const char* text)
{
    Page* page = pageList.GetCurrent();
    undo.CloseRun(page);
    SendMessageA(editControl, EM_SETSEL, start, end);
    SendMessageA(editControl, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    undo.CloseRun(page);
    SendMessageA(editControl, EM_SCROLLCARET, 0, 0);
}
