#include "xwatch.h"

#include <xcb/damage.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

extern char **environ;

WindowWatch::WindowWatch()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (const int error = xcb_connection_has_error(m_connection)) {
        const char *display = std::getenv("DISPLAY");
        std::fprintf(stderr, "cannot open the X display %s (xcb error %d)\n",
                     display ? display : "(unset)", error);
        return;
    }
    const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return;
    }
    m_damageEvent = damage->first_event;
    // The extension answers nothing until its version has been asked.
    std::free(xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));

    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    // Damage to the root window reports whatever is drawn in any window on it. A watch made on
    // the program's own window once this process saw it could come after the first paint (on a
    // busy machine, when this process did not run in between), and then the server reports the
    // whole window at once: the frame timed by the watch, not by the paint.
    xcb_damage_create(m_connection, xcb_generate_id(m_connection), m_root,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // A round trip, so that the server watches for new windows and for damage before the program
    // starts.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    m_ready = true;
}

WindowWatch::~WindowWatch()
{
    Stop();
    xcb_disconnect(m_connection);
}

bool WindowWatch::Launch(char *argv[], Clock::duration timeout)
{
    m_launched = Clock::now();
    if (const int error = posix_spawnp(&m_pid, argv[0], nullptr, nullptr, argv, environ)) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(error));
        m_pid = 0;
        return false;
    }
    const Clock::time_point deadline = m_launched + timeout;
    m_damage = Damage();
    // Reports read along with the map belong to the first frame: they are kept for the next wait.
    // (Dropped, a late reader saw the whole first frame here and then nothing more: "nothing was
    // painted".)
    Pump([&] { return m_window == XCB_WINDOW_NONE ? deadline : Clock::time_point(); });
    if (m_window == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "no window was mapped in time\n");
        return false;
    }
    return true;
}

WindowWatch::Damage WindowWatch::WaitForQuiet(Clock::duration quiet, Clock::time_point until,
                                              Clock::time_point firstBy)
{
    if (m_damage.reports == 0)
        m_damage.last = Clock::now();
    Pump([&] {
        return m_damage.reports == 0 && firstBy > until ? firstBy
                                                        : std::min(m_damage.last + quiet, until);
    });
    return std::exchange(m_damage, Damage());
}

void WindowWatch::Pump(const std::function<Clock::time_point()> &end)
{
    pollfd socket { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
    for (;;) {
        xcb_flush(m_connection);
        // One reading of the clock for all that arrived together: the server sent it by then.
        const Clock::time_point now = Clock::now();
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            Handle(event, now);
            std::free(event);
        }
        if (m_late.count() > 0 && !m_watched.empty()) {
            std::this_thread::sleep_for(m_late);
            m_late = {};
        }
        const Clock::time_point stop = end();
        if (now >= stop || xcb_connection_has_error(m_connection))
            return;
        poll(&socket, 1, int(std::chrono::ceil<std::chrono::milliseconds>(stop - now).count()));
    }
}

WindowWatch::Watched *WindowWatch::Find(xcb_window_t window)
{
    const auto found = std::find_if(m_watched.begin(), m_watched.end(),
                                    [window](const Watched &w) { return w.window == window; });
    return found == m_watched.end() ? nullptr : &*found;
}

void WindowWatch::Handle(xcb_generic_event_t *event, Clock::time_point now)
{
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
        if (create->parent == m_root && !create->override_redirect) {
            m_watched.push_back(
                    { create->window, create->x, create->y, create->width, create->height });
        }
    } else if (type == XCB_CONFIGURE_NOTIFY) {
        const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
        if (Watched *known = Find(configure->window))
            *known = { configure->window, configure->x, configure->y, configure->width,
                       configure->height };
    } else if (type == XCB_MAP_NOTIFY && m_window == XCB_WINDOW_NONE) {
        const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
        if (!map->override_redirect && Find(map->window)) {
            m_window = map->window;
            m_mapped = now;
        }
    } else if (type == m_damageEvent + XCB_DAMAGE_NOTIFY && m_window != XCB_WINDOW_NONE) {
        // Counted where it meets the window.
        const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
        const Watched *window = Find(m_window);
        const xcb_rectangle_t &area = notify->area;
        if (notify->drawable == m_root && area.x < window->x + window->width
            && window->x < area.x + area.width && area.y < window->y + window->height
            && window->y < area.y + area.height) {
            m_damage.last = now;
            ++m_damage.reports;
        }
    }
}

bool WindowWatch::ToRoot(int x, int y, int &rootX, int &rootY) const
{
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
            m_connection,
            xcb_translate_coordinates(m_connection, m_window, m_root, std::int16_t(x),
                                      std::int16_t(y)),
            nullptr);
    if (!reply)
        return false;
    rootX = reply->dst_x;
    rootY = reply->dst_y;
    std::free(reply);
    return true;
}

long WindowWatch::PeakResidentKiB() const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

double WindowWatch::ProcessorMilliseconds() const
{
    // The process's own clock: every thread's time, those that have ended too (a thread's
    // schedstat goes with it).
    clockid_t clock = 0;
    timespec used {};
    if (m_pid <= 0 || clock_getcpuclockid(m_pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

void WindowWatch::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
}
