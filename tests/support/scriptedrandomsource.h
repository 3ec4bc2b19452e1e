// A random source for tests: it plays back a fixed list of values, then repeats the last one.
#pragma once

#include "randomsource.h"

#include <QList>
#include <QString>
#include <QStringList>

class ScriptedRandomSource final : public RandomSource
{
public:
    explicit ScriptedRandomSource(QList<double> values = { 0.0 });

    // The values that make square generation lay out exactly these 25 letters, row by row.
    static QList<double> ValuesForSquare(const QString &letters);

    void SetValues(QList<double> values);
    double NextRandom() override;
    void SeedRandomFromClock() override;

    int SeedCount() const { return int(m_calls.count(Seed)); }
    int DrawCount() const { return m_drawCount; }
    // Every call in the order it came, as "seed" and "draw", so a test can tell a square drawn
    // before the generator was seeded.
    const QStringList &Calls() const { return m_calls; }

    static inline const QString Seed = QStringLiteral("seed");
    static inline const QString Draw = QStringLiteral("draw");

private:
    QList<double> m_values;
    int m_drawCount = 0;
    QStringList m_calls;
};

// The square used by the worked example in the explanatory text.
inline const QString ExampleSquare = QStringLiteral("EHZPFQLICOGNDWRVSUTXYMABK");
