// The pages' undo histories: the steps of each page, the caps, the text last
// written, and undo and redo of the shown page. The steps are recorded by the
// edit controls' procedure (notebook/EditRecording.cpp).
#include "notebook/UndoHistory.h"
#include "app/AppState.h"
#include <algorithm>
#include <new>

namespace {
// Both running totals add and subtract this figure, so a step must measure the same when it leaves
// as when it was counted. Code that changes a counted step's texts has to measure before and
// after, as Add does around Merge.
size_t StepBytes(const UndoStep& step)
{
    // What a step holds: itself, and its texts where they do not fit in it.
    auto held = [](const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; };
    // A text of capacity 15 adds nothing; one of capacity 31 adds 32, the extra byte being the
    // terminator.
    return sizeof(UndoStep) + held(step.removed) + held(step.inserted);
}

bool Merges(const UndoStep& last, const UndoStep& step)
{
    // A gap of exactly TypingPauseMs already starts a new step.
    if (!last.open || last.kind != step.kind || step.time - last.time >= TypingPauseMs)
        return false;
    switch (step.kind) {
    case StepKind::Typing:
        // Typing must go on where the last insertion ended: after 3 units inserted at 10, only a
        // start of 13 joins. The run's first step may itself have replaced a selection, as only
        // the new step's removed text has to be empty.
        return step.removed.empty() && step.start == last.start + last.insertedUnits;
    case StepKind::Backspace:
        // Backspacing walks left: after a removal at 7, one unit removed at 6 joins, since 6 + 1
        // is 7.
        return last.inserted.empty() && step.inserted.empty() && step.start + step.removedUnits == last.start;
    case StepKind::Delete:
        // Delete leaves the caret in place and the following text moves up to it, so the starts
        // are equal.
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
        // The newly removed text stood before the earlier one: "c" removed at 6, then "b" at 5,
        // becomes "bc" at 5.
        last.start = step.start;
        last.removed.insert(0, step.removed);
        last.removedUnits += step.removedUnits;
        break;
    default:
        last.removed += step.removed;
        last.removedUnits += step.removedUnits;
        break;
    }
    // The pause is measured from the latest edit, so a run can last far longer than TypingPauseMs.
    last.time = step.time;
}

// A step at least this large is put back by giving the control its whole
// new text, emptied first with the caret at its start: Wine's control then
// lays the text out once, where a replacement of the selection lays out what
// goes and what comes, with the caret at the far end.
constexpr LONG WholeTextStepUnits = 1 << 20;

bool ReplaceWhole(HWND edit, LONG start, LONG end, const std::string& text)
{
    std::string before;
    if (!CopyEditText(edit, before))
        return false;
    const bool characters = EditUnitsAreCharacters();
    const size_t from = ByteOfEditUnit(before, start, characters);
    const size_t to = from + ByteOfEditUnit(before.substr(from), end - start, characters);
    std::string after;
    try {
        after = before.substr(0, from) + text + before.substr(to);
    } catch (const std::bad_alloc&) {
        return false;
    }
    SendMessageA(edit, EM_SETSEL, 0, 0);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    if (!SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(after.c_str()))) {
        // No memory for it: the text as it was, and the usual way.
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before.c_str()));
        return false;
    }
    const LONG caret = start + TextUnits(text);
    SendMessageA(edit, EM_SETSEL, caret, caret);
    return true;
}

// Puts text in the place of the units [start, end), as the program's own
// change, and leaves the caret after it with its line in view.
void ReplaceQuietly(UndoHistory& history, HWND edit, LONG start, LONG end, const std::string& text)
{
    UndoHistory::Quiet quiet(history);
    if (end - start + TextUnits(text) >= WholeTextStepUnits && ReplaceWhole(edit, start, end, text)) {
        SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
        SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        return;
    }
    SendMessageA(edit, EM_SETSEL, start, end);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}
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
    // Texts are told apart by number, not by content. This one stands for the text before the
    // first step; Add numbers the result of each step.
    history.textBefore = nextText++;
    return history;
}

const PageUndo* UndoHistory::Find(const Page* page) const
{
    auto found = pages.find(page);
    return found == pages.end() ? nullptr : &found->second;
}

// Afterwards applied equals the number of steps. Each step is measured before it is popped, while
// its texts still exist.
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
    // Later steps hold positions that count on the earlier ones, so the front one alone cannot go
    // from a run of redo steps.
    if (history.applied == 0) {
        // Nothing done is left to undo: what can be redone goes all at once.
        DropRedo(history);
        return;
    }
    // The dropped step's result becomes the text that undo can go back to at the furthest; its
    // number is kept, so a save made there is still recognised.
    history.textBefore = history.steps.front().textAfter;
    totalBytes -= StepBytes(history.steps.front());
    history.bytes -= StepBytes(history.steps.front());
    history.steps.pop_front();
    // The boundary stays between the same two steps: 5 applied of 7 becomes 4 of 6.
    --history.applied;
}

void UndoHistory::KeepCaps(PageUndo& history)
{
    // The last step stays even when it alone is larger than MaxBytesPerPage.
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
            // Serials rise within a page, so comparing the front steps is enough to find the
            // oldest of all.
            if (!oldest || other.steps.front().serial < oldest->steps.front().serial)
                oldest = &other;
        }
        // Only the newest step is left, and the total may then stay above the cap.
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
    // A new edit ends what could be redone. An empty step has returned before this and leaves redo
    // as it was.
    DropRedo(history);
    if (!history.steps.empty() && history.applied == history.steps.size() && Merges(history.steps.back(), step)) {
        UndoStep& last = history.steps.back();
        const size_t old = StepBytes(last);
        Merge(last, step);
        // The merged result is a new text, so a save made in the middle of a run no longer matches
        // the page.
        last.textAfter = nextText++;
        const size_t now = StepBytes(last);
        totalBytes += now - old;
        history.bytes += now - old;
    } else {
        step.serial = nextSerial++;
        step.textAfter = nextText++;
        // A step of kind Other starts closed, so nothing merges into it.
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
    UndoStep step = DifferenceOf(0, before, after);
    step.kind = StepKind::Other;
    step.time = GetTickCount();
    Add(page, std::move(step));
}

// Steps before applied are done and those from applied on can be redone. The pointer leads into
// the history itself, so it is good only until that step is dropped.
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
            // Closed, so that typing after a later redo starts a step of its own.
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

// Makes a history if the page has none. The number can be given to MarkSavedAt even after further
// edits.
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

// A page without a history counts as saved.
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
        // Hashes decide only when both stamps have one; an unknown stamp on either side counts as
        // a change.
        const bool same = history->leftKnown && known && SameStamp(left, file) &&
                          (!left.hashed || !file.hashed || left.hash == file.hash);
        // The steps' positions fit only the text they were recorded on, so they go when the file
        // differs.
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
    // The page's bytes leave the total first, as erasing destroys the count.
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
    journal.Record(step->start, replaced, redo ? step->inserted : step->removed);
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
    // Closing the run before and after keeps this replacement from merging with typing on either
    // side. Unlike ReplaceQuietly, it takes no Quiet, as the change is to be recorded as a step.
    undo.CloseRun(page);
    SendMessageA(editControl, EM_SETSEL, start, end);
    SendMessageA(editControl, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    undo.CloseRun(page);
    SendMessageA(editControl, EM_SCROLLCARET, 0, 0);
}
