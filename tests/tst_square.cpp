// The square's numbering, letter lookup, and the generation of squares.
#include "ciphermodel.h"
#include "clockrandomsource.h"
#include "scriptedrandomsource.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

namespace {

// Checks PolybiusSquare's numbering of cells, LocateLetter's lookup, and how GenerateSquare turns
// random draws into a square. A ScriptedRandomSource replaces chance where the result has to be
// known; the clock-seeded source is tested for its properties. The lookup tests need a generated
// square first, then a current letter, then LocateLetter, and read the result from the model's
// current row, column and code.
QString Letters(const PolybiusSquare &square)
{
    QString letters;
    for (int row = 0; row < PolybiusSquare::Side; ++row)
        letters += square.RowText(row);
    return letters;
}

// Besides the check for single letters without J, the set shows up duplicates: a square with A
// twice has at most 24 entries and fails.
bool IsPermutationOfTheAlphabet(const PolybiusSquare &square)
{
    QSet<QString> seen;
    for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
        const QString &cell = square.Cell(i);
        if (cell.size() != 1 || cell < u"A" || cell > u"Z" || cell == u"J")
            return false;
        seen.insert(cell);
    }
    return seen.size() == PolybiusSquare::CellCount;
}

} // namespace

class SquareTest : public QObject
{
    Q_OBJECT

private slots:
    void numbering()
    {
        // Rows and columns count from 1 and cells from 0: (3 - 1) * 5 + (2 - 1) = 11.
        QCOMPARE(PolybiusSquare::CellAt(3, 2), 11);
        QCOMPARE(PolybiusSquare::CellAt(1, 1), 0);
        QCOMPARE(PolybiusSquare::CellAt(5, 5), 24);
        // 14 is 2 * 5 + 4, so row 3 and column 5, written 35.
        QCOMPARE(PolybiusSquare::CodeOf(14), 35);
        // The tens digit is the row and the units digit the column, so CellAt must undo CodeOf.
        for (int i = 0; i < PolybiusSquare::CellCount; ++i) {
            const int code = PolybiusSquare::CodeOf(i);
            QCOMPARE(PolybiusSquare::CellAt(code / 10, code % 10), i);
        }
    }

    void locateLetter_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");
        // Row and column are counted from 0 here, the code's digits from 1: 2 and 4 give 35.
        QTest::newRow("R inside") << "R" << 2 << 4 << 35;
        QTest::newRow("E first cell") << "E" << 0 << 0 << 11;
        QTest::newRow("K last cell") << "K" << 4 << 4 << 55;
        QTest::newRow("N row 3 column 2") << "N" << 2 << 1 << 32;
    }

    void locateLetter()
    {
        QFETCH(QString, letter);
        // ValuesForSquare works out the draws that make GenerateSquare lay out the given square;
        // the comparison below confirms it before the lookup.
        ScriptedRandomSource random(ScriptedRandomSource::ValuesForSquare(ExampleSquare));
        CipherModel model(random);
        model.GenerateSquare();
        QCOMPARE(Letters(model.Square()), ExampleSquare);

        model.SetCurrentLetter(letter);
        model.LocateLetter();
        QTEST(model.CurrentRow(), "row");
        QTEST(model.CurrentColumn(), "column");
        QTEST(int(model.CurrentCode()), "code");
    }

    void locateMissLeavesFieldsAlone_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::newRow("J is in no cell") << "J";
        QTest::newRow("lower case is not folded") << "r";
        QTest::newRow("empty text") << "";
        QTest::newRow("no trimming") << " R";
    }

    void locateMissLeavesFieldsAlone()
    {
        QFETCH(QString, letter);
        ScriptedRandomSource random(ScriptedRandomSource::ValuesForSquare(ExampleSquare));
        CipherModel model(random);
        model.GenerateSquare();
        // Primed with E, so that a lookup that folds case or trims, and so finds R, shows.
        model.SetCurrentLetter(QStringLiteral("E"));
        model.LocateLetter();

        model.SetCurrentLetter(letter);
        model.LocateLetter();
        // Still E's cell: a miss reports nothing, so a caller sees the previous letter's values.
        QCOMPARE(model.CurrentRow(), 0);
        QCOMPARE(model.CurrentColumn(), 0);
        QCOMPARE(int(model.CurrentCode()), 11);
    }

    void beforeGenerationCellsAreEmpty()
    {
        ScriptedRandomSource random;
        CipherModel model(random);
        for (int i = 0; i < PolybiusSquare::CellCount; ++i)
            QVERIFY(model.Square().Cell(i).isEmpty());
        QVERIFY(model.LetterPool().isEmpty());
    }

    void fixedGenerators_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("letters");
        // Draw 0 takes the first letter left in the pool.
        QTest::newRow("always 0 gives alphabetical order")
                << QList<double> { 0.0 } << "ABCDEFGHIKLMNOPQRSTUVWXYZ";
        // 0.999 x 100 rounds to 100: 100 mod 25 = 0 takes A, then 100 mod 24 = 4 takes F.
        QTest::newRow("always 0.999 rounds up to 100")
                << QList<double> { 0.999 } << "AFLQVBIRYHTEUMDCKSOXGNWPZ";
    }

    void fixedGenerators()
    {
        QFETCH(QList<double>, values);
        QFETCH(QString, letters);
        ScriptedRandomSource random(values);
        CipherModel model(random);
        model.GenerateSquare();
        QCOMPARE(Letters(model.Square()), letters);
        // 24 draws for 25 cells: the last letter left needs none.
        QCOMPARE(random.DrawCount(), PolybiusSquare::CellCount - 1);
        QVERIFY(model.LetterPool().isEmpty());
    }

    // Which letter lands in cell 0 shows how u x 100 was rounded.
    void roundingHalfToEven_data()
    {
        QTest::addColumn<double>("u");
        QTest::addColumn<QString>("firstCell");
        // 0.125, 0.375 and 0.625 are exact in binary, so u x 100 is truly a half. Letter 12
        // counted from 0, without J, is N.
        QTest::newRow("12.5 rounds down to 12") << 0.125 << "N"; // half away from zero gives O
        QTest::newRow("37.5 rounds up to 38, mod 25 is 13") << 0.375 << "O";
        QTest::newRow("62.5 rounds down to 62, mod 25 is 12") << 0.625 << "N";
        QTest::newRow("12.4 rounds to 12") << 0.124 << "N";
        QTest::newRow("12.6 rounds to 13") << 0.126 << "O";
        // 99.5 goes to the even 100, and 100 mod 25 = 0 takes A; cutting off would give 99, index
        // 24, Z.
        QTest::newRow("0.995 reaches 100") << 0.995 << "A";
        QTest::newRow("just below 1") << 0.9999999999999999 << "A";
    }

    void roundingHalfToEven()
    {
        QFETCH(double, u);
        // The first draw picks the letter of cell 0; the later ones matter just for the
        // permutation check.
        ScriptedRandomSource random({ u, 0.0 });
        CipherModel model(random);
        model.GenerateSquare();
        QTEST(model.Square().Cell(0), "firstCell");
        QVERIFY(IsPermutationOfTheAlphabet(model.Square()));
    }

    // Two starts a few milliseconds apart draw different squares: the seed follows the clock
    // closely, and seeding really reseeds.
    void clockSeedsFollowTheClock()
    {
        ClockRandomSource first;
        CipherModel firstModel(first);
        firstModel.SeedRandomFromClock();
        firstModel.GenerateSquare();

        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        // Spins until the clock has moved on 3 ms from `start`, which is itself read after the
        // first seeding.
        while (QDateTime::currentMSecsSinceEpoch() < start + 3) { }
        ClockRandomSource second;
        CipherModel secondModel(second);
        secondModel.SeedRandomFromClock();
        secondModel.GenerateSquare();
        QVERIFY(Letters(firstModel.Square()) != Letters(secondModel.Square()));
    }

    void clockSquaresArePermutationsAndVary()
    {
        ClockRandomSource random;
        CipherModel model(random);
        model.SeedRandomFromClock();
        QSet<QString> squares;
        for (int run = 0; run < 2000; ++run) {
            // A run starts from the pool the last run left empty, so GenerateSquare must refill
            // it.
            model.GenerateSquare();
            QVERIFY2(IsPermutationOfTheAlphabet(model.Square()),
                     qPrintable(Letters(model.Square())));
            QVERIFY(model.LetterPool().isEmpty());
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
            // The range is half open: 0.0 passes, 1.0 fails.
            QVERIFY(u >= 0.0 && u < 1.0);
        }
    }
};

QTEST_GUILESS_MAIN(SquareTest)
#include "tst_square.moc"
