// Starts a program on the current X display and reports how long it took until its first window
// was mapped, and its peak resident memory. With --close it then closes that window as a window
// manager would (WM_DELETE_WINDOW) and reports how the program exited.
// Usage: windowprobe [--close] [--settle MS] PROGRAM [ARGS...]
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this; it hands our environment, DISPLAY included, on
// to the started program.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// VmHWM is the highest resident size so far, in KiB, and can be read only while the process is
// alive. Gives -1 if the line is not found.
long PeakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    // A failed request gives no reply and so the atom NONE. The reply is allocated with malloc,
    // hence std::free as its deleter.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void CloseWindow(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    // The window manager protocol: the type says WM_PROTOCOLS, the first data word which protocol
    // is meant, the second the time.
    event.type = Atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    // xcb only queues requests; without the flush the message could stay in our buffer while main
    // waits for the program to exit.
    xcb_flush(connection);
}

} // namespace

int main(int argc, char *argv[])
{
    bool close = false;
    int settleMs = 300;
    int first = 1;
    // Stops at the first word without a dash, so the program's own options are left to it. An
    // unknown option ends the loop as well and is then taken as the program.
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "--close") == 0)
            close = true;
        else if (std::strcmp(argv[first], "--settle") == 0 && first + 1 < argc)
            settleMs = std::atoi(argv[++first]);
        else
            break;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: windowprobe [--close] [--settle MS] PROGRAM [ARGS...]\n");
        return 2;
    }

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "windowprobe: cannot open the X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // On the root window this mask reports when its child windows, the top-level ones, are mapped.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // The answer is not needed, but waiting for it ensures that the server has handled the mask
    // before the program starts, so an early window is not missed.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    pid_t pid = 0;
    // Taken before the launch, so the time includes loading the program.
    const Clock::time_point start = Clock::now();
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, &argv[first], environ) != 0) {
        std::perror("windowprobe: cannot start the program");
        return 2;
    }

    xcb_window_t window = XCB_WINDOW_NONE;
    Clock::time_point mapped;
    while (window == XCB_WINDOW_NONE) {
        xcb_generic_event_t *event = xcb_wait_for_event(connection);
        if (!event) {
            std::fprintf(stderr, "windowprobe: lost the X display\n");
            return 2;
        }
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            // Windows that bypass the window manager, such as menus and tooltips, do not count as
            // the program's window.
            if (!map->override_redirect) {
                window = map->window;
                mapped = Clock::now();
            }
        }
        std::free(event);
    }

    // Lets the program finish its start-up work, so that the peak includes memory taken after the
    // window was mapped.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    // Must come before the program is told to end, since its memory figures go with it.
    const long peak = PeakResidentKiB(pid);
    const double ms = std::chrono::duration<double, std::milli>(mapped - start).count();

    int status = 0;
    if (close)
        CloseWindow(connection, window);
    else
        kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    xcb_disconnect(connection);

    // Death by a signal is shown as shells do it: SIGTERM, 15, gives 143.
    std::printf("mapped_ms=%.2f peak_rss_kib=%ld exit=%d\n", ms, peak,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    // Only --close judges the program's exit; without it the program was ended by our own signal,
    // so that result does not count as a failure.
    return close && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) ? 1 : 0;
}
