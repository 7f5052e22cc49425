// The program's own state and main window, built in the test process the way
// start-up builds them, so that tests can call its operations directly.
#pragma once
#include "app/AppState.h"
#include <atomic>
#include <string>
#include <thread>

namespace test {

class InProcessApp {
public:
    // Loads the registry as it stands, with folder as the program folder.
    explicit InProcessApp(const std::string& folder);
    ~InProcessApp();
    AppState& app;
    HWND Window() const { return app.mainWindow; }
    // Sends WM_COMMAND as a menu pick (high word 0).
    void Command(WORD id) const { SendMessageA(app.mainWindow, WM_COMMAND, id, 0); }
    // Replaces the edit text as typing does: the change notification sets textModified.
    void Type(const std::string& text) const;
};

// Answers the first dialog box that this process shows with button, from a
// second thread, while the test's own thread sits in the box's modal loop.
class DialogAnswer {
public:
    explicit DialogAnswer(int button);
    ~DialogAnswer();
    bool Seen() const { return seen; }
    std::string Text() const;   // the box's static texts
    std::string Caption() const;
private:
    int button;
    std::atomic<bool> seen{false};
    std::atomic<bool> stop{false};
    std::string text;
    std::string caption;
    std::thread watcher;
};

}
