/*
 * Passes both calls straight on to the functions the page's script provides.
 */
#include "browserrandomsource.h"

#include "browserimports.h"

double BrowserRandomSource::NextRandom()
{
    return BrowserNextRandom();
}

void BrowserRandomSource::SeedRandomFromClock()
{
    BrowserSeedRandomFromClock();
}
