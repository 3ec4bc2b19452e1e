// The input box's limit and the read-only boxes, through every way text can arrive.
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>

namespace {

qsizetype Characters(const QString &text)
{
    return text.toUcs4().size();
}

void Paste(QLineEdit *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void Commit(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

void Drop(QWidget *widget, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPointF at(widget->width() - 5, widget->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

const QString Forty = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");

} // namespace

class WindowInputTest : public QObject
{
    Q_OBJECT

private slots:
    void inputLimit_data()
    {
        QTest::addColumn<int>(
                "how"); // 0 typed, 1 pasted, 2 input method, 3 dropped, 4 screen reader
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        const QString emoji = QStringLiteral("😀");
        const QString cyrillic = QStringLiteral("Жабата скача в езерото и плува бавно!!");
        for (int how = 0; how < 5; ++how) {
            static const char *const ways[] = { "typed", "pasted", "input method", "dropped",
                                                "screen reader" };
            const char *way = ways[how];
            QTest::addRow("%s: 41st character refused", way) << how << Forty << "z" << Forty;
            QTest::addRow("%s: emoji counts as one character", way)
                    << how << Forty.left(39) << emoji + emoji << Forty.left(39) + emoji;
            QTest::addRow("%s: Cyrillic", way)
                    << how << QString() << cyrillic + cyrillic << (cyrillic + cyrillic).left(40);
        }
        QTest::newRow("pasted: long text keeps its first 40")
                << 1 << QString() << Forty + QStringLiteral("OPQRSTUVWXYZ") << Forty;
        QTest::newRow("pasted: huge text")
                << 1 << QString() << QString(100000, u'ж') << QString(40, u'ж');
        QTest::newRow("pasted: emoji over the edge is not halved")
                << 1 << Forty.left(39) << QStringLiteral("x") + emoji
                << Forty.left(39) + QStringLiteral("x");
        QTest::newRow("screen reader: over the limit keeps the first 40")
                << 4 << QString() << emoji.repeated(45) << emoji.repeated(40);
    }

    void inputLimit()
    {
        QFETCH(int, how);
        QFETCH(QString, before);
        QFETCH(QString, added);
        QFETCH(QString, expected);
        WindowFixture f;
        QLineEdit *box = f.Text2(0);
        box->setText(before);
        box->setFocus();
        box->end(false);
        switch (how) {
        case 0:
            TypeText(box, added);
            break;
        case 1:
            Paste(box, added);
            break;
        case 2:
            Commit(box, added);
            break;
        case 3:
            Drop(box, added);
            break;
        case 4:
            QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, before + added);
            break;
        }
        QCOMPARE(box->text(), expected);
        QVERIFY(!HasHalfCharacter(box->text()));
        QVERIFY(Characters(box->text()) <= 40);
        QCOMPARE(f.Model().Text2(CipherModel::InputText), box->text());
    }

    void pasteInTheMiddleKeepsTheStartOfThePaste()
    {
        WindowFixture f;
        QLineEdit *box = f.Text2(0);
        box->setText(QString(30, u'a') + QString(5, u'z'));
        box->setCursorPosition(30);
        Paste(box, QString(10, u'b'));
        QCOMPARE(box->text(), QString(30, u'a') + QString(5, u'b') + QString(5, u'z'));
        QCOMPARE(f.Model().Text2(CipherModel::InputText), box->text());
    }

    void screenReaderEditsOfTheInputReachTheModel()
    {
        WindowFixture f;
        QAccessibleEditableTextInterface *editable =
                QAccessible::queryAccessibleInterface(f.Text2(0))->editableTextInterface();
        QVERIFY(editable);
        editable->insertText(0, QStringLiteral("Rodina"));
        QCOMPARE(f.Model().Text2(CipherModel::InputText), QStringLiteral("Rodina"));
        editable->insertText(6, Forty);
        QCOMPARE(Characters(f.Text2(0)->text()), 40);
        QCOMPARE(f.Model().Text2(CipherModel::InputText), f.Text2(0)->text());
        editable->deleteText(0, 10);
        QCOMPARE(f.Model().Text2(CipherModel::InputText), f.Text2(0)->text());
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        QCOMPARE(f.Text2(1)->text().size(), f.Text2(0)->text().size());

        // Offsets count UTF-16 units: a delete through half an emoji takes the other half too.
        f.Text2(0)->setText(QStringLiteral("a😀b"));
        editable->deleteText(0, 2);
        QCOMPARE(f.Text2(0)->text(), QStringLiteral("b"));
        QCOMPARE(f.Model().Text2(CipherModel::InputText), QStringLiteral("b"));
    }

    void readOnlyBoxesRefuseTheLearner_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("output box") << "Text2(1)";
        QTest::newRow("explanation") << "Text1(0)";
    }

    void readOnlyBoxesRefuseTheLearner()
    {
        QFETCH(QString, name);
        WindowFixture f;
        f.Encrypt(QStringLiteral("Rodina"));
        QWidget *box = f.Find<QWidget>(name);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        const QString shown = accessible->text(QAccessible::Value);
        QVERIFY(!shown.isEmpty());

        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        TypeText(box, QStringLiteral("жё"));
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        Commit(box, QStringLiteral("ime"));
        Drop(box, QStringLiteral("dropped"));
        QCOMPARE(accessible->text(QAccessible::Value), shown);

        accessible->setText(QAccessible::Value, QStringLiteral("set"));
        QCOMPARE(accessible->text(QAccessible::Value), shown);
        QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
        QVERIFY(editable); // read-only boxes still offer edit requests to screen readers
        editable->insertText(0, QStringLiteral("inserted"));
        QCOMPARE(accessible->text(QAccessible::Value), shown);
        editable->deleteText(0, 3);
        QCOMPARE(accessible->text(QAccessible::Value), shown);
        editable->replaceText(0, 3, QStringLiteral("replaced"));
        QCOMPARE(accessible->text(QAccessible::Value), shown);
        QCOMPARE(f.Text2(1)->text(), QStringLiteral("NNRKDI"));
        QCOMPARE(f.Model().Text2(CipherModel::OutputText), QStringLiteral("NNRKDI"));
    }

    void readOnlyBoxesStillSelect()
    {
        WindowFixture f;
        f.Encrypt(QStringLiteral("Rodina"));
        f.Text2(1)->setFocus();
        QTest::keyClick(f.Text2(1), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.Text2(1)->selectedText(), QStringLiteral("NNRKDI"));

        QPlainTextEdit *text = f.Text1();
        text->setFocus();
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(text->textCursor().hasSelection());
        QVERIFY(text->verticalScrollBar()->value() == 0);
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(text->verticalScrollBar()->value() > 0);
    }
};

QTEST_MAIN(WindowInputTest)
#include "tst_windowinput.moc"
