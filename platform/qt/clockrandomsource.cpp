#include "clockrandomsource.h"

#include <QDateTime>

double ClockRandomSource::NextRandom()
{
    return m_generator.generateDouble();
}

void ClockRandomSource::SeedRandomFromClock()
{
    // Milliseconds, folded to the generator's 32-bit seed, so two starts a moment apart differ.
    const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch());
    m_generator.seed(quint32(now ^ (now >> 32)));
}
