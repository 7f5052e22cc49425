// Where the time of a page switch and of start-up goes: the program's own
// operations, run in this process the way start-up builds the program, each
// step timed on its own.
//   quirpad_profile [start | show | small | big | autosave | longline KB]
#include "InProcessApp.h"
#include "Subject.h"
#include "TestSupport.h"
#include "Texts.h"
#include "app/AppState.h"
#include "app/Commands.h"
#include "app/HotKey.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "res/resource.h"
#include <commctrl.h>
#include <psapi.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace bench {
namespace {

// The clock covers one call of step and nothing around it: the function object is built by the
// caller before begin is read, and the elapsed time is worked out before printf writes the line.
// There is no repeat and no average, so whatever an earlier step left behind (text, font, warm
// caches) is part of the next figure. That makes the order of the steps part of what is measured.
void Step(const char* what, const std::function<void()>& step)
{
    double begin = Now();
    step();
    printf("  %-58s %9.1f ms\n", what, Now() - begin);
    // Flushed after the reading, so it costs the figure nothing, and a row is out before the next
    // step starts, even with stdout going to a pipe.
    fflush(stdout);
}

// Has to run before the program is built on the folder, because the page list comes from the
// registry. The reset comes first, so no page of an earlier profile is left in the list. A page
// consists of a registry key of its name and a file of the same name with .txt added.
void WritePages(const test::ScratchFolder& folder, std::initializer_list<const char*> names, size_t size)
{
    test::ResetRegistry();
    test::WriteDword(test::MainKey, "width", 350);
    test::WriteDword(test::MainKey, "height", 450);
    for (const char* name : names) {
        test::WriteString(test::PageKey(name), "FontName", "Courier New");
        test::WriteFileBytes(folder.File(std::string(name) + ".txt"), MakeText(name, size));
    }
}

// The registry and the files of 50 pages of 20 KB, as the benchmark has them.
void WriteFiftyPages(const test::ScratchFolder& folder)
{
    test::ResetRegistry();
    test::WriteDword(test::MainKey, "width", 350);
    test::WriteDword(test::MainKey, "height", 450);
    for (int i = 1; i <= 50; ++i) {
        char name[16];
        // The number is padded to two digits, so 7 gives Page07 and the order by name is the order
        // by number, from Page01 to Page50.
        snprintf(name, ARRAYSIZE(name), "Page%02d", i);
        test::WriteString(test::PageKey(name), "FontName", "Courier New");
        test::WriteFileBytes(folder.File(std::string(name) + ".txt"), MakeText(name, 20 * KB));
    }
}

// The returned font belongs to the caller: a control given it by WM_SETFONT does not take it over,
// so it may be deleted only once no control uses it. A face name longer than 31 characters is cut,
// as lfFaceName holds 32 with the null.
HFONT MakeFont(const char* face)
{
    LOGFONTA font = {};
    // A negative height asks for characters 13 pixels high; a positive one would mean the cell,
    // which includes the internal leading, and would give smaller letters.
    font.lfHeight = -13;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

// A bare edit control of the program's style, and what each change costs it.
void ProfileEditControl(size_t size, bool visible)
{
    // The control has no ES_AUTOHSCROLL and so wraps its lines, which makes its layout depend on
    // the text, the font and the width. The steps change one of these at a time, and each starts
    // from the state the one before it left.
    printf("edit control of the program's style, %s, %s\n", SizeName(size).c_str(), visible ? "shown" : "hidden");
    std::string text = MakeText("E", size);
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 0, 0, 360, 460, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                                300, 400, parent, nullptr, nullptr, nullptr);
    HFONT courier = MakeFont("Courier New");
    Step("SetWindowTextA, system font", [&] { SetWindowTextA(edit, text.c_str()); });
    // The control already holds the text in the system font, so this is the price of laying it all
    // out a second time. FALSE asks for no redraw with it.
    Step("WM_SETFONT Courier New with the text in", [&] { SendMessageA(edit, WM_SETFONT, (WPARAM)courier, FALSE); });
    Step("SetWindowTextA, Courier New", [&] { SetWindowTextA(edit, text.c_str()); });
    // Emptying the control on its own separates dropping the old text from taking the new one: the
    // next step starts from nothing, while the step before replaced a full text.
    Step("SetWindowTextA empty", [&] { SetWindowTextA(edit, ""); });
    Step("SetWindowTextA, Courier New, from empty", [&] { SetWindowTextA(edit, text.c_str()); });
    Step("SetWindowTextA, caret at the end before", [&] {
        SendMessageA(edit, EM_SETSEL, text.size(), text.size());
        SetWindowTextA(edit, text.c_str());
    });
    // Differs from the step above by one message, so the two rows together show whether a caret
    // far down the text makes its replacement dearer.
    Step("SetWindowTextA, caret at the end, moved to 0,0 first", [&] {
        SendMessageA(edit, EM_SETSEL, text.size(), text.size());
        SendMessageA(edit, EM_SETSEL, 0, 0);
        SetWindowTextA(edit, text.c_str());
    });
    Step("MoveWindow, same size", [&] { MoveWindow(edit, 0, 0, 300, 400, TRUE); });
    // One pixel is enough to make every line's wrapping open to change, where the step before kept
    // the width at 300 and gave no reason for a new layout.
    Step("MoveWindow, 1 pixel narrower", [&] { MoveWindow(edit, 0, 0, 299, 400, TRUE); });
    Step("MoveWindow, zero size", [&] { MoveWindow(edit, 0, 0, 0, 0, TRUE); });
    Step("MoveWindow, back from zero size", [&] { MoveWindow(edit, 0, 0, 300, 400, TRUE); });
    // One byte more than the text, for the null that GetWindowTextA counts within the size it is
    // given; without it the last character would be cut off.
    std::string copy(text.size() + 1, '\0');
    Step("GetWindowTextA", [&] { GetWindowTextA(edit, &copy[0], static_cast<int>(copy.size())); });
    // Destroying the parent takes the edit control with it. The font goes after that, since the
    // control uses it to the end and does not own it.
    DestroyWindow(parent);
    DeleteObject(courier);
}

// Where a small switch's time goes in the shown window: the text replaced in
// the shown control (its scroll bar drawn at every step), or off the screen
// and drawn once, each until painted.
void ProfileSmallText(const test::InProcessApp& program, size_t size)
{
    // Needs the main window shown, or there would be nothing to paint, and a list of at least two
    // pages, as it takes pages 0 and 1 by index. ProfileSwitch provides both.
    printf("small text into the shown program window, %s, each until painted\n", SizeName(size).c_str());
    AppState& app = program.app;
    HWND edit = app.editControl;
    std::string texts[2] = {MakeText("A", size), MakeText("B", size)};
    // One counter shared by the steps that alternate, so that a text is replaced by the other one.
    // In the first run the tab selection takes 0, LoadPageText 1, the shown SetWindowTextA 2, the
    // three redraw variants 3 to 5, the undrawn one 6 and the WM_SETREDRAW one 7. That is eight in
    // all, so the second run begins on an even number too and repeats the same pattern.
    int turn = 0;
    auto next = [&] { return texts[turn++ % 2].c_str(); };
    // UpdateWindow has WM_PAINT handled before it returns, without waiting for the message queue,
    // so the painting falls inside the step that calls it.
    auto paint = [&] { UpdateWindow(app.mainWindow); };
    // With these flags the zeros passed for position and size are ignored and SetWindowPos changes
    // nothing but visibility. SWP_NOREDRAW keeps the hiding and showing from marking anything for
    // painting, so the RedrawWindow that follows decides alone what is drawn.
    constexpr UINT Unchanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    for (int run = 0; run < 2; ++run) {
        Step("whole switch (CMD_PAGE_NEXT)", [&] { program.Command(CMD_PAGE_NEXT); paint(); });
        // Leaves its painting undone on purpose: the loop below lists what is still marked in each
        // window, and the three steps after it paint the tabs, the edit control and the remainder
        // one by one.
        Step("CMD_PAGE_NEXT alone", [&] { program.Command(CMD_PAGE_NEXT); });
        for (HWND part : {app.mainWindow, app.editControl, app.tabControl, app.rebar, app.pinToolbar}) {
            RECT dirty = {};
            // FALSE asks for no erasing, and reading the rectangle does not validate it, so the
            // paint steps below still find their work. With nothing to paint the result is 0 and
            // the rectangle empty.
            BOOL any = GetUpdateRect(part, &dirty, FALSE);
            printf("    left to paint: %d  %ld,%ld-%ld,%ld\n", any, dirty.left, dirty.top, dirty.right, dirty.bottom);
        }
        Step("its paint: the tabs", [&] { UpdateWindow(app.tabControl); });
        Step("its paint: the edit control", [&] { UpdateWindow(app.editControl); });
        Step("its paint: the rest", [&] { paint(); });
        // TCM_SETCURSEL sends the parent no notice of a changed selection, so this times the tab
        // control and its painting without a page switch behind them.
        Step("TCM_SETCURSEL, tabs painted", [&] {
            SendMessageA(app.tabControl, TCM_SETCURSEL, turn++ % 2, 0);
            paint();
        });
        Step("LoadPageText off screen, drawn once", [&] {
            SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | Unchanged);
            app.LoadPageText(*app.pageList.GetAt(turn++ % 2));
            SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | Unchanged);
            RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
            paint();
        });
        Step("ApplyView, painted", [&] { app.pageList.GetCurrent()->ApplyView(edit); paint(); });
        Step("SetWindowTextA, shown", [&] { SetWindowTextA(edit, next()); paint(); });
        Step("SetWindowTextA one line, shown", [&] { SetWindowTextA(edit, "x"); paint(); });
        // SetScrollPos moves the scroll box and not the text. The two steps use different
        // positions, 2 and then 1, so that both have a change to make; they differ in whether the
        // bar is redrawn at once.
        Step("SetScrollPos with redraw", [&] { SetScrollPos(edit, SB_VERT, 2, TRUE); paint(); });
        Step("SetScrollPos without redraw", [&] { SetScrollPos(edit, SB_VERT, 1, FALSE); paint(); });
        // Off the screen while the text changes, then drawn once, with or
        // without the frame (its scroll bar) and the background.
        const std::pair<const char*, UINT> redraws[] = {
            {"SetWindowTextA off screen, drawn once: text, background, frame",
             RDW_INVALIDATE | RDW_ERASE | RDW_FRAME},
            {"SetWindowTextA off screen, drawn once: text, background", RDW_INVALIDATE | RDW_ERASE},
            {"SetWindowTextA off screen, drawn once: text", RDW_INVALIDATE},
        };
        // The flags shrink from row to row, so the difference between the first and second row is
        // the frame, and between the second and third the erasing of the background.
        for (const auto& redraw : redraws) {
            Step(redraw.first, [&] {
                SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | Unchanged);
                SetWindowTextA(edit, next());
                SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | Unchanged);
                RedrawWindow(edit, nullptr, nullptr, redraw.second);
                paint();
            });
        }
        // This step and the next split the off-screen replacement in two. Nothing is marked for
        // painting here, which leaves the layout alone; the next step then marks the control and
        // pays for the drawing.
        Step("SetWindowTextA off screen, not drawn (the layout)", [&] {
            SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | Unchanged);
            SetWindowTextA(edit, next());
            SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | Unchanged);
        });
        Step("drawn again: text, background (the paint)", [&] {
            RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
            paint();
        });
        Step("drawn again: the frame alone", [&] {
            // RDW_FRAME takes effect only together with RDW_INVALIDATE, which marks the client
            // area as well. ValidateRect takes the client area out again, so that the text is not
            // drawn and counted here.
            RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
            ValidateRect(edit, nullptr);
            paint();
        });
        // Holds the drawing back by message instead of hiding the window. Turning it on again does
        // not bring back what was missed, so the control has to be marked in full afterwards.
        Step("WM_SETREDRAW off, SetWindowTextA, on, drawn", [&] {
            SendMessageA(edit, WM_SETREDRAW, FALSE, 0);
            SetWindowTextA(edit, next());
            SendMessageA(edit, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
            paint();
        });
        // Messages still waiting are handled here, between the runs and outside a timed step, so
        // they do not add to the next run's first row.
        test::Pump(50);
    }
}

// One switch between two pages of size, modified or not, step by step as SelectPage takes it.
void ProfileSwitch(size_t size)
{
    printf("page switch, pages of %s, the steps of MoveToPage and SelectPage\n", SizeName(size).c_str());
    // The folder is declared before the program and so is destroyed after it: the page files are
    // still there while the program shuts down. The pages must be written between the two, before
    // the program reads its list.
    test::ScratchFolder folder;
    WritePages(folder, {"A", "B"}, size);
    test::InProcessApp program(folder.Path());
    AppState& app = program.app;
    ShowMainWindow(app.mainWindow);
    test::Pump(200);
    Step("whole switch, unmodified (CMD_PAGE_NEXT)", [&] { program.Command(CMD_PAGE_NEXT); });
    Step("whole switch, unmodified (CMD_PAGE_NEXT)", [&] { program.Command(CMD_PAGE_NEXT); });
    // Set by hand: the text has not changed, but the flag makes the switch take the path on which
    // it saves the page it leaves. It is set again below, before the saving is timed by itself.
    app.textModified = 1;
    Step("whole switch, modified (CMD_PAGE_NEXT)", [&] { program.Command(CMD_PAGE_NEXT); });
    test::Pump(100);

    Page& page = *app.pageList.GetCurrent();
    app.textModified = 1;
    Step("SaveTextIfModified (MoveToPage)", [&] { app.SaveTextIfModified(); });
    Step("SavePageText again (SelectPage: textModified still set)", [&] { app.SavePageText(page); });
    Step("CaptureView", [&] { page.CaptureView(app.editControl); });
    Step("TCM_SETCURSEL", [&] { SendMessageA(app.tabControl, TCM_SETCURSEL, 0, 0); });
    Step("LoadPageText (SetWindowTextA)", [&] { app.LoadPageText(page); });
    Step("ApplyView (scroll, selection, new font)", [&] { page.ApplyView(app.editControl); });
    Step("ApplyView again", [&] { page.ApplyView(app.editControl); });
    test::Pump(100);

    // The same switch with the page's font kept when it is the one the control
    // has, and the control's drawing held back while its text is replaced.
    Page& next = *app.pageList.GetAt(1 - app.pageList.currentIndex);
    // next is the other one of two pages: from index 0 it is 1 - 0 = 1, from index 1 it is 0. The
    // text is loaded straight into the control without SelectPage, so the font change of ApplyView
    // is left out of this figure.
    Step("proposed: redraw off, LoadPageText, scroll and select, redraw on", [&] {
        SendMessageA(app.editControl, WM_SETREDRAW, FALSE, 0);
        app.LoadPageText(next);
        // EM_LINESCROLL moves by a number of lines, not to a line. It lands on firstLine because a
        // newly set text is shown from its top. The text must therefore be loaded first.
        SendMessageA(app.editControl, EM_LINESCROLL, 0, next.firstLine);
        SendMessageA(app.editControl, EM_SETSEL, next.selectBegin, next.selectEnd);
        SendMessageA(app.editControl, WM_SETREDRAW, TRUE, 0);
        // What changed while drawing was off has not been marked for painting, so the whole
        // control is marked here. The painting itself comes later, in the Pump, and is not in the
        // figure.
        InvalidateRect(app.editControl, nullptr, TRUE);
    });
    Step("proposed, without holding the drawing back", [&] {
        app.LoadPageText(next);
        SendMessageA(app.editControl, EM_LINESCROLL, 0, next.firstLine);
        SendMessageA(app.editControl, EM_SETSEL, next.selectBegin, next.selectEnd);
    });
    test::Pump(100);
    // Of the sizes main passes, 1 KB and 10 KB go on to the painting steps and 1 MB does not.
    if (size <= 10 * KB)
        ProfileSmallText(program, size);
}

// Hiding and showing as the hot key does, and the pieces of the show.
// The window thread's part of an automatic save (the copy of the text) against
// the writer thread's whole save.
void ProfileAutoSave(size_t size)
{
    printf("automatic save, a page of %s\n", SizeName(size).c_str());
    test::ScratchFolder folder;
    WritePages(folder, {"A"}, size);
    test::InProcessApp program(folder.Path());
    AppState& app = program.app;
    // The two steps must stay in this order. The first ends when AutoSaveNow returns; the second
    // is what then remains of the save, not its full length, as the writer may already be at work
    // during the first. The wait also keeps one run's save from reaching into the next run.
    for (int run = 0; run < 3; ++run) {
        app.textModified = 1;
        Step("AutoSaveNow (the window thread's part)", [&] { app.AutoSaveNow(); });
        Step("WaitForBackgroundSave (the rest of the save)", [&] { app.WaitForBackgroundSave(); });
    }
}

// First the program's own hide and show twice over, then the calls a show is made of, timed
// singly, then a plain ShowWindow with parts of the window hidden. Subtracting those last rows
// from the plain ShowWindow row tells what the hidden parts cost.
void ProfileShow(size_t size)
{
    printf("hide and show, page of %s\n", SizeName(size).c_str());
    test::ScratchFolder folder;
    WritePages(folder, {"A", "B"}, size);
    test::InProcessApp program(folder.Path());
    AppState& app = program.app;
    app.hotKey.registered = true;   // hidden, not left minimised, as with the hot key
    HWND window = app.mainWindow;
    ShowMainWindow(window);
    test::Pump(200);
    for (int run = 0; run < 2; ++run) {
        Step("HideMainWindow", [&] { HideMainWindow(window); });
        // The pumps stand outside the steps, so that messages a hide leaves behind are not charged
        // to the show that follows, nor those of a show to the next hide.
        test::Pump(100);
        Step("ShowMainWindow", [&] { ShowMainWindow(window); });
        test::Pump(200);
    }
    RECT client;
    GetClientRect(window, &client);
    // The size sent is the present one, width in the low word and height in the high word, so this
    // is the cost of laying out the children when nothing has to move.
    Step("WM_SIZE of the same size (OnSize)",
         [&] { SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom)); });
    test::Pump(200);
    HideMainWindow(window);
    test::Pump(100);
    Step("ShowWindow SW_SHOWNORMAL", [&] { ShowWindow(window, SW_SHOWNORMAL); });
    Step("SetFocus", [&] { SetFocus(app.editControl); });
    Step("SwitchToThisWindow", [&] { SwitchToThisWindow(window, TRUE); });
    test::Pump(200);
    // The window has to be hidden again before each ShowWindow that is timed; on a window already
    // shown the call would have little to do.
    HideMainWindow(window);
    test::Pump(100);
    // The same with the edit control out of the way.
    ShowWindow(app.editControl, SW_HIDE);
    // A child keeps its own hidden state while its parent is hidden and shown, so the edit control
    // stays away although the main window appears. It is shown again outside the step, before the
    // tabs have their turn.
    Step("ShowWindow SW_SHOWNORMAL, edit control hidden", [&] { ShowWindow(window, SW_SHOWNORMAL); });
    ShowWindow(app.editControl, SW_SHOW);
    test::Pump(200);
    HideMainWindow(window);
    test::Pump(100);
    ShowWindow(app.tabControl, SW_HIDE);
    ShowWindow(app.rebar, SW_HIDE);
    Step("ShowWindow SW_SHOWNORMAL, tabs and rebar hidden", [&] { ShowWindow(window, SW_SHOWNORMAL); });
    test::Pump(200);
}

// Start-up's steps with the three default pages, as WinMain takes them.
void ProfileDefaultStartup()
{
    // No pages are written, only the registry is reset, so the page list starts from its defaults.
    // Unlike the other profiles this one does not use InProcessApp: it takes the steps itself, in
    // order, and so has to undo them itself at the end.
    printf("start-up, 3 default pages, WinMain's steps\n");
    test::ScratchFolder folder;
    test::ResetRegistry();
    gAppState = nullptr;
    Step("AppState (page list from the registry, language)", [&] { gAppState = new AppState; });
    AppState& app = *gAppState;
    app.instance = GetModuleHandleA(nullptr);
    // The folder must be set before CreateMainWindow, because the first page is loaded while the
    // window is being created and its file is to come from the scratch folder.
    app.pageList.SetVersion(MainWindowTitle);
    app.pageList.SetFolder(folder.Path().c_str());
    Step("InitCommonControlsEx", [] {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES};
        InitCommonControlsEx(&controls);
    });
    Step("RegisterMainWindowClass", [&] { RegisterMainWindowClass(app.instance); });
    // Setting the variable to any value turns this on. The process's first use of the font is then
    // paid here and no longer inside CreateMainWindow, so comparing a run with it and one without
    // shows how much of the window's creation was the font.
    if (getenv("PROFILE_FONT_FIRST"))
        Step("first font of the process: Courier New, measured on a DC", [] {
            HFONT font = MakeFont("Courier New");
            HDC dc = GetDC(nullptr);
            // CreateFontIndirectA merely describes a font. Selecting it into a DC and asking for
            // its metrics makes GDI find and load the real one, which is the cost wanted here.
            HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICA metrics;
            GetTextMetricsA(dc, &metrics);
            // The old font goes back first, since a font still selected into a DC must not be
            // deleted.
            SelectObject(dc, old);
            ReleaseDC(nullptr, dc);
            DeleteObject(font);
        });
    Step("CreateMainWindow (WM_CREATE, WM_SIZE)", [&] { app.mainWindow = CreateMainWindow(app.instance); });
    Step("RegisterShowHotKey", [&] { RegisterShowHotKey(app.mainWindow); });
    Step("ShowWindow SW_HIDE, UpdateWindow", [&] {
        ShowWindow(app.mainWindow, SW_HIDE);
        UpdateWindow(app.mainWindow);
    });
    Step("LoadTaskSwitch", [] { LoadTaskSwitch(); });
    Step("BuildSystemMenu", [] { BuildSystemMenu(); });
    Step("LabelMenus", [&] { app.LabelMenus(); });
    Step("LoadAcceleratorsA", [&] { LoadAcceleratorsA(app.instance, MAKEINTRESOURCEA(IDA_ACCELERATORS)); });
    // Taken down in the reverse order: the hot key while its window still exists, the window while
    // the state its messages may use is still alive, and then the state. The global pointer is
    // cleared last so that it does not point at the deleted object.
    UnregisterShowHotKey(app.mainWindow);
    DestroyWindow(app.mainWindow);
    app.ReleaseLanguageModule();
    delete gAppState;
    gAppState = nullptr;
}

// The first page as WM_CREATE shows it: into an edit control not laid out yet.
void ProfileFirstPage(size_t size)
{
    printf("first page of %s shown while the window is created\n", SizeName(size).c_str());
    test::ScratchFolder folder;
    // The program is built with a page of 1 byte, so its own start does not load the large text.
    // The file gets its real size afterwards, and the timed LoadPageText is the first to read it.
    WritePages(folder, {"A"}, 1);
    test::InProcessApp program(folder.Path());
    AppState& app = program.app;
    test::WriteFileBytes(folder.File("A.txt"), MakeText("A", size));
    Page& page = *app.pageList.GetCurrent();
    // Brings back the state during WM_CREATE, when the control has no width to wrap to. The last
    // step then gives it 300 by 380 pixels, so the layout for a real width shows up as a row of
    // its own.
    MoveWindow(app.editControl, 0, 0, 0, 0, FALSE);
    Step("LoadPageText, zero-sized edit control (as in WM_CREATE)", [&] { app.LoadPageText(page); });
    Step("ApplyView, zero-sized edit control", [&] { page.ApplyView(app.editControl); });
    Step("MoveWindow to its size (WM_SIZE)", [&] { MoveWindow(app.editControl, 0, 0, 300, 380, TRUE); });
}

// One line of size bytes in a wrapping edit control of the program's style:
// as wide as the program's edit control and as wide as the peer's (the whole
// client area of a window of the same size), each in a fresh control.
void ProfileLongLine(size_t size)
{
    printf("one line of %s in a wrapping edit control\n", SizeName(size).c_str());
    std::string line;
    // Gives a line without blanks or line breaks, so the control has to break it inside the word.
    // 7919 is odd and so has no factor in common with 64: all 64 characters come up before the
    // sequence repeats. It leaves 47 on division by 64, so the indexes run 0, 47, 30, 13, which
    // are the letters A, v, e, N.
    for (size_t i = 0; line.size() < size; ++i)
        line += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(i * 7919) % 64];
    test::ScratchFolder folder;
    WritePages(folder, {"A"}, 1);
    int programWidth = 0, programHeight = 0, peerWidth = 0, peerHeight = 0;
    {
        // Built just to read the two sizes from a real layout. It is gone at the end of the block,
        // before the controls that are timed are created.
        test::InProcessApp program(folder.Path());
        RECT edit, client;
        GetWindowRect(program.app.editControl, &edit);
        GetClientRect(program.app.mainWindow, &client);
        // GetWindowRect gives screen coordinates, so the size is a difference of edges and
        // includes border and scroll bar. A client rectangle starts at 0,0, so its right and
        // bottom are already the width and height.
        programWidth = edit.right - edit.left;
        programHeight = edit.bottom - edit.top;
        peerWidth = client.right;
        peerHeight = client.bottom;
    }
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 350, 450, nullptr, nullptr, nullptr,
                                  nullptr);
    const struct {
        const char* what;
        int width, height;
    } shapes[] = {{"as wide as the program's edit control", programWidth, programHeight},
                  {"as wide as the peer's (the whole client area)", peerWidth, peerHeight}};
    for (const auto& shape : shapes) {
        HWND edit = CreateWindowExA(0, "EDIT", nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0,
                                    0, shape.width, shape.height, parent, nullptr, nullptr, nullptr);
        SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
        HFONT font = MakeFont("Courier New");
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        char what[120];
        snprintf(what, sizeof(what), "SetWindowTextA, %d px, %s", shape.width, shape.what);
        Step(what, [&] { SetWindowTextA(edit, line.c_str()); });
        // In a multiline control this counts lines after wrapping, not line breaks, so a text of
        // one line gives the number of rows the width forced it into.
        printf("  %-58s %9ld\n", "  its screen lines", static_cast<long>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0)));
        DestroyWindow(edit);
        DeleteObject(font);
    }
    DestroyWindow(parent);
}

// An 8 MB text put into a shown edit control of the program's style whole, or
// in pieces appended one after the other: the time, and the process's peak.
void ProfileLoadInPieces(size_t piece)
{
    // A piece of 0 means the text is put in whole. Otherwise the environment variables below pick
    // another way of filling the control, the first one found set winning; with none set the
    // pieces are appended in order.
    std::string text = MakeText("E", 8 * MB);
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 360, 460, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0,
                                300, 400, parent, nullptr, nullptr, nullptr);
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    SendMessageA(edit, WM_SETFONT, (WPARAM)MakeFont("Courier New"), FALSE);
    test::Pump(100);
    // The file's bytes as the program would hold them: all, or one piece.
    std::string held;
    // The peak is the highest working set since the process began and does not fall when memory is
    // freed. It already includes text, which stays alive throughout, and a second variant in the
    // same process would be hidden under the first. Hence one variant per run of the program.
    auto peak = [] {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof(counters);
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
        return counters.PeakWorkingSetSize / double(MB);
    };
    double before = peak();
    char what[100];
    snprintf(what, sizeof(what), "8 MB %s %s", piece ? "in pieces of" : "whole", piece ? SizeName(piece).c_str() : "");
    Step(what, [&] {
        if (!piece) {
            // A copy on purpose: it stands for the file's bytes the program would hold beside the
            // control's own copy, so that the peak includes them. Clearing alone would keep the
            // string's memory; shrink_to_fit asks for it to be given back.
            held = text;
            SetWindowTextA(edit, held.c_str());
            held.clear();
            held.shrink_to_fit();
            return;
        }
        if (getenv("PIECES_REPLACESEL_ONLY")) {
            SetWindowTextA(edit, "");
            SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
            return;
        }
        if (getenv("PIECES_IN_FRONT")) {
            // The last piece first, each earlier one put in front of it.
            size_t at = (text.size() - 1) / piece * piece;
            // at is the start of the last piece. For 10 bytes in pieces of 4 it is 9 / 4 * 4 = 8,
            // and assign stops at the text's end and takes 2 bytes; the loop then puts 4 and 0 in
            // front. Taking 1 off the size avoids an empty last piece: 8 bytes start at 4, not at
            // 8.
            held.assign(text, at, piece);
            SetWindowTextA(edit, held.c_str());
            while (at > 0) {
                at -= piece;
                held.assign(text, at, piece);
                SendMessageA(edit, EM_SETSEL, 0, 0);
                SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(held.c_str()));
            }
            return;
        }
        if (getenv("PIECES_ONE_APPEND")) {
            // All but the last piece goes in at once and the rest is appended once: 10 bytes with
            // a piece of 4 give 6 and then 4. The selection position lies beyond any text used
            // here, which puts the caret at the end.
            held.assign(text, 0, text.size() - piece);
            SetWindowTextA(edit, held.c_str());
            held.assign(text, text.size() - piece, piece);
            SendMessageA(edit, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
            SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(held.c_str()));
            return;
        }
        SetWindowTextA(edit, "");
        for (size_t at = 0; at < text.size(); at += piece) {
            held.assign(text, at, piece);
            // at is the offset in text and also the length already in the control, so the empty
            // selection at,at is its end. This holds as long as one byte makes one character.
            // FALSE in EM_REPLACESEL means the insertion cannot be undone, so no undo copy is kept
            // for it.
            SendMessageA(edit, EM_SETSEL, at, at);
            SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(held.c_str()));
        }
        held.clear();
        held.shrink_to_fit();
    });
    // The control's length stands beside the text's, so a way of filling that lost part of the
    // text shows here and its time is not taken for a full load.
    printf("  peak working set %.1f MB before, %.1f MB after; length %d of %u\n", before, peak(),
           GetWindowTextLengthA(edit), unsigned(text.size()));
}

// The program's own load of an 8 MB page, and the steps it ends with.
void ProfileLongPageLoad()
{
    printf("LoadPageText, 8 MB page, window shown\n");
    test::ScratchFolder folder;
    WritePages(folder, {"A", "B"}, 1);
    test::InProcessApp program(folder.Path());
    AppState& app = program.app;
    test::WriteFileBytes(folder.File("A.txt"), MakeText("A", 8 * MB));
    ShowMainWindow(app.mainWindow);
    test::Pump(200);
    test::WriteFileBytes(folder.File("B.txt"), MakeText("B", 8 * MB));
    // The index flips between 0 and 1 from run to run, so each SelectPage goes to the page not
    // shown. Four runs let the later ones be compared with the first.
    for (int run = 0; run < 4; ++run)
        Step("SelectPage, 8 MB to 8 MB", [&] { app.SelectPage(1 - app.pageList.currentIndex); });
    HWND edit = app.editControl;
    Step("GetWindowTextLengthA", [&] { GetWindowTextLengthA(edit); });
    // EM_SETSEL moves the caret without scrolling to it; EM_SCROLLCARET brings it into view. The
    // two steps go to the end and back to the top, the first meeting whatever scrolling the load
    // left.
    Step("EM_SETSEL to the end, EM_SCROLLCARET", [&] {
        SendMessageA(edit, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    });
    Step("EM_SETSEL 0,0, EM_SCROLLCARET", [&] {
        SendMessageA(edit, EM_SETSEL, 0, 0);
        SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    });
}

// What a hidden top-level window costs to create, with and without icons.
void ProfileTopLevelWindow()
{
    printf("hidden top-level window\n");
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Registering the class and loading its icons happen before the step, so the figure is that of
    // CreateWindowExA alone. The name has to be new for each call, because a class name can be
    // registered once for a module in a process.
    auto make = [&](const char* name, bool icons, DWORD exStyle) {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = instance;
        if (icons) {
            windowClass.hIcon = static_cast<HICON>(
                LoadImageA(instance, MAKEINTRESOURCEA(IDI_QUIRPAD), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
            windowClass.hIconSm = static_cast<HICON>(
                LoadImageA(instance, MAKEINTRESOURCEA(IDI_QUIRPAD), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
        }
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A system colour is passed as its index plus one, so that index 0 is not taken for no
        // brush at all.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = name;
        RegisterClassExA(&windowClass);
        HWND window = nullptr;
        char what[100];
        snprintf(what, sizeof(what), "CreateWindowExA, %s icons, ex style %lx", icons ? "with" : "without", exStyle);
        Step(what, [&] {
            window = CreateWindowExA(exStyle, name, "x", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 350, 450,
                                     nullptr, nullptr, instance, nullptr);
        });
        return window;
    };
    HWND a = make("ProbeA", false, 0);
    HWND b = make("ProbeB", true, 0);
    HWND c = make("ProbeC", false, WS_EX_CLIENTEDGE);
    HWND d = make("ProbeD", true, WS_EX_CLIENTEDGE);
    // The same settings as ProbeA, measured last: the difference between the two is what being
    // first costs, and a guide to how far the rows between can be relied on.
    HWND e = make("ProbeE", false, 0);
    for (HWND w : {a, b, c, d, e})
        DestroyWindow(w);
}

// Start-up's steps with 50 pages, WinMain's and WM_CREATE's own, each timed.
void ProfileManyPagesStartup()
{
    printf("start-up, 50 pages of 20 KB, step by step\n");
    test::ScratchFolder folder;
    WriteFiftyPages(folder);
    // Loaded from the registry just written, without an AppState. The list stays in use to the end
    // of the function, as the source of the tab names and as the order the tabs are checked
    // against.
    PageList list;
    Step("PageList::Load, 50 pages", [&] { list.Load(); });
    // A fresh list, so its construction and destruction count too, but the registry has been read
    // once by now.
    Step("PageList::Load, 50 pages, again", [&] { PageList again; again.Load(); });
    const char* const values[] = {"SelectBegin", "SelectEnd", "FirstLine", "FontHeight", "FontWeight",
                                  "FontItalic", "FontCharSet", "Order", "FontName", "Name"};
    // Every page key opened with access, and read by read.
    auto eachPageKey = [](REGSAM access, const std::function<void(HKEY key, DWORD index)>& read) {
        HKEY pages;
        RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\tolvex\\quirpad\\pages", 0, access, &pages);
        for (DWORD i = 0;; ++i) {
            char name[80];
            // Has to be set anew in each round: the call replaces it with the length of the name
            // found, and a longer name after a short one would no longer fit.
            DWORD length = sizeof(name);
            if (RegEnumKeyExA(pages, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            HKEY key;
            if (RegOpenKeyExA(pages, name, 0, access, &key) != ERROR_SUCCESS)
                continue;
            read(key, i);
            RegCloseKey(key);
        }
        RegCloseKey(pages);
    };
    // The results are not looked at: a value that is absent costs a look-up like one that is
    // there. size is reset for each query, as the call overwrites it with the size found.
    auto queryEach = [&](HKEY key, DWORD) {
        for (const char* value : values) {
            BYTE data[80];
            DWORD size = sizeof(data);
            RegQueryValueExA(key, value, nullptr, nullptr, data, &size);
        }
    };
    auto openOnly = [](HKEY, DWORD) {};
    // Opening alone is the base of the next two rows: what they take beyond it is the ten queries
    // for each key. The third row asks for read access instead of full access, so its base differs
    // as well.
    Step("raw: enumerate and open 50 keys, KEY_ALL_ACCESS", [&] { eachPageKey(KEY_ALL_ACCESS, openOnly); });
    Step("raw: and 10 queries each, KEY_ALL_ACCESS", [&] { eachPageKey(KEY_ALL_ACCESS, queryEach); });
    Step("raw: and 10 queries each, KEY_READ", [&] { eachPageKey(KEY_READ, queryEach); });
    // Every key whole, as the program writes them.
    list.ForgetStored();
    // WriteFiftyPages stored nothing but FontName under a page key. The rows from here on read
    // keys as the program itself leaves them.
    list.Save();
    Step("raw, keys written whole: enumerate and open 50 keys", [&] { eachPageKey(KEY_READ, openOnly); });
    Step("raw, keys written whole: and 10 queries each", [&] { eachPageKey(KEY_READ, queryEach); });
    Step("raw: RegQueryMultipleValuesA of the values, 50 keys", [&] {
        eachPageKey(KEY_READ, [&](HKEY key, DWORD index) {
            // The first eight names are asked for together; FontName and Name, the last two, stay
            // out. The call fails as a whole if one of the values is missing, so it has to come
            // after the keys were written whole, and the result of the first key is printed to
            // show that it worked.
            VALENTA entries[8] = {};
            for (int v = 0; v < 8; ++v)
                entries[v].ve_valuename = const_cast<char*>(values[v]);
            char buffer[1024];
            DWORD size = sizeof(buffer);
            LONG result = RegQueryMultipleValuesA(key, entries, 8, buffer, &size);
            if (index == 0)
                printf("    RegQueryMultipleValuesA: %ld, %lu bytes\n", result, size);
        });
    });
    Step("raw: RegEnumValueA of every value, 50 keys", [&] {
        eachPageKey(KEY_READ, [](HKEY key, DWORD) {
            // Reads whatever the key holds without knowing the names, and stops at the first call
            // that does not succeed, normally the one past the last value. Both lengths are set
            // again in each round because the call overwrites them.
            for (DWORD v = 0;; ++v) {
                char value[80];
                DWORD valueLength = sizeof(value);
                BYTE data[300];
                DWORD size = sizeof(data);
                if (RegEnumValueA(key, v, value, &valueLength, nullptr, nullptr, data, &size) != ERROR_SUCCESS)
                    break;
            }
        });
    });
    // The key is opened and closed once around 500 reads, so dividing by 500 gives about the price
    // of one query: 5 ms would be 10 microseconds each.
    Step("raw: 500 RegQueryValueExA of one value", [&] {
        HKEY key;
        RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\tolvex\\quirpad", 0, KEY_READ, &key);
        for (int i = 0; i < 500; ++i) {
            DWORD value, size = sizeof(value);
            RegQueryValueExA(key, "width", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        }
        RegCloseKey(key);
    });
    Step("InitCommonControlsEx", [] {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES};
        InitCommonControlsEx(&controls);
    });
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 350, 450, nullptr,
                                  nullptr, nullptr, nullptr);
    auto makeTabs = [&](int width, int height) {
        return CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_HOTTRACK, 0, 0,
                               width, height, parent, nullptr, nullptr, nullptr);
    };
    // Position i is the end of the control as it stands, so the tabs come in list order. An image
    // index of -1 means no image.
    auto insertAll = [&](HWND tabs) {
        for (int i = 0; i < list.GetCount(); ++i) {
            TCITEMA tab = {};
            tab.mask = TCIF_TEXT | TCIF_IMAGE;
            tab.pszText = list.GetAt(i)->name;
            tab.iImage = -1;
            SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&tab));
        }
    };
    // Gives the same order as insertAll from the other side: with pages 1, 2, 3 the control holds
    // 3, then 2 3, then 1 2 3. Each insert moves the tabs already there instead of following them.
    auto insertReversed = [&](HWND tabs) {
        for (int i = list.GetCount(); i-- > 0;) {
            TCITEMA tab = {};
            tab.mask = TCIF_TEXT | TCIF_IMAGE;
            tab.pszText = list.GetAt(i)->name;
            tab.iImage = -1;
            SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tab));
        }
    };
    HWND tabs = nullptr;
    Step("tab control, zero size", [&] { tabs = makeTabs(0, 0); });
    Step("50 tab inserts, zero size (as WM_CREATE)", [&] { insertAll(tabs); });
    DestroyWindow(tabs);
    tabs = makeTabs(30, 400);
    Step("50 tab inserts, laid-out size", [&] { insertAll(tabs); });
    DestroyWindow(tabs);
    tabs = makeTabs(0, 0);
    Step("50 tab inserts, redraw off", [&] {
        SendMessageA(tabs, WM_SETREDRAW, FALSE, 0);
        insertAll(tabs);
        SendMessageA(tabs, WM_SETREDRAW, TRUE, 0);
    });
    DestroyWindow(tabs);
    // Created without WS_VISIBLE, so the inserts meet a hidden control; the next step shows it and
    // thereby collects the cost that was put off.
    tabs = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | TCS_VERTICAL | TCS_HOTTRACK, 0, 0, 0, 0, parent,
                           nullptr, nullptr, nullptr);
    Step("50 tab inserts, control hidden", [&] { insertAll(tabs); });
    Step("ShowWindow of the hidden tab control", [&] { ShowWindow(tabs, SW_SHOWNA); });
    DestroyWindow(tabs);
    tabs = makeTabs(0, 0);
    Step("50 tab inserts, in reverse, each at 0", [&] { insertReversed(tabs); });
    {
        // Checks that filling in reverse ends in the same tabs. Both controls get selection 0 and
        // the same size before the comparison, since the rectangles depend on them; then place and
        // text are compared tab by tab, and 0 differing means the two ways can stand for each
        // other.
        HWND reference = makeTabs(0, 0);
        insertAll(reference);
        SendMessageA(reference, TCM_SETCURSEL, 0, 0);
        MoveWindow(reference, 0, 0, 30, 400, FALSE);
        SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
        MoveWindow(tabs, 0, 0, 30, 400, FALSE);
        int differ = 0;
        for (int i = 0; i < list.GetCount(); ++i) {
            RECT a = {}, b = {};
            SendMessageA(reference, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&a));
            SendMessageA(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&b));
            char text[80] = "";
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof(text);
            SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
            if (!EqualRect(&a, &b) || strcmp(text, list.GetAt(i)->name) != 0)
                ++differ;
        }
        printf("    reverse: %d tabs differ; selection %d, focus %d\n", differ,
               (int)SendMessageA(tabs, TCM_GETCURSEL, 0, 0), (int)SendMessageA(tabs, TCM_GETCURFOCUS, 0, 0));
        DestroyWindow(reference);
    }
    DestroyWindow(tabs);
    tabs = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | TCS_VERTICAL, 0, 0, 0, 0, parent,
                           nullptr, nullptr, nullptr);
    Step("50 tab inserts, no hot tracking", [&] { insertAll(tabs); });
    DestroyWindow(tabs);
    tabs = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | TCS_VERTICAL, 0, 0, 0, 0, parent,
                           nullptr, nullptr, nullptr);
    Step("50 tab inserts, no hot tracking, reversed", [&] { insertReversed(tabs); });
    DestroyWindow(tabs);
    // A window of its own without a parent, hidden for lack of WS_VISIBLE, so the inserts cannot
    // cause work in a parent.
    tabs = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_POPUP | TCS_VERTICAL | TCS_HOTTRACK, 0, 0, 0, 0, nullptr,
                           nullptr, nullptr, nullptr);
    Step("50 tab inserts, reversed, a hidden pop-up", [&] { insertReversed(tabs); });
    DestroyWindow(tabs);
    tabs = makeTabs(0, 0);
    // This row and the ones after it time small calls 50 times, as many as there are tabs, so they
    // can be set directly beside the insert rows.
    Step("50 TCM_GETCURSEL", [&] { for (int i = 0; i < 50; ++i) SendMessageA(tabs, TCM_GETCURSEL, 0, 0); });
    Step("50 GetDC/ReleaseDC of the tab control", [&] { for (int i = 0; i < 50; ++i) ReleaseDC(tabs, GetDC(tabs)); });
    Step("50 InvalidateRect of the tab control", [&] { for (int i = 0; i < 50; ++i) InvalidateRect(tabs, nullptr, TRUE); });
    POINT point;
    Step("50 GetCursorPos", [&] { for (int i = 0; i < 50; ++i) GetCursorPos(&point); });
    DestroyWindow(tabs);
    tabs = makeTabs(0, 0);
    // Without text there is nothing to measure for a tab's width; what an ordinary insert takes
    // beyond this is the cost of its text.
    Step("50 tab inserts without text", [&] {
        for (int i = 0; i < list.GetCount(); ++i) {
            TCITEMA tab = {};
            tab.mask = TCIF_IMAGE;
            tab.iImage = -1;
            SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&tab));
        }
    });
    DestroyWindow(tabs);
    // Reference rectangles, then the same tabs filled with a fixed width.
    HWND reference = makeTabs(30, 400);
    insertAll(reference);
    tabs = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_HOTTRACK | TCS_FIXEDWIDTH,
                           0, 0, 30, 400, parent, nullptr, nullptr, nullptr);
    // Tries whether tabs can go in at a fixed width and get their natural one afterwards. Taking
    // the style bit off may not lay out the tabs again, so one item is then set to the text it
    // already has to give the control a reason. The comparison with the reference below tells
    // whether the places came out the same.
    Step("50 tab inserts, TCS_FIXEDWIDTH, then the style taken off", [&] {
        insertAll(tabs);
        SetWindowLongA(tabs, GWL_STYLE, GetWindowLongA(tabs, GWL_STYLE) & ~TCS_FIXEDWIDTH);
        TCITEMA tab = {};
        tab.mask = TCIF_TEXT;
        tab.pszText = list.GetAt(0)->name;
        SendMessageA(tabs, TCM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tab));
    });
    int differ = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        RECT a = {}, b = {};
        SendMessageA(reference, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&a));
        SendMessageA(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&b));
        if (!EqualRect(&a, &b))
            ++differ;
        // Prints the first three tabs and the last of the 50; the count after the loop covers them
        // all.
        if (i < 3 || i == 49)
            printf("    tab %d: %ld,%ld,%ld,%ld against %ld,%ld,%ld,%ld\n", i, a.left, a.top, a.right, a.bottom, b.left,
                   b.top, b.right, b.bottom);
    }
    printf("    %d tab rectangles differ\n", differ);
    DestroyWindow(tabs);
    DestroyWindow(reference);
    tabs = makeTabs(0, 0);
    Step("each of 50 tab inserts timed, zero size", [&] {
        for (int i = 0; i < list.GetCount(); ++i) {
            TCITEMA tab = {};
            tab.mask = TCIF_TEXT | TCIF_IMAGE;
            tab.pszText = list.GetAt(i)->name;
            tab.iImage = -1;
            // Timed inside the step as well, to show whether an insert gets dearer as the control
            // fills. Inserts 0, 10, 20, 30, 40 and 49 are printed, and that printing is part of
            // the step's total.
            double begin = Now();
            SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&tab));
            if (i % 10 == 0 || i == 49)
                printf("    insert %d: %.3f ms\n", i, Now() - begin);
        }
    });
    DestroyWindow(tabs);
    DestroyWindow(parent);
}

// Start-up's steps with 50 pages of 20 KB: the registry, and the window.
void ProfileStartup()
{
    printf("start-up, 50 pages of 20 KB\n");
    test::ScratchFolder folder;
    WriteFiftyPages(folder);
    // A pointer, because the construction is itself the timed step while the program has to live
    // on after the lambda.
    test::InProcessApp* program = nullptr;
    Step("AppState, main window, system menu, labels", [&] { program = new test::InProcessApp(folder.Path()); });
    AppState& app = program->app;
    Page& page = *app.pageList.GetCurrent();
    Step("LoadPageText 20 KB, laid-out edit control", [&] { app.LoadPageText(page); });
    Step("ApplyView", [&] { page.ApplyView(app.editControl); });
    RECT rect;
    GetWindowRect(app.editControl, &rect);
    // Back to the zero size of WM_CREATE, so the same load and ApplyView can be compared with the
    // two rows above, taken at the laid-out size. The last MoveWindow then pays for the layout
    // that was put off.
    MoveWindow(app.editControl, 0, 0, 0, 0, FALSE);
    Step("LoadPageText 20 KB, zero-sized edit control (as in WM_CREATE)", [&] { app.LoadPageText(page); });
    Step("ApplyView, zero-sized edit control", [&] { page.ApplyView(app.editControl); });
    Step("MoveWindow to its size (WM_SIZE)", [&] { MoveWindow(app.editControl, 0, 0, 300, 380, TRUE); });
    // Deleted before the registry is reset and before the folder goes, so the program ends with
    // its pages still in place and whatever it writes then is cleared too.
    delete program;
    test::ResetRegistry();
}

}
}

// The first argument picks one mode, which runs alone and ends the process, so no other profile
// has warmed the caches or raised the memory peak before it. Modes that take a number need it
// present: "longline" without one matches nothing and falls through to the default set at the end.
int main(int argc, char** argv)
{
    using namespace bench;
    if (argc > 1 && strcmp(argv[1], "start") == 0) {
        ProfileDefaultStartup();
        return 0;
    }
    if (argc > 2 && strcmp(argv[1], "pieces") == 0) {
        // The number is in KB, and 0, or a word atoi cannot read, gives a piece of 0, which loads
        // the text whole.
        ProfileLoadInPieces(size_t(atoi(argv[2])) * KB);
        return 0;
    }
    if (argc > 2 && strcmp(argv[1], "longline") == 0) {
        ProfileLongLine(size_t(atoi(argv[2])) * KB);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "bigload") == 0) {
        ProfileLongPageLoad();
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "window") == 0) {
        ProfileTopLevelWindow();
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "start50") == 0) {
        ProfileManyPagesStartup();
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "big") == 0) {
        ProfileEditControl(8 * MB, false);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "small") == 0) {
        ProfileSwitch(KB);
        ProfileSwitch(10 * KB);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "autosave") == 0) {
        ProfileAutoSave(MB);
        ProfileAutoSave(8 * MB);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "show") == 0) {
        ProfileShow(KB);
        return 0;
    }
    // The default set, for no argument or one that matches no mode. The edit control is profiled
    // shown and then hidden at the same size, so the two lists differ by the drawing.
    ProfileEditControl(KB, true);
    ProfileEditControl(KB, false);
    ProfileSwitch(KB);
    ProfileSwitch(MB);
    ProfileStartup();
    ProfileFirstPage(MB);
    return 0;
}
