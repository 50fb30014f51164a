// The program as it ships, but for a Start handler and a Running Man handler that each fail
// the first time they are called. A second thread looks on as a user would, through the
// windows alone: it clicks Start, finds the error box, checks it, presses OK, and sees the
// program carry on; then, while the countdown runs, it ticks Running Man and sees the
// countdown go on behind the second box; and it closes the program.
//
// The executable is called Pellory_Small.failing.exe: its application title, the box's
// caption, is its name cut at the first ".", in lower case after the first letter.
// It exits with 0 if every check passed and the program ended as it should.

#include "platform/application.h"
#include "platform/sysutils.h"
#include "ufPellory.h"

#include "failsonce.h"
#include "tools/windowreading.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

const wchar_t *const Caption = L"Maldrec教材  Pellory";
const wchar_t *const Title = L"Pellory_small";
// Long enough for a loaded machine; nothing here waits this long when all is well.
constexpr auto Patience = 20s;

HWND childWithText(HWND top, const std::wstring &text)
{
    for (HWND child : descendants(top)) {
        if (windowText(child) == text)
            return child;
    }
    return nullptr;
}

HWND focusIn(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// Polls until ready answers something, or patience runs out.
template<class Ready>
auto waitFor(Ready ready) -> decltype(ready())
{
    const auto end = std::chrono::steady_clock::now() + Patience;
    for (;;) {
        if (auto found = ready(); found || std::chrono::steady_clock::now() > end)
            return found;
        std::this_thread::sleep_for(20ms);
    }
}

// The user beside the program. Every step is a posted click, as the mouse's would be:
// the program's thread handles it on its own turn, and the user does not wait for it.
class Onlooker
{
public:
    int failures = 0;

    // Ends the program itself where a check failed before it could be closed as a user would.
    void run(DWORD programThread)
    {
        if (!look())
            PostThreadMessageW(programThread, WM_QUIT, 0, 0);
    }

private:
    // True once it has clicked Close.
    bool look()
    {
        const HWND window = waitFor([] {
            const HWND found = FindWindowW(nullptr, Caption);
            return found && IsWindowVisible(found) ? found : nullptr;
        });
        if (!check(window, "the window is shown"))
            return false;
        const HWND start = childWithText(window, L"Start");
        const HWND label = childWithText(window, L"1:00");
        if (!check(start && label, "the window has Start and the time"))
            return false;

        PostMessageW(start, BM_CLICK, 0, 0);
        const HWND box = waitFor([] { return FindWindowW(L"#32770", Title); });
        if (!check(box, "a box titled Pellory_small comes up")) {
            if (const HWND other = FindWindowW(L"#32770", nullptr))
                std::printf("    the box there is titled \"%s\"\n",
                            utf8(windowText(other)).c_str());
            return false;
        }
        checkBox(box, window);
        check(!IsWindowEnabled(window), "the window is disabled while the box is up");

        PostMessageW(childWithText(box, L"OK"), BM_CLICK, 0, 0);
        if (!check(waitFor([&] { return !IsWindow(box); }), "OK closes the box"))
            return false;
        check(waitFor([&] { return IsWindowEnabled(window); }), "the window is enabled again");
        check(waitFor([&] { return focusIn(window) == start; }), "Start has the focus again");

        // It carries on: Start now runs its real handler, and the countdown shows its first tick.
        PostMessageW(start, BM_CLICK, 0, 0);
        check(waitFor([&] { return windowText(label) == L"0:59"; }), "Start then counts down");
        if (!countsOnBehindABox(window, label))
            return false;
        PostMessageW(childWithText(window, L"Close"), BM_CLICK, 0, 0);
        return true;
    }

    // The clock keeps time while the box's own loop hands the program's messages on.
    bool countsOnBehindABox(HWND window, HWND label)
    {
        PostMessageW(childWithText(window, L"Running Man"), BM_CLICK, 0, 0);
        const HWND box = waitFor([] { return FindWindowW(L"#32770", Title); });
        if (!check(box, "a box comes up while the countdown runs"))
            return false;
        const std::wstring shown = windowText(label);
        check(waitFor([&] { return windowText(label) != shown; }),
              "the countdown goes on behind it");
        PostMessageW(childWithText(box, L"OK"), BM_CLICK, 0, 0);
        return check(waitFor([&] { return !IsWindow(box); }), "OK closes the second box");
    }

    bool check(bool passed, const char *what)
    {
        std::printf("%s: %s\n", passed ? "ok" : "FAIL", what);
        std::fflush(stdout);
        failures += !passed;
        return passed;
    }

    // The application's own error box: the error's text with its full stop, the error icon,
    // and OK alone, owned by the window.
    void checkBox(HWND box, HWND window)
    {
        check(GetWindow(box, GW_OWNER) == window, "the box belongs to the window");
        check(childWithText(box, L"Something went wrong."), "the box shows the error's text");
        std::vector<std::wstring> buttons;
        bool errorIcon = false;
        // The system's icons are shared: the box's is the very one LoadIcon hands out here.
        const auto expected = reinterpret_cast<LRESULT>(LoadIconW(nullptr, IDI_ERROR));
        for (HWND child : descendants(box)) {
            const std::wstring kind = className(child);
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            if (_wcsicmp(kind.c_str(), L"Button") == 0 && (style & WS_VISIBLE))
                buttons.push_back(windowText(child));
            else if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
                errorIcon = errorIcon
                        || (expected && SendMessageW(child, STM_GETICON, 0, 0) == expected);
        }
        check(errorIcon, "the box shows the error icon");
        check(buttons == std::vector<std::wstring>{L"OK"}, "the box has OK and no other button");
    }
};

} // namespace

int main(int argc, char *argv[])
{
    TApplication Application(argc, argv);
    Application.Initialize();
    Application.MainFormOnTaskBar = true;
    Application.CreateForm(Form9);
    FailsOnce failingStart{Form9->btnStart->onClick()};
    Form9->btnStart->setOnClick(TNotifyEvent(&failingStart, &FailsOnce::click));
    FailsOnce failingTick{Form9->cbMan->onClick()};
    Form9->cbMan->setOnClick(TNotifyEvent(&failingTick, &FailsOnce::click));

    Onlooker onlooker;
    std::thread looking(&Onlooker::run, &onlooker, GetCurrentThreadId());
    const int status = Application.Run();
    looking.join();
    std::printf("%s: the program ended with exit code %d\n", status == 0 ? "ok" : "FAIL", status);
    return onlooker.failures == 0 && status == 0 ? 0 : 1;
}
