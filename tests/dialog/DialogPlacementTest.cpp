// The program's dialogs open over its window, within the work area, on the real quirpad.exe.
#include "Fixtures.h"
#include "res/resource.h"
#include <gtest/gtest.h>

namespace {
class DialogPlacementTest : public test::ProgramTest {};
using test::FrameOf;
using test::RectText;
}

TEST_F(DialogPlacementTest, EveryDialogIsCentredOnTheWindowAndStaysInTheWorkArea)
{
    test::Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.ShowByHotKey());
    RECT work = {};
    // The work area is the primary monitor's screen less the taskbar, in the same screen
    // coordinates as the window rectangles below.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    struct Place {
        const char* name;
        int left, top;   // of the window, from the work area's top left or (negative) its bottom right
    };
    const Place places[] = {{"near the top left", 40, 30}, {"at the bottom right corner", -60, -40}};
    struct Dialog {
        const char* name;
        UINT command;
        int close;
    };
    const Dialog dialogs[] = {
        {"page settings", CMD_PAGE_NEW, IDC_CANCEL}, {"hot key", CMD_HOTKEY, IDCANCEL},
        {"earlier texts", CMD_PAGE_EARLIER, IDCANCEL}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const int width = 420, height = 320;
        // A negative place sets the window's centre that far inside the corner. With -60 and a
        // width of 420, left is work.right - 270, the centre is at work.right - 60 and the right
        // edge lies 150 pixels outside, so a dialog wider than 120 pixels cannot be centred there
        // without leaving the work area.
        int left = place.left >= 0 ? work.left + place.left : work.right + place.left - width / 2;
        int top = place.top >= 0 ? work.top + place.top : work.bottom + place.top - height / 2;
        SetWindowPos(program.Window(), nullptr, left, top, width, height, SWP_NOZORDER);
        const RECT window = FrameOf(program.Window());
        ASSERT_EQ(left, window.left);
        for (const Dialog& dialog : dialogs) {
            SCOPED_TRACE(dialog.name);
            // Posted, since a sent message would not return while a modal dialog runs, and the
            // test has to go on to look for it.
            PostMessageA(program.Window(), WM_SYSCOMMAND, dialog.command, 0);
            HWND shown = nullptr;
            ASSERT_TRUE(test::WaitUntil([&] {
                return (shown = test::FindDialog(program.ProcessId())) != nullptr && IsWindowVisible(shown);
            }));
            const RECT frame = FrameOf(shown);
            const std::string where = "dialog " + RectText(frame) + ", window " + RectText(window);
            EXPECT_GE(frame.left, work.left) << where;
            EXPECT_GE(frame.top, work.top) << where;
            EXPECT_LE(frame.right, work.right) << where;
            EXPECT_LE(frame.bottom, work.bottom) << where;
            if (place.left >= 0) {
                // left + right is twice the centre, so a difference of 2 allows one pixel of
                // rounding: a window from 40 to 460 gives 500, as does a dialog from 150 to 350.
                EXPECT_NEAR(window.left + window.right, frame.left + frame.right, 2) << where;
                EXPECT_NEAR(window.top + window.bottom, frame.top + frame.bottom, 2) << where;
            } else {
                // Centred on the window as far as the work area lets it be.
                EXPECT_TRUE(frame.right == work.right || frame.left + frame.right >= window.left + window.right - 2)
                    << where;
                EXPECT_TRUE(frame.bottom == work.bottom || frame.top + frame.bottom >= window.top + window.bottom - 2)
                    << where;
            }
            PostMessageA(shown, WM_COMMAND, dialog.close, 0);
            // The next round searches by process alone, so a dialog still closing could be taken
            // for the new one.
            ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(shown); }));
        }
    }
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(0u, program.ExitCode());
}
