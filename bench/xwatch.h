// Watches a program's top-level window from outside the process, as the learner sees it: when the
// X server maps it, and each time a part of it is painted (X DAMAGE). The benchmarks start the
// program through it and drive it with XTEST. The damage watched is the whole screen's, from before
// the program starts, so that no paint can come before the watch however late this process runs.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <sys/types.h>
#include <vector>

class WindowWatch
{
public:
    using Clock = std::chrono::steady_clock;

    WindowWatch();
    ~WindowWatch();
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    // False, with the reason on stderr, when the display or one of its extensions is missing.
    bool Ready() const { return m_ready; }

    // Starts PROGRAM ARGS... (argv ends with a null pointer) and waits for its window to be mapped.
    bool Launch(char *argv[], Clock::duration timeout);
    // For checking the watch itself: stops reading for `delay` once the program's window exists,
    // as a watcher that lost the processor on a busy machine would.
    void SetLateBy(Clock::duration delay) { m_late = delay; }
    Clock::time_point Launched() const { return m_launched; }
    Clock::time_point Mapped() const { return m_mapped; }
    pid_t Pid() const { return m_pid; }
    xcb_window_t Window() const { return m_window; }
    xcb_connection_t *Connection() const { return m_connection; }

    struct Damage
    {
        Clock::time_point last; // of the last report seen; the start of the wait when none came
        int reports = 0;
    };
    // Reads the window's damage reports until none has come for `quiet` or until `until`, and
    // returns those since the last call (the first call: since the map, also those read along
    // with it). With `firstBy` later than `until`, a slow first report (a sanitizer build, a busy
    // machine) is waited for until then.
    Damage WaitForQuiet(Clock::duration quiet, Clock::time_point until,
                        Clock::time_point firstBy = {});

    // The window's point (x, y) on the root window, for XTEST.
    bool ToRoot(int x, int y, int &rootX, int &rootY) const;
    xcb_window_t Root() const { return m_root; }

    // Peak resident memory of the program so far (VmHWM), in KiB; -1 when it cannot be read.
    long PeakResidentKiB() const;

    // Time the program's threads have run on a processor so far, in milliseconds (the process's
    // CPU-time clock): less moved by a busy machine than the wall-clock times. -1 when it cannot
    // be read.
    double ProcessorMilliseconds() const;

    // Ends the program (SIGTERM) and reaps it.
    void Stop();

private:
    struct Watched
    {
        xcb_window_t window;
        int x, y, width, height; // on the root window
    };

    // Reads events as they come until the time that `end` gives (asked again after each read).
    void Pump(const std::function<Clock::time_point()> &end);
    void Handle(xcb_generic_event_t *event, Clock::time_point now);
    Watched *Find(xcb_window_t window);

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    std::uint8_t m_damageEvent = 0;
    bool m_ready = false;
    pid_t m_pid = 0;
    Clock::time_point m_launched;
    Clock::time_point m_mapped;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    // The top-level windows made since the watch began, where they are: the window is the first
    // of them mapped, and a report of the screen's damage counts for it where it meets it.
    std::vector<Watched> m_watched;
    Damage m_damage; // since the last WaitForQuiet
    Clock::duration m_late {};
};

// Milliseconds between two points of the watch's clock.
inline double Milliseconds(WindowWatch::Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}
