// The rules over the desktop's platform: the table of cases every platform runs alike, and the
// clock-seeded random source.
#include "casetable.h"
#include "ciphermodel.h"
#include "clockrandomsource.h"
#include "qttextplatform.h"
#include "scriptedrandomsource.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

namespace {

// Runs CipherModel over QtTextPlatform and compares it with a table of cases read from
// BIFID_CASES_FILE, then checks the platform's upper-casing and the clock-seeded random source. In
// the shared cases a scripted source is worked out from the wanted square, so GenerateSquare gives
// a known result before SetInputText and EncryptText run. The clock tests have no known result and
// check properties instead: valid squares, few repeats, draws within range. Text crosses to and
// from the model as std::u16string, hence the conversions.
QString Letters(const PolybiusSquare &square)
{
    QString letters;
    for (int row = 0; row < PolybiusSquare::Side; ++row)
        letters += QString::fromStdU16String(square.RowText(row));
    return letters;
}

// Cells that are single letters from A to Z without J allow 25 values, so 25 different ones in the
// set mean that none is missing or doubled.
bool IsPermutationOfTheAlphabet(const PolybiusSquare &square)
{
    QSet<QString> seen;
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        const QString cell = QString::fromStdU16String(square.Cell(i));
        if (cell.size() != 1 || cell < u"A" || cell > u"Z" || cell == u"J")
            return false;
        seen.insert(cell);
    }
    return seen.size() == PolybiusSquare::CellCount;
}

} // namespace

class QtPlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void sharedCases_data()
    {
        QTest::addColumn<QString>("square");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QString>("cipherText");
        const CipherCaseTable table = ReadCipherCases(BIFID_CASES_FILE);
        // A read error ends the function here as a failure, before a row is added.
        QVERIFY2(table.error.empty(), table.error.c_str());
        for (const CipherCase &row : table.cases) {
            QTest::newRow(row.tag.c_str())
                    << QString::fromStdU16String(row.square) << QString::fromStdU16String(row.input)
                    << QString::fromStdU16String(row.normalised)
                    << QString::fromStdU16String(row.cipherText);
        }
    }

    void sharedCases()
    {
        QFETCH(QString, square);
        QFETCH(QString, input);
        ScriptedRandomSource random(ScriptedRandomSource::ValuesForSquare(square.toStdU16String()));
        QtTextPlatform text;
        CipherModel model(random, text);
        model.GenerateSquare();
        // Checked first, so that a wrong square is not mistaken for a wrong cipher text.
        QCOMPARE(Letters(model.Square()), square);
        model.SetInputText(input.toStdU16String());
        model.EncryptText();
        QTEST(QString::fromStdU16String(model.Text2(CipherModel::InputText)), "normalised");
        QTEST(QString::fromStdU16String(model.Text2(CipherModel::OutputText)), "cipherText");
    }

    void upperCaseKeepsOneCharacter_data()
    {
        QTest::addColumn<uint>("character");
        QTest::addColumn<uint>("expected");
        QTest::newRow("a") << uint(U'a') << uint(U'A');
        // One character in, one out: the full mapping SS would not fit in a char32_t.
        QTest::newRow("sharp s stays") << uint(0xDF) << uint(0xDF);
        QTest::newRow("fi ligature stays") << uint(0xFB01) << uint(0xFB01);
        QTest::newRow("dotless i") << uint(0x131) << uint(U'I');
        // A letter that takes two UTF-16 units, so the mapping has to work on whole code points.
        QTest::newRow("outside the BMP: Deseret") << uint(0x10428) << uint(0x10400);
        // The last code point is 0x10FFFF; a value beyond it comes back unchanged.
        QTest::newRow("past the last code point") << uint(0x110000) << uint(0x110000);
    }

    void upperCaseKeepsOneCharacter()
    {
        QFETCH(uint, character);
        QtTextPlatform text;
        QTEST(uint(text.UpperCase(char32_t(character))), "expected");
    }

    // Two starts a few milliseconds apart draw different squares: the seed follows the clock
    // closely, and seeding really reseeds.
    void clockSeedsFollowTheClock()
    {
        QtTextPlatform text;
        ClockRandomSource first;
        CipherModel firstModel(first, text);
        firstModel.SeedRandomFromClock();
        firstModel.GenerateSquare();

        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        // Busy wait: with `start` at 1000 the loop ends once the clock reads 1003, so the second
        // seed is taken at least 3 ms after the first.
        while (QDateTime::currentMSecsSinceEpoch() < start + 3) { }
        ClockRandomSource second;
        CipherModel secondModel(second, text);
        secondModel.SeedRandomFromClock();
        secondModel.GenerateSquare();
        QVERIFY(Letters(firstModel.Square()) != Letters(secondModel.Square()));
    }

    void clockSquaresArePermutationsAndVary()
    {
        QtTextPlatform text;
        ClockRandomSource random;
        CipherModel model(random, text);
        model.SeedRandomFromClock();
        QSet<QString> squares;
        for (int run = 0; run < 2000; ++run) {
            // No reseeding between runs; each one has to refill the pool that the previous one
            // emptied.
            model.GenerateSquare();
            QVERIFY2(IsPermutationOfTheAlphabet(model.Square()),
                     qPrintable(Letters(model.Square())));
            QVERIFY(model.LetterPool().empty());
            squares.insert(Letters(model.Square()));
        }
        // Successive draws of one sequence: repeats are possible but must be rare.
        QVERIFY(squares.size() > 1900);
    }

    void clockSourceStaysInRange()
    {
        ClockRandomSource random;
        random.SeedRandomFromClock();
        for (int i = 0; i < 100000; ++i) {
            const double u = random.NextRandom();
            // 0 is allowed and 1 is not.
            QVERIFY(u >= 0.0 && u < 1.0);
        }
    }
};

QTEST_GUILESS_MAIN(QtPlatformTest)
#include "tst_qtplatform.moc"
