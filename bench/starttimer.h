#pragma once

// What the two start-up timers (firstpaint, firstdamage) share: a clock in
// milliseconds, X errors that are no error here, the window manager's list of
// clients, and a process's resident memory.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <sys/types.h>

namespace starttimer {

inline double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A window that goes away or changes size between two requests is not an
// error here: the handler notes it, and the caller looks.
inline bool xFailed = false;
inline int noteError(Display *, XErrorEvent *)
{
    xFailed = true;
    return 0;
}

// The windows that the window manager lists as its clients.
inline std::vector<Window> clients(Display *display, Atom clientList)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<Window> result;
    if (XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 1024, False,
                           XA_WINDOW, &type, &format, &count, &after, &data)
                == Success
        && data) {
        const auto *windows = reinterpret_cast<const Window *>(data);
        result.assign(windows, windows + count);
    }
    if (data)
        XFree(data);
    return result;
}

inline long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

} // namespace starttimer
