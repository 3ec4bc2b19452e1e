#include "scriptedrandomsource.h"

#include <QStringList>

ScriptedRandomSource::ScriptedRandomSource(QList<double> values) : m_values(std::move(values)) { }

QList<double> ScriptedRandomSource::ValuesForSquare(const QString &letters)
{
    // Replays the generator's pool: each letter's position r there is drawn as r / 100.
    QString pool = QStringLiteral("ABCDEFGHIKLMNOPQRSTUVWXYZ");
    QList<double> values;
    for (const QChar letter : letters) {
        const auto r = pool.indexOf(letter);
        Q_ASSERT(r >= 0);
        values.append(double(r) / 100.0);
        pool.remove(r, 1);
    }
    values.removeLast(); // the last cell takes the one letter left, without a draw
    return values;
}

void ScriptedRandomSource::SetValues(QList<double> values)
{
    m_values = std::move(values);
    m_drawCount = 0;
}

double ScriptedRandomSource::NextRandom()
{
    const auto index = qMin<qsizetype>(m_drawCount, m_values.size() - 1);
    ++m_drawCount;
    m_calls.append(Draw);
    return m_values.at(index);
}

void ScriptedRandomSource::SeedRandomFromClock()
{
    m_calls.append(Seed);
}
