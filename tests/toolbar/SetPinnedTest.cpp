// SetPinned in-process: the pin button, topmost placement and the foreground switch.
#include "InProcessApp.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>

namespace {
// A plain top-level window run by a thread of its own, as another program's would be.
class ThreadWindow {
public:
    // Returns only once the new thread has made its window, so Handle() is valid as soon as the
    // object exists.
    ThreadWindow()
    {
        // Started in the constructor's body on purpose: thread is the first member declared, so a
        // start from the initialiser list would run before ready, threadId and window are set up.
        // The window is made in here because its messages go to the thread that created it.
        thread = std::thread([this] {
            threadId = GetCurrentThreadId();
            window = CreateWindowExA(0, "STATIC", "other thread", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 620, 420, 300,
                                     200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
            // Set last: the atomic store publishes the plain members threadId and window to the
            // constructor waiting below.
            ready = true;
            MSG message;
            while (GetMessageA(&message, nullptr, 0, 0) > 0)
                DispatchMessageA(&message);
            // DestroyWindow works only from the thread that created the window, so it stands here
            // and not in the destructor.
            DestroyWindow(window);
        });
        while (!ready)
            Sleep(5);
    }
    ~ThreadWindow()
    {
        // WM_QUIT makes GetMessageA return 0 and ends the loop. It must be posted to that thread
        // by its id; PostQuitMessage would reach the calling thread instead.
        PostThreadMessageA(threadId, WM_QUIT, 0, 0);
        thread.join();
    }
    HWND Handle() const { return window; }

private:
    std::thread thread;
    std::atomic<bool> ready{false};
    DWORD threadId = 0;
    HWND window = nullptr;
};

// Either kind of other window, activated as the user would.
struct Other {
    std::unique_ptr<test::OtherWindow> sameThread;
    std::unique_ptr<ThreadWindow> ownThread;
    // One of the two pointers must be set before this is called; with both empty it would
    // dereference null.
    HWND Handle() const { return sameThread ? sameThread->Handle() : ownThread->Handle(); }
    void Activate() const
    {
        SetForegroundWindow(Handle());
        test::Pump(50);
    }
};

class SetPinnedTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetRegistry(); }
    void TearDown() override { test::ResetRegistry(); }

    static bool Topmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

    // Compares three records of the state: the button's image (1 pinned, 0 not), its checked look
    // and the app's own flag. A failure prints all three, so the one that lags behind can be seen.
    static ::testing::AssertionResult ButtonShows(const AppState& app, bool pinned)
    {
        // Both messages take the button's command, not its index.
        LRESULT image = SendMessageA(app.pinToolbar, TB_GETBITMAP, CMD_PIN, 0);
        bool checked = SendMessageA(app.pinToolbar, TB_ISBUTTONCHECKED, CMD_PIN, 0) != 0;
        if (image == (pinned ? 1 : 0) && checked == pinned && (app.pageList.pinned != 0) == pinned)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pinned " << app.pageList.pinned << ", image " << image
                                             << (checked ? ", checked" : ", unchecked");
    }

    test::ScratchFolder folder;
};
}

TEST_F(SetPinnedTest, PinningComesForwardAndUnpinningStaysBehind)
{
    for (bool sameThread : {true, false}) {
        SCOPED_TRACE(sameThread ? "other window in the program's thread" : "other window in another thread");
        test::InProcessApp shell(folder.Path());
        AppState& app = shell.app;
        HWND main = shell.Window();
        ASSERT_TRUE(ButtonShows(app, false));
        ShowWindow(main, SW_SHOWNORMAL);
        SetForegroundWindow(main);
        ASSERT_TRUE(test::WaitUntil([&] { return GetForegroundWindow() == main; }));

        // In front already: it only becomes topmost.
        app.SetPinned(1);
        EXPECT_TRUE(ButtonShows(app, true));
        EXPECT_TRUE(Topmost(main));
        EXPECT_EQ(main, GetForegroundWindow());

        // Declared after shell, so it is destroyed before the app at the end of each round.
        Other other;
        if (sameThread)
            other.sameThread.reset(new test::OtherWindow);
        else
            other.ownThread.reset(new ThreadWindow);
        other.Activate();
        ASSERT_TRUE(test::WaitUntil([&] { return GetForegroundWindow() == other.Handle(); }));
        EXPECT_TRUE(IsWindowVisible(main) && !IsIconic(main)) << "a pinned window stays";

        // Unpinning from behind leaves the other window in front.
        app.SetPinned(0);
        EXPECT_TRUE(ButtonShows(app, false));
        EXPECT_FALSE(Topmost(main));
        // An activation could arrive late; checking at once might pass before it happens.
        test::Pump(100);
        EXPECT_EQ(other.Handle(), GetForegroundWindow()) << "unpinning never activates the window";

        // Pinning from behind brings the window forward.
        app.SetPinned(1);
        EXPECT_TRUE(ButtonShows(app, true));
        EXPECT_TRUE(Topmost(main));
        EXPECT_TRUE(test::WaitUntil([&] { return GetForegroundWindow() == main; }));
        app.SetPinned(0);
    }
}
