// Presses the program's "Криптирай" with the mouse from outside the process (XTEST), with 40
// letters typed into the input box, and reports for each press the time from the button's release
// to the last part of the window painted for it (X DAMAGE); then the first press and the median
// of the later ones. The window is taken at scale 1, as the layout table places its controls.
// Usage: presslatency [--presses N] PROGRAM [ARGS...]
#include "xwatch.h"

#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Centres of the input box and of "Криптирай" in the window.
constexpr int InputX = 328, InputY = 45;
constexpr int EncryptX = 452, EncryptY = 136;
constexpr const char *Letters = "thequickbrownfoxjumpsoverthelazydogtwice";
// Long enough for the program to have painted all it will for one event, short of a text
// cursor's blink.
constexpr auto Quiet = 150ms;

// Returns when the event was sent: read before the write, since on a busy machine the program
// may have answered by the time this process runs again.
WindowWatch::Clock::time_point Fake(WindowWatch &watch, std::uint8_t type, std::uint8_t detail,
                                    int x = 0, int y = 0)
{
    xcb_test_fake_input(watch.Connection(), type, detail, XCB_CURRENT_TIME, watch.Root(),
                        std::int16_t(x), std::int16_t(y), XCB_NONE);
    const WindowWatch::Clock::time_point sent = WindowWatch::Clock::now();
    xcb_flush(watch.Connection());
    return sent;
}

bool MoveTo(WindowWatch &watch, int x, int y)
{
    int rootX = 0, rootY = 0;
    if (!watch.ToRoot(x, y, rootX, rootY))
        return false;
    Fake(watch, XCB_MOTION_NOTIFY, 0, rootX, rootY);
    watch.WaitForQuiet(Quiet, WindowWatch::Clock::now() + 2s);
    return true;
}

// The key that gives each letter unshifted, from the server's keyboard map.
bool TypeLetters(WindowWatch &watch, const char *letters)
{
    xcb_connection_t *connection = watch.Connection();
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            connection,
            xcb_get_keyboard_mapping(connection, setup->min_keycode, std::uint8_t(count)), nullptr);
    if (!map)
        return false;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(map);
    const int perKey = map->keysyms_per_keycode;
    bool typed = true;
    for (const char *letter = letters; *letter && typed; ++letter) {
        typed = false;
        for (int key = 0; key < count; ++key) {
            if (keysyms[key * perKey] == xcb_keysym_t(*letter)) {
                const auto code = std::uint8_t(setup->min_keycode + key);
                Fake(watch, XCB_KEY_PRESS, code);
                Fake(watch, XCB_KEY_RELEASE, code);
                typed = true;
                break;
            }
        }
    }
    std::free(map);
    watch.WaitForQuiet(Quiet, WindowWatch::Clock::now() + 5s);
    return typed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int presses = 21;
    int first = 1;
    if (first + 1 < argc && std::strcmp(argv[first], "--presses") == 0) {
        presses = std::max(2, std::atoi(argv[first + 1]));
        first += 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: presslatency [--presses N] PROGRAM [ARGS...]\n");
        return 2;
    }

    WindowWatch watch;
    if (!watch.Ready() || !watch.Launch(&argv[first], 20s))
        return 2;
    watch.WaitForQuiet(Quiet, watch.Mapped() + 5s, watch.Mapped() + 20s);
    if (!MoveTo(watch, InputX, InputY))
        return 2;
    Fake(watch, XCB_BUTTON_PRESS, 1);
    Fake(watch, XCB_BUTTON_RELEASE, 1);
    if (!TypeLetters(watch, Letters)) {
        std::fprintf(stderr, "presslatency: the keyboard map lacks a letter\n");
        return 2;
    }
    MoveTo(watch, EncryptX, EncryptY);

    std::vector<double> times;
    WindowWatch::Clock::time_point released;
    for (int press = 1; press <= presses; ++press) {
        // Apart by more than a double-click, so that each press is a click of its own.
        std::this_thread::sleep_until(released + 600ms);
        Fake(watch, XCB_BUTTON_PRESS, 1);
        watch.WaitForQuiet(Quiet, WindowWatch::Clock::now() + 2s, WindowWatch::Clock::now() + 20s);
        released = Fake(watch, XCB_BUTTON_RELEASE, 1);
        const WindowWatch::Damage damage = watch.WaitForQuiet(Quiet, released + 5s, released + 20s);
        if (damage.reports == 0) {
            std::fprintf(stderr, "presslatency: press %d painted nothing\n", press);
            return 1;
        }
        times.push_back(Milliseconds(damage.last - released));
        std::printf("press=%d release_to_damage_ms=%.2f damage_reports=%d\n", press, times.back(),
                    damage.reports);
    }
    watch.Stop();
    std::printf("first_ms=%.2f later_median_ms=%.2f later_presses=%d\n", times.front(),
                Median({ times.begin() + 1, times.end() }), presses - 1);
    return 0;
}
