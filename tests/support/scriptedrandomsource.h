// A random source for tests: it plays back a fixed list of values, then repeats the last one.
#pragma once

#include "randomsource.h"

#include <QList>
#include <QString>

class ScriptedRandomSource final : public RandomSource
{
public:
    explicit ScriptedRandomSource(QList<double> values = { 0.0 });

    // The values that make square generation lay out exactly these 25 letters, row by row.
    static QList<double> ValuesForSquare(const QString &letters);

    void SetValues(QList<double> values);
    double NextRandom() override;
    void SeedRandomFromClock() override { ++m_seedCount; }

    int SeedCount() const { return m_seedCount; }
    int DrawCount() const { return m_drawCount; }

private:
    QList<double> m_values;
    int m_drawCount = 0;
    int m_seedCount = 0;
};

// The square used by the worked example in the explanatory text.
inline const QString ExampleSquare = QStringLiteral("EHZPFQLICOGNDWRVSUTXYMABK");
