// Turning whatever was typed into capital Latin letters without J.
#include "ciphermodel.h"
#include "scriptedrandomsource.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Feeds plain and odd texts to a CipherModel and compares what NormalizeInput leaves in its input
// text. The rows go through SetInputText and NormalizeInput and are read back with Text2, so the
// order set, normalise, read matters. A separate test checks that the output and the step list of
// an earlier encryption stay put. Qt Test calls normalize() once per row of normalize_data().
class NormalizeTest : public QObject
{
    Q_OBJECT

private slots:
    void normalize_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("punctuation and blanks dropped") << "Hello, World!"
                                                        << "HELLOWORLD";
        QTest::newRow("j becomes I") << "jazz"
                                     << "IAZZ";
        QTest::newRow("J and j both become I") << "Jj"
                                               << "II";
        // Р, о and а look like Latin letters but are Cyrillic code points, so nothing is left.
        QTest::newRow("Cyrillic letters dropped") << u"Родина"_s << "";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("blanks and digits only") << " 12 3 "
                                                << "";
        QTest::newRow("digits between letters") << "r0d1na"
                                                << "RDNA";
        QTest::newRow("already normalised") << "RODINA"
                                            << "RODINA";
        QTest::newRow("line breaks and tabs") << "a\r\nb\tc\n"
                                              << "ABC";
        // Full upper-casing would turn ß into SS and the ligature into FI; the expected lone X
        // rules both out.
        QTest::newRow("sharp s and fi ligature keep one character each") << u"ßﬁx"_s << "X";
        QTest::newRow("emoji outside the BMP") << u"a😀b𝐀c"_s << "ABC";
        // Characters whose low 16 bits are a Latin letter: cut to 16 bits, they would turn into
        // A, a (upper-cased to A) and J (taken as I).
        QTest::newRow("beyond the BMP, low bits a letter")
                << u"\U00020041\U00020061\U0002004A"_s << "";
        QTest::newRow("tag letters of a flag")
                << u"x\U0001F3F4\U000E0067\U000E0062\U000E007Fy"_s << "XY";
        // One visible text, one result, however the accent was typed.
        QTest::newRow("Café with a precomposed é") << u"Caf\u00e9"_s << "CAF";
        // Expected CAF, not CAFE: the e and its accent count as one é, which is no letter from A
        // to Z.
        QTest::newRow("Café with e and a combining acute") << u"Cafe\u0301"_s << "CAF";
        QTest::newRow("combining acute after a capital") << u"E\u0301t\u00e9"_s << "T";
        // A mark with no precomposed letter leaves its letter as it is.
        QTest::newRow("q with a combining acute keeps its Q") << u"q\u0301"_s << "Q";
        QTest::newRow("Kelvin sign is the letter K") << u"\u212a"_s << "K";
        QTest::newRow("dotless i upper-cases to I") << u"\u0131"_s << "I";
        QTest::newRow("fullwidth letters dropped") << u"\uff21\uff42"_s << "";
        QTest::newRow("lone surrogates dropped")
                << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00)
                << "AB";
        // The length 4 is given because fromUtf16 would otherwise stop at the NUL, and b would not
        // be tested.
        QTest::newRow("NUL and controls dropped") << QString::fromUtf16(u"a\0b\x7f", 4) << "AB";
        // The neighbours of A, Z, a and z in ASCII, to catch a range check that is off by one.
        QTest::newRow("characters next to the letters") << "@[`{"
                                                        << "";
    }

    void normalize()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        ScriptedRandomSource random;
        CipherModel model(random);
        model.SetInputText(input);
        model.NormalizeInput();
        QCOMPARE(model.Text2(CipherModel::InputText), expected);

        // Idempotent: a second pass changes nothing.
        model.NormalizeInput();
        QCOMPARE(model.Text2(CipherModel::InputText), expected);
    }

    void normalizeTouchesOnlyTheInput()
    {
        ScriptedRandomSource random;
        CipherModel model(random);
        model.GenerateSquare();
        model.SetInputText(QStringLiteral("ab"));
        model.EncryptText();
        model.SetInputText(QStringLiteral("xyz!"));
        model.NormalizeInput();
        QCOMPARE(model.Text2(CipherModel::InputText), QStringLiteral("XYZ"));
        QCOMPARE(model.Text2(CipherModel::OutputText), QStringLiteral("AB"));
        // Two rows belong to the earlier AB; XYZ would have three.
        QCOMPARE(model.List1(1).Count(), 2);
    }
};

QTEST_GUILESS_MAIN(NormalizeTest)
#include "tst_normalize.moc"
