// How long the core takes for one encryption of a full input box and for one new square.
// Run by hand: build/default/bench/bench_cipher (add -callgrind for instruction counts).
#include "ciphermodel.h"
#include "clockrandomsource.h"

#include <QTest>

class CipherBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void encryptFortyLetters()
    {
        ClockRandomSource random;
        CipherModel model(random);
        model.SeedRandomFromClock();
        model.GenerateSquare();
        const QString input = QStringLiteral("The quick brown fox jumps over the lazy dog twice");
        QBENCHMARK {
            model.SetInputText(input);
            model.EncryptText();
        }
        QCOMPARE(model.Text2(CipherModel::OutputText).size(), CipherModel::MaxInputLength);
    }

    void generateSquare()
    {
        ClockRandomSource random;
        CipherModel model(random);
        model.SeedRandomFromClock();
        QBENCHMARK {
            model.GenerateSquare();
        }
    }
};

QTEST_GUILESS_MAIN(CipherBenchmark)
#include "bench_cipher.moc"
