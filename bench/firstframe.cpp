// Starts a program on the current X display and reports, from outside the process, how long it
// took until its window was mapped and until its first complete frame: the last part of the
// window painted within the settle time after the map. Then its peak resident memory and the
// processor time it has used by then.
// Usage: firstframe [--settle MS] [--late MS] PROGRAM [ARGS...]
//   --late: stop reading for MS once the program's window exists, as on a busy machine (a check
//   of the watch itself: the frame must still be seen).
#include "xwatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    int settleMs = 300;
    int lateMs = 0;
    int first = 1;
    for (;;) {
        if (first + 1 < argc && std::strcmp(argv[first], "--settle") == 0)
            settleMs = std::atoi(argv[first + 1]);
        else if (first + 1 < argc && std::strcmp(argv[first], "--late") == 0)
            lateMs = std::atoi(argv[first + 1]);
        else
            break;
        first += 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: firstframe [--settle MS] [--late MS] PROGRAM [ARGS...]\n");
        return 2;
    }

    WindowWatch watch;
    watch.SetLateBy(std::chrono::milliseconds(lateMs));
    if (!watch.Ready() || !watch.Launch(&argv[first], std::chrono::seconds(20)))
        return 2;
    // The settle time ends before a text cursor's first blink (half a second after focus).
    const auto settle = std::chrono::milliseconds(settleMs);
    const WindowWatch::Damage frame = watch.WaitForQuiet(settle, watch.Mapped() + settle,
                                                         watch.Mapped() + std::chrono::seconds(20));
    const long peak = watch.PeakResidentKiB();
    const double processor = watch.ProcessorMilliseconds();
    watch.Stop();
    if (frame.reports == 0) {
        std::fprintf(stderr, "firstframe: nothing was painted in the window\n");
        return 1;
    }
    std::printf("mapped_ms=%.2f frame_ms=%.2f damage_reports=%d peak_rss_kib=%ld cpu_ms=%.2f\n",
                Milliseconds(watch.Mapped() - watch.Launched()),
                Milliseconds(frame.last - watch.Launched()), frame.reports, peak, processor);
    return 0;
}
