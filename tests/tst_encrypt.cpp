// Encryption with its four step lists, clearing, and the selected step.
#include "ciphermodel.h"
#include "scriptedrandomsource.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A model whose first square is the one of the worked example.
struct ExampleModel
{
    ScriptedRandomSource random { ScriptedRandomSource::ValuesForSquare(ExampleSquare) };
    CipherModel model { random };

    ExampleModel() { model.GenerateSquare(); }

    QString Encrypt(const QString &input)
    {
        model.SetInputText(input);
        model.EncryptText();
        return model.Text2(CipherModel::OutputText);
    }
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
        QCOMPARE(model.List1(3).Entries(), QStringList({ "32", "32", "35", "55", "33", "23" }));
        QCOMPARE(model.List1(4).Entries(), QStringList({ "N", "N", "R", "K", "D", "I" }));
        // The working fields hold the last pair read back and the last letter located.
        QCOMPARE(model.CurrentLetter(), QStringLiteral("I"));
        QCOMPARE(model.CurrentRow(), 2);
        QCOMPARE(model.CurrentColumn(), 3);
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
        QTest::newRow("one letter encrypts to itself") << "r"
                                                       << "R"
                                                       << "R";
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
        m.model.SetSelectedRow(2, 3);
        QCOMPARE(m.Encrypt(QStringLiteral("ab")), QStringLiteral("KW"));
        for (int index = 1; index <= 4; ++index) {
            QCOMPARE(m.model.List1(index).Count(), 2);
            QCOMPARE(m.model.List1(index).SelectedRow(), StepList::NoRow);
        }
        QCOMPARE(m.random.DrawCount(), 24); // encryption never draws a new square
    }

    void encryptionAnnouncesWhatChanged()
    {
        ExampleModel m;
        m.model.SetInputText(QStringLiteral("rodina"));
        QSignalSpy textChanged(&m.model, &CipherModel::text2Changed);
        QSignalSpy listChanged(&m.model, &CipherModel::list1Changed);
        QSignalSpy squareChanged(&m.model, &CipherModel::squareChanged);
        m.model.EncryptText();
        QCOMPARE(textChanged.count(), 2);
        QCOMPARE(textChanged.at(0).first().toInt(), CipherModel::InputText);
        QCOMPARE(textChanged.at(1).first().toInt(), CipherModel::OutputText);
        QCOMPARE(listChanged.count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(listChanged.at(i).first().toInt(), i + 1);
        QCOMPARE(squareChanged.count(), 0);
    }

    void clearAllEmptiesAndBringsANewSquare()
    {
        ExampleModel m;
        m.Encrypt(QStringLiteral("Rodina"));
        m.model.SetSelectedRow(1, 0);
        m.random.SetValues({ 0.0 });
        QSignalSpy squareChanged(&m.model, &CipherModel::squareChanged);

        m.model.ClearAll();
        QCOMPARE(squareChanged.count(), 1);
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

    void selectedRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expected");
        QTest::newRow("a row of the list") << 2 << 2;
        QTest::newRow("the last row") << 5 << 5;
        QTest::newRow("no row") << -1 << -1;
        QTest::newRow("past the end refused") << 6 << 4;
        QTest::newRow("below no row refused") << -2 << 4;
        QTest::newRow("8-bit wrap of no row refused") << 255 << 4;
    }

    void selectedRow()
    {
        QFETCH(int, row);
        ExampleModel m;
        m.Encrypt(QStringLiteral("Rodina"));
        m.model.SetSelectedRow(3, 4);
        QSignalSpy changed(&m.model, &CipherModel::selectedRowChanged);
        m.model.SetSelectedRow(3, row);
        QTEST(m.model.List1(3).SelectedRow(), "expected");
        QCOMPARE(changed.count(), m.model.List1(3).SelectedRow() == 4 ? 0 : 1);
        QCOMPARE(m.model.List1(1).SelectedRow(), StepList::NoRow);
    }

    void emptyListsSelectNothing()
    {
        ExampleModel m;
        m.model.SetSelectedRow(1, 0);
        QCOMPARE(m.model.List1(1).SelectedRow(), StepList::NoRow);
    }
};

QTEST_GUILESS_MAIN(EncryptTest)
#include "tst_encrypt.moc"
