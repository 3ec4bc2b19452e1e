// Encryption with its four step lists, clearing, and the selected step.
#include "ciphermodel.h"
#include "scriptedrandomsource.h"

#include <QObject>

#include <QTest>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// A model whose first square is the one of the worked example.
struct ExampleModel
{
    // Declared before the model on purpose: members are initialised in order of declaration, and
    // the model draws from this very object. Tests reach it later to set new values or count the
    // draws.
    ScriptedRandomSource random { ScriptedRandomSource::ValuesForSquare(ExampleSquare) };
    CipherModel model { random };

    ExampleModel() { model.GenerateSquare(); }

    // Goes through the model's input text, so the letters encrypted are the normalised ones.
    // Nothing is cleared first; the tests rely on that to see how a second encryption treats the
    // rows of the first.
    QString Encrypt(const QString &input)
    {
        model.SetInputText(input);
        model.EncryptText();
        return model.Text2(CipherModel::OutputText);
    }
};

// What a view that follows the model's signals shows: it copies a part of the state only when told
// that part changed, so a change the model does not announce leaves it showing the old state.
class Mirror
{
public:
    // Copies nothing at the start: a mirror made before the first change can only learn the
    // square, texts and lists through the signals. The model is held by reference and must outlive
    // it.
    explicit Mirror(const CipherModel &model) : m_model(model)
    {
        // The context object ties each connection to this mirror. When it is destroyed the
        // connections go with it, so no lambda runs on a dead `this`.
        QObject::connect(&model, &CipherModel::squareChanged, &m_context, [this] {
            m_square.clear();
            for (int row = 0; row < PolybiusSquare::Side; ++row)
                m_square << m_model.Square().RowText(row);
        });
        QObject::connect(&model, &CipherModel::text2Changed, &m_context,
                         [this](int index) { m_text2[index] = m_model.Text2(index); });
        // The signal counts lists from 1 and the arrays from 0, so list 4 lands in slot 3. The
        // selected row is read along with the entries, since replacing the rows can also drop the
        // pick.
        QObject::connect(&model, &CipherModel::list1Changed, &m_context, [this](int index) {
            m_list1[index - 1] = m_model.List1(index).Entries();
            m_step[index - 1] = m_model.List1(index).SelectedRow();
        });
        // Takes over only the selected rows. Entries that changed without their own signal stay
        // old here and show up in the comparison.
        QObject::connect(&model, &CipherModel::selectedStepChanged, &m_context, [this] {
            for (int index = 1; index <= 4; ++index)
                m_step[index - 1] = m_model.List1(index).SelectedRow();
        });
    }

    // Everything shown, in one line, for a readable comparison.
    QString Shown() const
    {
        QStringList parts { m_square.join(u' '), m_text2[0], m_text2[1] };
        for (int i = 0; i < 4; ++i)
            parts << m_list1[i].join(u',') + u'@' + QString::number(m_step[i]);
        return parts.join(u" | ");
    }

    // Builds the same line as Shown(), but straight from the model. The order of the parts and the
    // separators must stay alike in both, or equal states would compare as different.
    static QString Held(const CipherModel &model)
    {
        QStringList square;
        for (int row = 0; row < PolybiusSquare::Side; ++row)
            square << model.Square().RowText(row);
        QStringList parts { square.join(u' '), model.Text2(0), model.Text2(1) };
        for (int index = 1; index <= 4; ++index)
            parts << model.List1(index).Entries().join(u',') + u'@'
                            + QString::number(model.List1(index).SelectedRow());
        return parts.join(u" | ");
    }

private:
    const CipherModel &m_model;
    QObject m_context;
    QStringList m_square;
    std::array<QString, 2> m_text2;
    std::array<QStringList, 4> m_list1;
    // Starts at -1, the value a list without a pick reports. Zeros would read as the first row
    // picked before any signal had come.
    std::array<int, 4> m_step { -1, -1, -1, -1 };
};

} // namespace

class EncryptTest : public QObject
{
    Q_OBJECT

private slots:
    void workedExample()
    {
        ExampleModel m;
        QCOMPARE(m.Encrypt(QStringLiteral("Rodina")), QStringLiteral("NNRKDI"));
        const CipherModel &model = m.model;
        QCOMPARE(model.Text2(CipherModel::InputText), QStringLiteral("RODINA"));
        QCOMPARE(model.List1(1).Entries(), QStringList({ "R", "O", "D", "I", "N", "A" }));
        QCOMPARE(model.List1(2).Entries(), QStringList({ "35", "25", "33", "23", "32", "53" }));
        // The rows of the six codes are written first, then the columns: 3 2 3 2 3 5, 5 5 3 3 2 3.
        // Cut into pairs this gives 32 32 35 55 33 23, which the square turns into N N R K D I.
        QCOMPARE(model.List1(3).Entries(), QStringList({ "32", "32", "35", "55", "33", "23" }));
        QCOMPARE(model.List1(4).Entries(), QStringList({ "N", "N", "R", "K", "D", "I" }));
        // The working fields hold the last pair read back and the last letter located.
        QCOMPARE(model.CurrentLetter(), QStringLiteral("I"));
        QCOMPARE(model.CurrentRow(), 2);
        QCOMPARE(model.CurrentColumn(), 3);
        // This is still the code of A, the last input letter, while row 2 and column 3 come from
        // the last pair, 23. Reading the pairs back does not overwrite the code.
        QCOMPARE(int(model.CurrentCode()), 53);
    }

    void encrypt_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("normalised");
        QTest::addColumn<QString>("output");
        QTest::newRow("punctuation and digits around the example") << "Rodina, 21!"
                                                                   << "RODINA"
                                                                   << "NNRKDI";
        // R is 35, row 3 and column 5. With no other letter to mix with, the only pair is 35
        // again.
        QTest::newRow("one letter encrypts to itself") << "r"
                                                       << "R"
                                                       << "R";
        // I O I N is 23 25 23 32. Rows 2 2 2 3 followed by columns 3 5 3 2 pair up as 22 23 35 32,
        // giving L I R N.
        QTest::newRow("J is encrypted as I") << "JOIN"
                                             << "IOIN"
                                             << "LIRN";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("digits and blanks only") << " 1 2 3 "
                                                << ""
                                                << "";
        QTest::newRow("Cyrillic only") << u"Родина"_s << ""
                                       << "";
        // Worked out by hand over the example square: the longest text the box takes.
        QTest::newRow("forty letters") << "The quick brown fox jumps over the lazy dog twice"
                                       << "THEQUICKBROWNFOXIUMPSOVERTHELAZYDOGTWICE"
                                       << "VHSOAIGCCYSVWEOFNWNQSEDXXBOKDCOEBQIGRPUV";
    }

    void encrypt()
    {
        QFETCH(QString, input);
        QFETCH(QString, normalised);
        QFETCH(QString, output);
        ExampleModel m;
        QCOMPARE(m.Encrypt(input), output);
        QCOMPARE(m.model.Text2(CipherModel::InputText), normalised);
        // One row for each normalised letter in all four lists, which also means no rows at all
        // for the inputs that normalise to nothing.
        for (int index = 1; index <= 4; ++index)
            QCOMPARE(m.model.List1(index).Count(), normalised.size());
        QCOMPARE(m.model.List1(1).Entries().join(QString()), normalised);
        QCOMPARE(m.model.List1(4).Entries().join(QString()), output);

        // Again without clearing: the square and the normalised text are the same.
        const QStringList pairs = m.model.List1(3).Entries();
        QCOMPARE(m.Encrypt(m.model.Text2(CipherModel::InputText)), output);
        QCOMPARE(m.model.List1(3).Entries(), pairs);
    }

    void encryptionReplacesEarlierSteps()
    {
        ExampleModel m;
        m.Encrypt(QStringLiteral("Rodina"));
        // Row 3 exists among the six steps of this text but not among the two of the next, so a
        // pick carried over would point past the end.
        m.model.SelectStep(3);
        QCOMPARE(m.Encrypt(QStringLiteral("ab")), QStringLiteral("KW"));
        for (int index = 1; index <= 4; ++index) {
            QCOMPARE(m.model.List1(index).Count(), 2);
            QCOMPARE(m.model.List1(index).SelectedRow(), StepList::NoRow);
        }
        // One draw fewer than the 25 cells, all spent when the fixture made its square.
        QCOMPARE(m.random.DrawCount(), 24); // encryption never draws a new square
    }

    // A view that follows the model's signals shows the whole state after every procedure.
    void aMirrorShowsEveryChange()
    {
        ScriptedRandomSource random(ScriptedRandomSource::ValuesForSquare(ExampleSquare));
        CipherModel model(random);
        Mirror mirror(model);
        model.GenerateSquare();
        QCOMPARE(mirror.Shown(), Mirror::Held(model));
        model.SetInputText(QStringLiteral("Rodina"));
        QCOMPARE(mirror.Shown(), Mirror::Held(model));
        model.EncryptText();
        QCOMPARE(mirror.Shown(), Mirror::Held(model));
        model.SelectStep(2);
        QCOMPARE(mirror.Shown(), Mirror::Held(model));
        model.EncryptText(); // the pick goes with the rows it belonged to
        QCOMPARE(mirror.Shown(), Mirror::Held(model));
        // The input text has not changed, so the second encryption has six rows again and 5 is the
        // last. Clearing then has a pick to drop as well as rows.
        model.SelectStep(5);
        random.SetValues({ 0.0 });
        model.ClearAll();
        QCOMPARE(mirror.Shown(), Mirror::Held(model));
        // Agreement with the model alone would also hold if nothing had been cleared, so the state
        // itself is spelled out: the new square, two empty texts, four empty lists without a pick.
        QCOMPARE(mirror.Shown(),
                 QStringLiteral("ABCDE FGHIK LMNOP QRSTU VWXYZ |  |  | @-1 | @-1 | @-1 | @-1"));
    }

    void clearAllEmptiesAndBringsANewSquare()
    {
        ExampleModel m;
        m.Encrypt(QStringLiteral("Rodina"));
        m.model.SelectStep(0);
        // Must be set before clearing, which draws the new square. With these draws it comes out
        // in alphabetical order, without J.
        m.random.SetValues({ 0.0 });

        m.model.ClearAll();
        QCOMPARE(m.model.Square().RowText(0), QStringLiteral("ABCDE"));
        QVERIFY(m.model.Text2(CipherModel::InputText).isEmpty());
        QVERIFY(m.model.Text2(CipherModel::OutputText).isEmpty());
        for (int index = 1; index <= 4; ++index) {
            QCOMPARE(m.model.List1(index).Count(), 0);
            QCOMPARE(m.model.List1(index).SelectedRow(), StepList::NoRow);
        }
        // Clearing leaves the working fields as the last encryption left them.
        QCOMPARE(m.model.CurrentLetter(), QStringLiteral("I"));
        QCOMPARE(int(m.model.CurrentCode()), 53);

        // The same text now encrypts over the new square.
        QCOMPARE(m.Encrypt(QStringLiteral("Rodina")), QStringLiteral("SBLITL"));
    }

    void selectStep_data()
    {
        QTest::addColumn<int>("row");
        // A refused row expects 4, because selectStep() picks row 4 beforehand and a refusal must
        // leave that pick alone.
        QTest::addColumn<int>("expected");
        QTest::newRow("a row of the lists") << 2 << 2;
        QTest::newRow("the last row") << 5 << 5;
        QTest::newRow("no row") << -1 << -1;
        QTest::newRow("past the end refused") << 6 << 4;
        QTest::newRow("below no row refused") << -2 << 4;
        // Cut down to a signed 8-bit number, 255 becomes -1 and would take the pick away, so the
        // range has to be checked on the full value.
        QTest::newRow("8-bit wrap of no row refused") << 255 << 4;
    }

    // A step is one row of all four lists: they are picked together or not at all.
    void selectStep()
    {
        QFETCH(int, row);
        QFETCH(int, expected);
        ExampleModel m;
        m.Encrypt(QStringLiteral("Rodina"));
        m.model.SelectStep(4);
        m.model.SelectStep(row);
        QCOMPARE(m.model.SelectedStep(), expected);
        for (int index = 1; index <= 4; ++index)
            QCOMPARE(m.model.List1(index).SelectedRow(), expected);
    }

    void emptyListsSelectNothing()
    {
        ExampleModel m;
        // Row 0 is valid as soon as there is one step; here there are none, so it is refused like
        // any row past the end.
        m.model.SelectStep(0);
        for (int index = 1; index <= 4; ++index)
            QCOMPARE(m.model.List1(index).SelectedRow(), StepList::NoRow);
    }
};

// No widgets are involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(EncryptTest)
#include "tst_encrypt.moc"
