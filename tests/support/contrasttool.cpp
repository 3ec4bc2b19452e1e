// The contrast measure for the scripts that take pictures of a real window.
// Usage: contrast COLOUR OTHER...   (colours as RRGGBB, as ImageMagick prints them)
// Prints the ratio of COLOUR to whichever OTHER stands out from it most, then that colour: given a
// row's background and the colours of its pixels, the contrast of its text.
#include "contrast.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: contrast COLOUR OTHER...\n");
        return 2;
    }
    std::uint32_t colours[2] {};
    double best = 0;
    const char *bestName = "";
    for (int i = 1; i < argc; ++i) {
        char *end = nullptr;
        const unsigned long value = std::strtoul(argv[i], &end, 16);
        if (std::strlen(argv[i]) != 6 || *end != '\0') {
            std::fprintf(stderr, "contrast: not an RRGGBB colour: %s\n", argv[i]);
            return 2;
        }
        colours[i == 1 ? 0 : 1] = std::uint32_t(value);
        if (i == 1)
            continue;
        const double ratio = Contrast::Ratio(colours[0], colours[1]);
        if (ratio > best) {
            best = ratio;
            bestName = argv[i];
        }
    }
    std::printf("%.2f %s\n", best, bestName);
    return 0;
}
