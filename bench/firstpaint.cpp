// Times a program's start-up from outside, as a user would see it: from the
// exec to the first moment the window on the screen shows what it settles at.
//
//     firstpaint [--ink] [--interval MS] [--settle MS] [--max MS] -- PROGRAM ARGS...
//
// Run it on a display with a window manager and nothing else on it. It notes the
// window manager's client list, starts the program, takes the first new client as
// the program's window and then reads the window's pixels every interval,
// keeping a checksum of each reading. Once the pixels have not changed for the
// settle time, the start-up ended at the first reading of that final picture.
// With --ink, for a program whose picture changes by itself (a clock showing
// seconds), it ended at the first reading with at least 90 % of the settled
// number of pixels that differ from the background. The program's resident set
// is read at the end, then it is stopped. Prints one line of name=value pairs;
// times are milliseconds from the exec.

#include "starttimer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace starttimer;

void sleepMs(double ms)
{
    timespec t{time_t(ms / 1000), long(ms * 1e6) % 1'000'000'000};
    nanosleep(&t, nullptr);
}

struct Reading
{
    double at;
    uint64_t checksum;
    long ink;
};

// Reads a window's pixels through shared memory where the server offers it, as
// that costs the server far less than sending them over the socket, which
// would slow down the program being timed.
class Grabber
{
public:
    Grabber(Display *display, Window window) : display_(display), window_(window)
    {
        useShm_ = XShmQueryExtension(display);
    }
    ~Grabber() { release(); }

    // Null when the window cannot be read right now.
    XImage *grab()
    {
        XWindowAttributes attributes{};
        xFailed = false;
        if (!XGetWindowAttributes(display_, window_, &attributes) || xFailed
            || attributes.map_state != IsViewable)
            return nullptr;
        if (!useShm_) {
            if (plain_)
                XDestroyImage(plain_);
            plain_ = XGetImage(display_, window_, 0, 0, unsigned(attributes.width),
                               unsigned(attributes.height), AllPlanes, ZPixmap);
            XSync(display_, False);
            return xFailed ? nullptr : plain_;
        }
        if (!image_ || image_->width != attributes.width || image_->height != attributes.height) {
            release();
            image_ = XShmCreateImage(display_, attributes.visual, unsigned(attributes.depth),
                                     ZPixmap, nullptr, &shm_, unsigned(attributes.width),
                                     unsigned(attributes.height));
            shm_.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * image_->height,
                                IPC_CREAT | 0600);
            shm_.shmaddr = image_->data = static_cast<char *>(shmat(shm_.shmid, nullptr, 0));
            shm_.readOnly = False;
            XShmAttach(display_, &shm_);
            XSync(display_, False);
            shmctl(shm_.shmid, IPC_RMID, nullptr); // freed once both sides let go
        }
        const bool ok = XShmGetImage(display_, window_, image_, 0, 0, AllPlanes);
        XSync(display_, False);
        return ok && !xFailed ? image_ : nullptr;
    }

private:
    void release()
    {
        if (image_) {
            XShmDetach(display_, &shm_);
            XDestroyImage(image_);
            shmdt(shm_.shmaddr);
            image_ = nullptr;
        }
        if (plain_) {
            XDestroyImage(plain_);
            plain_ = nullptr;
        }
    }

    Display *display_;
    Window window_;
    bool useShm_ = false;
    XShmSegmentInfo shm_{};
    XImage *image_ = nullptr;
    XImage *plain_ = nullptr;
};

Reading summarise(const XImage *image, double at, bool countInk)
{
    // FNV-1a over the rows a word at a time, leaving out any padding at their ends; the
    // reading must be quick, as it shares the processors with the program being timed.
    uint64_t checksum = 1469598103934665603ull;
    long ink = 0;
    const int bytesPerPixel = image->bits_per_pixel / 8;
    const auto *data = reinterpret_cast<const unsigned char *>(image->data);
    const size_t rowBytes = size_t(image->width) * size_t(bytesPerPixel);
    uint32_t background = 0;
    std::memcpy(&background,
                data + size_t(image->height - 1) * size_t(image->bytes_per_line) + rowBytes
                        - size_t(bytesPerPixel),
                size_t(std::min(bytesPerPixel, 4)));
    for (int y = 0; y < image->height; ++y) {
        const unsigned char *row = data + size_t(y) * size_t(image->bytes_per_line);
        size_t x = 0;
        for (; x + 8 <= rowBytes; x += 8) {
            uint64_t word = 0;
            std::memcpy(&word, row + x, 8);
            checksum = (checksum ^ word) * 1099511628211ull;
        }
        for (; x < rowBytes; ++x)
            checksum = (checksum ^ row[x]) * 1099511628211ull;
        if (!countInk)
            continue;
        for (int i = 0; i < image->width; ++i) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + size_t(i) * size_t(bytesPerPixel),
                        size_t(std::min(bytesPerPixel, 4)));
            ink += ((pixel ^ background) & 0xffffff) != 0;
        }
    }
    return {at, checksum, ink};
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: firstpaint [--ink] [--interval MS] [--settle MS] [--max MS] -- "
                 "PROGRAM ARGS...\n");
    std::exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    bool inkMode = false;
    double interval = 1, settle = 1000, longest = 5000;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        const std::string option = argv[first];
        if (option == "--ink")
            inkMode = true;
        else if (first + 1 < argc && option == "--interval")
            interval = std::atof(argv[++first]);
        else if (first + 1 < argc && option == "--settle")
            settle = std::atof(argv[++first]);
        else if (first + 1 < argc && option == "--max")
            longest = std::atof(argv[++first]);
        else
            usage();
    }
    if (++first >= argc)
        usage();

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "firstpaint: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(noteError);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const std::vector<Window> before = clients(display, clientList);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        _exit(127);
    }
    auto stop = [&](int code) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return code; // the connection and the shared memory go with this process
    };

    // The window manager lists a window once it manages it, which it does before
    // mapping it, so the window cannot have been drawn yet.
    Window window = None;
    while (window == None) {
        if (nowMs() - start > 30000 || waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "firstpaint: no window came\n");
            return stop(1);
        }
        for (Window candidate : clients(display, clientList))
            if (std::find(before.begin(), before.end(), candidate) == before.end())
                window = candidate;
        if (window == None)
            sleepMs(interval);
    }
    const double listed = nowMs() - start;

    Grabber grabber(display, window);
    std::vector<Reading> readings;
    double mapped = -1;
    for (;;) {
        const double at = nowMs() - start;
        if (at - listed > longest)
            break;
        if (const XImage *image = grabber.grab()) {
            if (mapped < 0)
                mapped = at;
            readings.push_back(summarise(image, at, inkMode));
            const Reading &last = readings.back();
            auto changed = std::find_if(readings.rbegin(), readings.rend(), [&](const Reading &r) {
                return r.checksum != last.checksum;
            });
            const double steadySince
                    = changed == readings.rend() ? readings.front().at : (changed - 1)->at;
            if (!inkMode && last.at - steadySince >= settle)
                break;
        }
        sleepMs(interval);
    }
    if (readings.empty()) {
        std::fprintf(stderr, "firstpaint: the window could not be read\n");
        return stop(1);
    }
    const long rss = residentKb(pid);

    double painted = -1;
    bool settled = true;
    if (inkMode) {
        // What the picture settles at: the median over the last settle time.
        std::vector<long> late;
        for (const Reading &r : readings)
            if (r.at >= readings.back().at - settle)
                late.push_back(r.ink);
        std::nth_element(late.begin(), late.begin() + long(late.size() / 2), late.end());
        const long settledInk = late[late.size() / 2];
        for (const Reading &r : readings)
            if (r.ink * 10 >= settledInk * 9) {
                painted = r.at;
                break;
            }
        settled = settledInk > 0;
    } else {
        const uint64_t final = readings.back().checksum;
        size_t i = readings.size();
        while (i > 0 && readings[i - 1].checksum == final)
            --i;
        painted = readings[i].at;
        settled = readings.back().at - painted >= settle;
    }
    std::printf(
            "listed_ms=%.1f mapped_ms=%.1f painted_ms=%.1f settled=%d readings=%zu rss_kb=%ld\n",
            listed, mapped, painted, settled ? 1 : 0, readings.size(), rss);
    return stop(settled ? 0 : 1);
}
