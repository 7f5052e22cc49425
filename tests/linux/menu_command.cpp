// Gives the running program a command as the user's click does, for the
// launcher's test: "hotkey" chooses "Hot key..." and "autostart" "Start with
// Windows" in the window menu, "pin" clicks the pin button. Exit code 1 when
// no instance runs or the command is not one of these.
#include "app/MainWindow.h"
#include "res/resource.h"
#include <cstring>

int main(int argc, char** argv)
{
    HWND window = FindWindowA(MainWindowClass, nullptr);
    if (!window || argc != 2)
        return 1;
    if (std::strcmp(argv[1], "pin") == 0)
        return PostMessageA(window, WM_COMMAND, CMD_PIN, 0) ? 0 : 1;
    WPARAM command = 0;
    if (std::strcmp(argv[1], "hotkey") == 0)
        command = CMD_HOTKEY;
    else if (std::strcmp(argv[1], "autostart") == 0)
        command = CMD_AUTOSTART;
    return command && PostMessageA(window, WM_SYSCOMMAND, command, 0) ? 0 : 1;
}
