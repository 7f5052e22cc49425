// The edit controls' procedure, which records each change of the shown
// page's text as a step of its history. A change is found by reading the
// control's text around the selection before and after the message that makes
// it: a typed letter needs no read at all, Backspace and Delete the few
// characters beside the caret, from their screen line.
#include "notebook/UndoHistory.h"
#include "app/AppState.h"
#include "app/EditMenu.h"
#include "app/Messages.h"
#include "store/AnsiText.h"
#include "res/resource.h"
#include <algorithm>

// Asked once of a hidden control, with a character of the code page.
bool EditUnitsAreCharacters()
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

namespace {
bool IsLead(const std::string& text, size_t at)
{
    return at + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[at]));
}

bool UnitsAreCharacters()
{
    return EditUnitsAreCharacters();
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

}

size_t ByteOfEditUnit(const std::string& text, LONG units, bool unitsAreCharacters)
{
    if (!unitsAreCharacters)
        return std::min(text.size(), static_cast<size_t>(std::max(units, 0L)));
    size_t at = 0;
    for (; units > 0 && at < text.size(); --units)
        at += at + 1 < text.size() && IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
    return std::min(at, text.size());
}

namespace {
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

}

LONG TextUnits(const std::string& text)
{
    return UnitsOf(text);
}

// The length of the text in units, from its last line: no copy of the text.
LONG EditTextUnits(HWND edit)
{
    LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    LRESULT last = SendMessageA(edit, EM_LINEINDEX, lines > 0 ? lines - 1 : 0, 0);
    if (last < 0)
        return 0;
    return static_cast<LONG>(last + SendMessageA(edit, EM_LINELENGTH, last, 0));
}

namespace {
LONG UnitLength(HWND edit)
{
    return EditTextUnits(edit);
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

// Read around the selection as far as the text goes: for keys whose reach
// the control decides (Ctrl+Delete takes a word, or under Wine the rest of
// the line).
constexpr LONG WholeReach = 0x3FFFFFFF;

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

}

UndoStep DifferenceOf(LONG start, const std::string& before, const std::string& after, bool fromStart)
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

namespace {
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
    // Ctrl+Backspace's character: the control decides how far it reaches.
    if (character == 0x7F)
        return {StepKind::Other, WholeReach, 0};
    if (character == '\b')
        return selection ? KeyEdit{StepKind::Other, 0, 0} : KeyEdit{StepKind::Backspace, 3, 0};
    // The control keys (Ctrl+V, Ctrl+X) each make one edit of their own.
    if (character < ' ' && character != '\t' && character != '\r' && character != '\n')
        return {StepKind::Other, 0, 0};
    return {StepKind::Typing, 0, 0};
}

// A step of the shown page: into its journal before the message that made
// it returns, then into its history.
void AddStep(Page* page, UndoStep step)
{
    AppState& app = *gAppState;
    app.journal.Record(step.start, step.removedUnits, step.inserted);
    app.undo.Add(page, std::move(step));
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

// A change made that the reads around the selection did not hold: the
// control's own one-step undo, emptied after every step, holds just this
// change, so taking it back and forth gives the text before it. Where even
// that fails, the history starts again from the text as it stands.
void AddWholeStep(HWND edit, WNDPROC original, Page* page)
{
    std::string after, before, again;
    if (!WholeText(edit, after)) {
        gAppState->undo.Forget(page);
        return;
    }
    const bool undone = CallWindowProcA(original, edit, EM_UNDO, 0, 0) && WholeText(edit, before);
    CallWindowProcA(original, edit, EM_UNDO, 0, 0);
    if (!WholeText(edit, again) || again != after) {
        CallWindowProcA(original, edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(after.c_str()));
        gAppState->undo.Forget(page);
        gAppState->journal.Record(0, WholeReach, after);
        return;
    }
    if (!undone)
        before = after;
    if (before == after) {
        gAppState->undo.Forget(page);
        gAppState->journal.Record(0, WholeReach, after);
        return;
    }
    UndoStep step = DifferenceOf(0, before, after);
    step.kind = StepKind::Other;
    step.time = GetTickCount();
    AddStep(page, std::move(step));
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
            AddStep(change.page, std::move(step));
            CallWindowProcA(original, edit, EM_EMPTYUNDOBUFFER, 0, 0);
            return;
        }
    }
    const LONG newTo = change.to + (newLength - change.length);
    std::string now;
    if (!change.read || newTo < change.from || !TextAt(edit, change.from, newTo, now)) {
        // The change reached past what was read: one step of the whole text.
        AddWholeStep(edit, original, change.page);
        CallWindowProcA(original, edit, EM_EMPTYUNDOBUFFER, 0, 0);
        return;
    }
    UndoStep step = DifferenceOf(change.from, change.old, now, change.kind == StepKind::Delete);
    step.kind = change.kind;
    step.time = GetTickCount();
    AddStep(change.page, std::move(step));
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
    if (read && WholeText(edit, after)) {
        UndoStep step = DifferenceOf(0, before, after);
        step.kind = StepKind::Other;
        step.time = GetTickCount();
        AddStep(page, std::move(step));
    } else {
        history.Forget(page);
        std::string text;
        WholeText(edit, text);
        app.journal.Record(0, WholeReach, text);
    }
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
        // Only a byte that completes a character of the code page goes with
        // it; any other key is itself, and the lead byte goes.
        const char pair[2] = {lead, static_cast<char>(wParam)};
        wchar_t wide[2];
        if (wParam < 0x100 && MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, wide, 2) == 1) {
            result = InsertCharacter(edit, original, lead, static_cast<char>(wParam));
            return true;
        }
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

// The characters that a key just pressed gives, still in the queue as the
// system keeps them (UTF-16): a letter that the code page cannot hold would
// reach this ANSI window as '?', and is refused with a word instead.
void RefuseLettersNotInCodePage(HWND edit)
{
    MSG message;
    bool refused = false;
    while (PeekMessageW(&message, edit, WM_CHAR, WM_CHAR, PM_NOREMOVE | PM_NOYIELD) && message.wParam >= 0x80 &&
           !CodePageHolds(static_cast<wchar_t>(message.wParam))) {
        PeekMessageW(&message, edit, WM_CHAR, WM_CHAR, PM_REMOVE | PM_NOYIELD);
        refused = true;
    }
    if (!refused)
        return;
    AppState& app = *gAppState;
    MessageBeep(MB_ICONWARNING);
    app.capture.note.Show(app.instance, InterfaceText(IDS_KEY_NOT_IN_CODE_PAGE), app.displayScale.Dpi());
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
        // A lead byte left alone goes at the next key.
        gLeadByte = 0;
        RefuseLettersNotInCodePage(edit);
        if (wParam == VK_DELETE) {
            SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectBegin), reinterpret_cast<LPARAM>(&selectEnd));
            // Shift+Delete cuts, Delete over a selection takes it away: one step each.
            if (GetKeyState(VK_SHIFT) < 0 || selectBegin != selectEnd)
                return RecordChange(edit, original, message, wParam, lParam, StepKind::Other);
            if (GetKeyState(VK_CONTROL) < 0)
                return RecordChange(edit, original, message, wParam, lParam, StepKind::Other, 0, WholeReach);
            return RecordChange(edit, original, message, wParam, lParam, StepKind::Delete, 0, 3);
        }
        // Ctrl+Backspace takes away as far as the control decides.
        if (wParam == VK_BACK && GetKeyState(VK_CONTROL) < 0)
            return RecordChange(edit, original, message, wParam, lParam, StepKind::Other, WholeReach, 0);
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
        gLeadByte = 0;
        if (!app.undo.IsQuiet())
            app.undo.CloseRun(app.pageList.GetCurrent());
        break;
    case WM_KILLFOCUS:
        gLeadByte = 0;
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

