// Sets the program up with a few pages and shows it, for the README's screenshots.
// Usage: showcase [menu] [pages] [hotkey] [ru] [dpi N]  - "menu" opens the system
// menu, "pages" the page menu of a right-click on a tab, "hotkey" the hot key
// dialog, "ru" the Russian texts, "dpi N" starts the program at N DPI in a
// window of the same size in inches, near the corner.
#include "TestSupport.h"
#include "res/resource.h"
#include <cstdlib>
#include <memory>
#include <cstring>

int main(int argc, char** argv)
{
    bool menu = false, hotKey = false, russian = false, pages = false;
    DWORD dpi = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "dpi") == 0 && i + 1 < argc)
            dpi = strtoul(argv[++i], nullptr, 10);
        menu = menu || strcmp(argv[i], "menu") == 0;
        pages = pages || strcmp(argv[i], "pages") == 0;
        hotKey = hotKey || strcmp(argv[i], "hotkey") == 0;
        russian = russian || strcmp(argv[i], "ru") == 0;
    }
    test::ResetRegistry();
    test::ScratchFolder folder;
    test::WriteFileBytes(folder.File("Main.txt"),
                         "Call the printer people back on Monday.\r\n\r\n"
                         "Garden:\r\n- tomatoes by the wall\r\n- move the bench\r\n\r\n"
                         "Scroll Lock shows this pad, Esc hides it.");
    test::WriteDword(test::MainKey, "x", dpi ? 20 : 180);
    test::WriteDword(test::MainKey, "y", dpi ? 20 : 120);
    test::WriteDword(test::MainKey, "width", dpi ? MulDiv(480, dpi, 96) : 520);
    test::WriteDword(test::MainKey, "height", dpi ? MulDiv(340, dpi, 96) : 360);
    test::WriteDword(test::MainKey, "language", russian ? 2 : 0);
    for (const char* page : {"Main", "Shopping", "Temp"})
        test::WriteDword(test::PageKey(page), "FirstLine", 0);

    test::Program program(folder.Path(), true);
    bool started;
    {
        // Each program reads the prefix's DPI as it starts: set for this one only.
        std::unique_ptr<test::LogPixels> scale(dpi ? new test::LogPixels(dpi) : nullptr);
        started = program.Start();
    }
    if (!started || !program.ShowByHotKey())
        return 1;
    if (menu) {
        test::Pump(1000);
        test::PressKeys({VK_MENU, VK_SPACE});
        test::Pump(300);
    }
    if (hotKey)
        PostMessageA(program.Window(), WM_SYSCOMMAND, CMD_HOTKEY, 0);
    if (pages) {
        // The page menu, as a right-click on the first tab opens it.
        test::Pump(1000);
        RECT tab = program.TabRect(0);
        test::ClickWindow(program.Tabs(), {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2}, true);
    }
    test::Pump(6000);   // the screenshot is taken meanwhile
    if (menu || hotKey || pages)
        test::PressKeys({VK_ESCAPE});
    program.Close();
    test::ResetRegistry();
    return 0;
}
