// What a screen reader is told beyond the controls themselves: the result of encrypting and
// clearing, and where each letter of the explanation is drawn. (That these are heard, and the
// picked step when focus enters a list, which comes of the order of Qt's focus events, only the
// Orca test can tell: on the offscreen platform Qt's accessibility events reach no one.)
#include "accessible/announcement.h"
#include "explanation.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QScrollBar>
#include <QSet>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// Where the accessible text says the character at `offset` is, in the viewport's coordinates.
QRect CharacterRect(QPlainTextEdit *box, int offset)
{
    const QRect global =
            QAccessible::queryAccessibleInterface(box)->textInterface()->characterRect(offset);
    if (global.isEmpty())
        return global;
    return { box->viewport()->mapFromGlobal(global.topLeft()), global.size() };
}

// "ред 1: E H Z P F; ред 2: …" for the 25 letters of a square, row by row.
QString SquareByRows(const QString &letters)
{
    QStringList rows;
    for (int row = 0; row < 5; ++row) {
        QStringList spelt;
        for (const QChar letter : letters.mid(5 * row, 5))
            spelt << letter;
        rows << QStringLiteral("ред %1: %2").arg(row + 1).arg(spelt.join(u' '));
    }
    return rows.join(QStringLiteral("; "));
}

bool HasInk(const QImage &image, const QRect &rect)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(QPoint(int(rect.left() * ratio), int(rect.top() * ratio)),
                       QPoint(int(rect.right() * ratio), int(rect.bottom() * ratio)));
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 96)
                return true;
        }
    }
    return false;
}

// What a screen reader would be told, as it is told, while one lives.
class ToldEvents
{
public:
    struct Told
    {
        QAccessible::Event type;
        QObject *object;
        QString announced; // what a message said, for a message
    };

    // Qt sends no event while no screen reader is known to listen; offscreen, none is until the
    // platform is told so (Qt 6.4's QAccessible::setActive tells only observers).
    ToldEvents()
    {
        QPlatformAccessibility *platform =
                QGuiApplicationPrivate::platformIntegration()->accessibility();
        if (platform) {
            m_wasActive = platform->isActive();
            platform->setActive(true);
        }
        s_told = &m_told;
        m_before = QAccessible::installUpdateHandler(&Record);
    }
    ~ToldEvents()
    {
        QAccessible::installUpdateHandler(m_before);
        s_told = nullptr;
        if (QPlatformAccessibility *platform =
                    QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(m_wasActive);
    }
    bool Listening() const { return QAccessible::isActive(); }

    const QList<Told> &Events() const { return m_told; }
    QStringList Announced() const
    {
        QStringList announced;
        for (const Told &told : m_told) {
            if (!told.announced.isEmpty())
                announced << told.announced;
        }
        return announced;
    }
    void Clear() { m_told.clear(); }
    // Where the first event of `type` on `object` is, or -1.
    qsizetype First(QAccessible::Event type, QObject *object) const
    {
        for (qsizetype i = 0; i < m_told.size(); ++i) {
            if (m_told[i].type == type && m_told[i].object == object)
                return i;
        }
        return -1;
    }

private:
    static void Record(QAccessibleEvent *event)
    {
        if (!s_told)
            return;
        QString announced;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            announced = static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#endif
        QAccessibleInterface *about = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && about
            && about->role() == QAccessible::Notification)
            announced = about->text(QAccessible::Name);
        s_told->append({ event->type(), event->object(), announced });
    }

    static inline QList<Told> *s_told = nullptr;
    QList<Told> m_told;
    QAccessible::UpdateHandler m_before = nullptr;
    bool m_wasActive = false;
};

} // namespace

enum class Press { ReturnInInputBox, SpaceOnEncrypt, ReturnOnEncrypt, SpaceOnClear };
Q_DECLARE_METATYPE(Press)

class WindowSpeechTest : public QObject
{
    Q_OBJECT

private slots:
    void pressesTellTheirResult_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Press>("press");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("message");
        // Spelt, so that a voice reads out letters to write down, not a word in some language.
        QTest::newRow("Return in the input box")
                << "Rodina" << Press::ReturnInInputBox << 1 << "криптиран текст: N N R K D I";
        QTest::newRow("Space on Криптирай")
                << "Rodina" << Press::SpaceOnEncrypt << 1 << "криптиран текст: N N R K D I";
        QTest::newRow("Return on Криптирай, twice")
                << "Rodina" << Press::ReturnOnEncrypt << 2 << "криптиран текст: N N R K D I";
        QTest::newRow("no letter to encrypt") << "123 жъ" << Press::ReturnInInputBox << 1
                                              << "криптиран текст: няма латински букви";
        // %1: the square shown after the press.
        QTest::newRow("Space on Чисти")
                << "Rodina" << Press::SpaceOnClear << 1 << "полетата са празни, нов квадрат: %1";
        QTest::newRow("Space on Чисти, twice")
                << "Rodina" << Press::SpaceOnClear << 2 << "полетата са празни, нов квадрат: %1";
    }

    void pressesTellTheirResult()
    {
        QFETCH(QString, typed);
        QFETCH(Press, press);
        QFETCH(int, times);
        QFETCH(QString, message);
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Text2(0)->setText(typed);
        QWidget *focus = f.Text2(0);
        Qt::Key key = Qt::Key_Return;
        switch (press) {
        case Press::ReturnInInputBox:
            break;
        case Press::SpaceOnEncrypt:
            focus = f.Command1(0);
            key = Qt::Key_Space;
            break;
        case Press::ReturnOnEncrypt:
            focus = f.Command1(0);
            break;
        case Press::SpaceOnClear:
            QTest::mouseClick(f.Command1(0), Qt::LeftButton);
            focus = f.Command1(1);
            key = Qt::Key_Space;
            break;
        }
        focus->setFocus(Qt::TabFocusReason);
        const QString description = focus->accessibleDescription();
        for (int i = 0; i < times; ++i) {
            // A new message each time, whatever the one before said.
            const unsigned before = LastAnnouncement().number;
            QTest::keyClick(focus, key);
            // Told once the presses pause.
            QTRY_VERIFY(LastAnnouncement().number != before);
            const Announcement told = LastAnnouncement();
            QCOMPARE(told.message,
                     message.contains(u"%1") ? message.arg(SquareByRows(f.SquareShown()))
                                             : message);
            QCOMPARE(told.window.data(), &f.window);
        }
        // Told in passing, not left where the learner comes back to: the window's tree holds no
        // notification, and the control's own words are as they were.
        QCOMPARE(focus->accessibleDescription(), description);
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&f.window);
        for (int i = 0; i < window->childCount(); ++i)
            QVERIFY(window->child(i)->role() != QAccessible::Notification);
    }

    // Presses come faster than a screen reader reads. A burst of them is told once, when it
    // stops, with the window as it is then: never a square no longer shown, nor one result twice.
    void quickPressesAreToldOnceWithTheCurrentResult_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("message"); // %1: the square shown after the last press
        QTest::newRow("ten Spaces on Чисти")
                << "Command1(1)" << Qt::Key_Space << 10 << "полетата са празни, нов квадрат: %1";
        QTest::newRow("two Returns on Чисти")
                << "Command1(1)" << Qt::Key_Return << 2 << "полетата са празни, нов квадрат: %1";
        QTest::newRow("two Returns in the input box")
                << "Text2(0)" << Qt::Key_Return << 2 << "криптиран текст: N N R K D I";
    }

    void quickPressesAreToldOnceWithTheCurrentResult()
    {
        QFETCH(QString, control);
        QFETCH(Qt::Key, key);
        QFETCH(int, presses);
        QFETCH(QString, message);
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Text2(0)->setText(QStringLiteral("Rodina"));
        QWidget *pressed = f.Find<QWidget>(control);
        pressed->setFocus(Qt::TabFocusReason);
        ToldEvents told;
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(pressed, key);
        QVERIFY(AnnouncementWaiting());
        QTRY_VERIFY(!AnnouncementWaiting());
        QCOMPARE(told.Announced(),
                 QStringList { message.contains(u"%1") ? message.arg(SquareByRows(f.SquareShown()))
                                                       : message });
    }

    void messagesKeepTheirWords()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QSKIP("Qt's own announcement carries its words in the event: nothing is read back later");
#endif
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Command1(1)->setFocus(Qt::TabFocusReason);
        QList<QAccessible::Id> ids;
        QStringList squares;
        for (int i = 0; i < 3; ++i) {
            const unsigned before = LastAnnouncement().number;
            QTest::keyClick(f.Command1(1), Qt::Key_Space);
            QTRY_VERIFY(LastAnnouncement().number != before);
            ids << LastAnnouncement().number; // the notification's own id under Qt 6.4
            squares << SquareByRows(f.SquareShown());
        }
        for (int i = 0; i < ids.size(); ++i) {
            QAccessibleInterface *message = QAccessible::accessibleInterface(ids[i]);
            QVERIFY2(message, qPrintable(QStringLiteral("message %1 is gone").arg(i + 1)));
            QCOMPARE(message->text(QAccessible::Name),
                     QStringLiteral("полетата са празни, нов квадрат: %1").arg(squares[i]));
        }
    }

    // A new square is told by the cells' letters alone, and the message after: each event more is
    // one more a screen reader catching up with quick presses must get through, and Orca 43 drops
    // messages once it is far behind.
    void newSquareIsToldByItsLetters()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Command1(1)->setFocus(Qt::TabFocusReason);
        ToldEvents told;
        QTest::keyClick(f.Command1(1), Qt::Key_Space);
        QSet<QObject *> renamed;
        for (const ToldEvents::Told &event : told.Events()) {
            if (event.type == QAccessible::NameChanged)
                renamed.insert(event.object);
            // One description changes: the explanation's, which tells the square.
            QVERIFY2(event.type != QAccessible::DescriptionChanged || event.object == f.Text1(),
                     qPrintable(event.object ? event.object->objectName() : QString()));
        }
        int changed = 0;
        for (int i = 0; i < 25; ++i) {
            if (f.Label3(i)->text() != QString(QChar(ExampleSquare[i]))) {
                ++changed;
                QVERIFY2(renamed.contains(f.Label3(i)), qPrintable(f.Label3(i)->objectName()));
            }
        }
        QVERIFY(changed > 0);
        QTRY_COMPARE(told.Announced().size(), 1);
    }

    void fullBoxIsToldOncePerRefusal_data()
    {
        QTest::addColumn<int>("filled"); // letters in the box before
        // typed text, or "paste:TEXT", "Backspace", "Tab" (on to "Криптирай"), "click" (back
        // into the box, at the end of its text)
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("length"); // of the text after
        QTest::newRow("letters typed past the limit") << 40 << QStringList { "bcd" } << 1 << 40;
        QTest::newRow("the last letter that fits") << 39 << QStringList { "b" } << 0 << 40;
        QTest::newRow("one past the last that fits") << 39 << QStringList { "bc" } << 1 << 40;
        QTest::newRow("a paste cut to fit") << 38 << QStringList { "paste:abcd" } << 1 << 40;
        QTest::newRow("a paste that fits") << 30 << QStringList { "paste:abcd" } << 0 << 34;
        QTest::newRow("a paste, then letters")
                << 38 << QStringList { "paste:abcd", "ef" } << 1 << 40;
        QTest::newRow("refused, a letter taken back, refused again")
                << 40 << QStringList { "b", "Backspace", "xy" } << 2 << 40;
        // The text is the same, but the pupil has been elsewhere and is back: told anew.
        QTest::newRow("refused, away with Tab, back by a click, refused again")
                << 40 << QStringList { "b", "Tab", "click", "xy" } << 2 << 40;
    }

    void fullBoxIsToldOncePerRefusal()
    {
        QFETCH(int, filled);
        QFETCH(QStringList, steps);
        QFETCH(int, times);
        QFETCH(int, length);
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QLineEdit *box = f.Text2(0);
        box->setFocus(Qt::OtherFocusReason);
        box->setText(QString(filled, u'a'));
        box->end(false);
        ToldEvents told;
        for (const QString &step : steps) {
            // Each step a press of its own, told before the next.
            QTRY_VERIFY(!AnnouncementWaiting());
            if (step == u"Backspace") {
                QTest::keyClick(box, Qt::Key_Backspace);
            } else if (step == u"Tab") {
                QTest::keyClick(box, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), f.Command1(0));
            } else if (step == u"click") {
                QTest::mouseClick(box, Qt::LeftButton, {},
                                  QPoint(box->width() - 4, box->height() / 2));
                QCOMPARE(QApplication::focusWidget(), box);
                QCOMPARE(box->cursorPosition(), int(box->text().size()));
            } else if (step.startsWith(u"paste:")) {
                QGuiApplication::clipboard()->setText(step.mid(6));
                QTest::keySequence(box, QKeySequence::Paste);
            } else {
                QTest::keyClicks(box, step);
            }
        }
        QCOMPARE(box->text().size(), length);
        const QStringList expected(times, QStringLiteral("полето е пълно: най-много 40 знака"));
        QTRY_VERIFY(!AnnouncementWaiting());
        QCOMPARE(told.Announced(), expected);
    }

    void boxTextIsOneAttributeRun_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("input box") << 0 << "RODINA";
        QTest::newRow("input box, one letter") << 0 << "R";
        QTest::newRow("input box, full") << 0 << QString(40, u'Q');
        QTest::newRow("output box, spelt") << 1 << "N N R K D I";
        QTest::newRow("input box, empty") << 0 << "";
    }

    // A screen reader splits a line where its text attributes change, reading the runs it is
    // told of from the first offset on: they must take in every character, the last one too, and
    // the caret's place after it.
    void boxTextIsOneAttributeRun()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        WindowFixture f;
        QVERIFY(f.Ready());
        if (box == 0)
            f.Text2(0)->setText(text);
        else
            f.Encrypt(QStringLiteral("Rodina"));
        QAccessibleTextInterface *told =
                QAccessible::queryAccessibleInterface(f.Text2(box))->textInterface();
        QVERIFY(told);
        QCOMPARE(told->text(0, told->characterCount()), text);
        QString read;
        for (int offset = 0; offset < told->characterCount();) {
            int start = -1;
            int end = -1;
            told->attributes(offset, &start, &end);
            QVERIFY2(start <= offset && end > offset,
                     qPrintable(QStringLiteral("at %1: %2 to %3").arg(offset).arg(start).arg(end)));
            read += told->text(offset, end);
            offset = end;
        }
        QCOMPARE(read, text);
        // At the end of the text, where the caret stands after typing: a run that ends there.
        const int count = told->characterCount();
        int start = -1;
        int end = -1;
        told->attributes(count, &start, &end);
        QVERIFY2(
                start >= 0 && start <= count && end == count,
                qPrintable(
                        QStringLiteral("at the end, %1: %2 to %3").arg(count).arg(start).arg(end)));
    }

    void boxIsToldBeforeItsTextIsSelected_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Tab into the input box") << 0 << "Text1(0)" << Qt::Key_Tab;
        QTest::newRow("Shift+Tab into the input box") << 0 << "Command1(0)" << Qt::Key_Backtab;
    }

    // Told of the text first, a screen reader reads it alone, and the box with its text after.
    void boxIsToldBeforeItsTextIsSelected()
    {
        QFETCH(int, box);
        QFETCH(QString, from);
        QFETCH(Qt::Key, key);
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Encrypt(QStringLiteral("Rodina"));
        QWidget *before = f.Find<QWidget>(from);
        before->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        ToldEvents told;
        QVERIFY(told.Listening());
        QTest::keyClick(before, key);
        QLineEdit *entered = f.Text2(box);
        QCOMPARE(QApplication::focusWidget(), entered);
        QTRY_COMPARE(entered->selectedText(), box == 0 ? "RODINA" : "NNRKDI");
        const qsizetype focus = told.First(QAccessible::Focus, entered);
        QVERIFY(focus >= 0);
        for (qsizetype i = 0; i < focus; ++i) {
            QVERIFY2(told.Events()[i].object != entered
                             || (told.Events()[i].type != QAccessible::TextSelectionChanged
                                 && told.Events()[i].type != QAccessible::TextCaretMoved),
                     qPrintable(QStringLiteral("event %1 of the box before its focus")
                                        .arg(told.Events()[i].type)));
        }
        // The selection is told too, after: typing now replaces the text.
        QVERIFY(told.First(QAccessible::TextSelectionChanged, entered) > focus);
    }

    // Entered by Tab, the read-only box selects nothing, and so leaving it takes nothing away:
    // Orca says "Текстът не е избран." of any selection that goes.
    void outputBoxIsEnteredUnselected_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Tab") << "List1(2)" << Qt::Key_Tab;
        QTest::newRow("Shift+Tab") << "List1(3)" << Qt::Key_Backtab;
    }

    void outputBoxIsEnteredUnselected()
    {
        QFETCH(QString, from);
        QFETCH(Qt::Key, key);
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Encrypt(QStringLiteral("Rodina"));
        QWidget *before = f.Find<QWidget>(from);
        before->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        ToldEvents told;
        QTest::keyClick(before, key);
        QLineEdit *box = f.Text2(1);
        QCOMPARE(QApplication::focusWidget(), box);
        QCoreApplication::processEvents(); // where a select after the focus would come
        QVERIFY(!box->hasSelectedText());
        QTest::keyClick(box, key);
        QVERIFY(QApplication::focusWidget() != box);
        QCOMPARE(told.First(QAccessible::TextSelectionChanged, box), -1);
    }

    // The output box tells its ciphertext with a space after each letter, so that it is spelt
    // like the message of "Криптирай"; each offset a screen reader asks of is the box's own.
    void outputBoxIsToldLetterByLetter()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(1);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        QAccessibleTextInterface *told = accessible->textInterface();
        QVERIFY(told);
        QCOMPARE(told->characterCount(), 0);
        QCOMPARE(told->text(0, 1), QString());

        f.Encrypt(QStringLiteral("Rodina"));
        QCOMPARE(told->characterCount(), 11);
        QCOMPARE(told->text(0, 11), QStringLiteral("N N R K D I"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("N N R K D I"));
        int start = -1;
        int end = -1;
        QCOMPARE(told->textAtOffset(4, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("N N R K D I"));
        QCOMPARE(told->textAtOffset(4, QAccessible::CharBoundary, &start, &end),
                 QStringLiteral("R"));
        QCOMPARE(told->attributes(10, &start, &end), QString());
        QCOMPARE(start, 0);
        QCOMPARE(end, 11);
        // A letter where it is drawn, the space after it with it.
        QCOMPARE(told->characterRect(5), told->characterRect(4));
        QVERIFY(told->characterRect(4).left() > told->characterRect(2).left());
        QCOMPARE(told->offsetAtPoint(told->characterRect(4).center()), 4);

        // The caret and the selection, from the box to the screen reader and back.
        box->setCursorPosition(3);
        QCOMPARE(told->cursorPosition(), 6);
        box->end(false);
        QCOMPARE(told->cursorPosition(), 11);
        told->setCursorPosition(7); // the space after the fourth letter
        QCOMPARE(box->cursorPosition(), 4);
        box->setSelection(1, 2);
        told->selection(0, &start, &end);
        QCOMPARE(told->text(start, end), QStringLiteral("N R"));
        told->setSelection(0, 4, 9);
        QCOMPARE(box->selectedText(), QStringLiteral("RKD"));

        // The input box's normalised text stays a word.
        QCOMPARE(QAccessible::queryAccessibleInterface(f.Text2(0))->textInterface()->text(0, 6),
                 QStringLiteral("RODINA"));
    }

    // The square can be heard before any press: with the explanation, which has the focus at
    // start, in the words and order of the message after "Чисти", and the new one after it.
    void explanationTellsTheSquare()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QAccessibleInterface *explanation = QAccessible::queryAccessibleInterface(f.Text1());
        QCOMPARE(explanation->text(QAccessible::Description),
                 QStringLiteral("Polybius квадрат: ред 1: E H Z P F; ред 2: Q L I C O; "
                                "ред 3: G N D W R; ред 4: V S U T X; ред 5: Y M A B K"));
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        QCOMPARE(explanation->text(QAccessible::Description),
                 QStringLiteral("Polybius квадрат: %1").arg(SquareByRows(f.SquareShown())));
    }

    void squareIsATable_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letter");
        QTest::newRow("first cell") << 0 << 0 << "E";
        QTest::newRow("row 2, column 4") << 1 << 3 << "C";
        QTest::newRow("row 4, column 1") << 3 << 0 << "V";
        QTest::newRow("last cell") << 4 << 4 << "K";
    }

    void squareIsATable()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, letter);
        WindowFixture f;
        QVERIFY(f.Ready());
        QAccessibleInterface *square =
                QAccessible::queryAccessibleInterface(f.Find<QWidget>(QStringLiteral("Frame1")));
        QCOMPARE(square->role(), QAccessible::Table);
        QCOMPARE(square->text(QAccessible::Name), QStringLiteral("Polybius квадрат"));
        QAccessibleTableInterface *table = square->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->columnCount(), 5);

        QAccessibleInterface *cell = table->cellAt(row, column);
        QVERIFY(cell);
        QCOMPARE(cell->object(), f.Label3(5 * row + column));
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), letter);
        QAccessibleTableCellInterface *place = cell->tableCellInterface();
        QVERIFY(place);
        QCOMPARE(place->rowIndex(), row);
        QCOMPARE(place->columnIndex(), column);
        QCOMPARE(place->table(), square);
        const QList<QAccessibleInterface *> rowHeaders = place->rowHeaderCells();
        const QList<QAccessibleInterface *> columnHeaders = place->columnHeaderCells();
        QCOMPARE(rowHeaders.size(), 1);
        QCOMPARE(columnHeaders.size(), 1);
        QCOMPARE(rowHeaders[0]->role(), QAccessible::RowHeader);
        QCOMPARE(rowHeaders[0]->text(QAccessible::Name), QStringLiteral("ред %1").arg(row + 1));
        QCOMPARE(rowHeaders[0]->object(),
                 f.Find<QLabel>(QStringLiteral("Label2(%1)").arg(5 + row)));
        QCOMPARE(columnHeaders[0]->role(), QAccessible::ColumnHeader);
        QCOMPARE(columnHeaders[0]->text(QAccessible::Name),
                 QStringLiteral("колона %1").arg(column + 1));
        QCOMPARE(columnHeaders[0]->object(),
                 f.Find<QLabel>(QStringLiteral("Label2(%1)").arg(column)));
        QCOMPARE(table->rowDescription(row), QStringLiteral("ред %1").arg(row + 1));
        QCOMPARE(table->columnDescription(column), QStringLiteral("колона %1").arg(column + 1));
        // AT-SPI finds a cell's row and column from its place among the table's children.
        QCOMPARE(square->indexOfChild(cell), 5 * row + column);
        QCOMPARE(square->child(5 * row + column), cell);
        QCOMPARE(cell->parent(), square);
        QCOMPARE(cell->state().focusable, false); // no Tab stop

        // A new square is told in the same cells.
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        QCOMPARE(table->cellAt(row, column)->text(QAccessible::Name),
                 f.Label3(5 * row + column)->text());
    }

    void squareHasNoCellPastItsEdges_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("column past the last, first row") << 0 << 5;
        QTest::newRow("column past the last, middle row") << 2 << 5;
        QTest::newRow("column past the last, last row") << 4 << 5;
        QTest::newRow("row past the last") << 5 << 0;
        QTest::newRow("both past the last") << 5 << 5;
        QTest::newRow("column before the first") << 1 << -1;
        QTest::newRow("row before the first") << -1 << 4;
    }

    // A screen reader that walks a row or a column on until it is told there is nothing more
    // must not be handed a cell of the next row, or one of its own again.
    void squareHasNoCellPastItsEdges()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        WindowFixture f;
        QVERIFY(f.Ready());
        QAccessibleTableInterface *table =
                QAccessible::queryAccessibleInterface(f.Find<QWidget>(QStringLiteral("Frame1")))
                        ->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->cellAt(row, column), nullptr);
        if (row < 0 || row >= 5)
            QCOMPARE(table->rowDescription(row), QString());
        if (column < 0 || column >= 5)
            QCOMPARE(table->columnDescription(column), QString());
    }

    void squareTreeHoldsTogether()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QAccessibleInterface *square =
                QAccessible::queryAccessibleInterface(f.Find<QWidget>(QStringLiteral("Frame1")));
        // The 25 cells and the 10 numbers, each once, each pointing back at the table.
        QCOMPARE(square->childCount(), 35);
        QSet<QObject *> seen;
        for (int i = 0; i < square->childCount(); ++i) {
            QAccessibleInterface *child = square->child(i);
            QVERIFY(child);
            QCOMPARE(child->parent(), square);
            QCOMPARE(square->indexOfChild(child), i);
            seen.insert(child->object());
        }
        QCOMPARE(seen.size(), 35);
        QCOMPARE(square->childAt(f.Label3(12)->mapToGlobal(QPoint(5, 5)).x(),
                                 f.Label3(12)->mapToGlobal(QPoint(5, 5)).y()),
                 QAccessible::queryAccessibleInterface(f.Label3(12)));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&f.window);
        QVERIFY(window->indexOfChild(square) >= 0);
    }

    void listsTellTheirNameOnce_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("letters") << 1 << "Буква на текста";
        QTest::newRow("numbers") << 2 << "Номер";
        QTest::newRow("pairs") << 3 << "Шифър";
        QTest::newRow("cipher letters") << 4 << "Буква на шифъра";
    }

    // A list has no help text and no shortcut key: a screen reader that reads them would say the
    // name again. Its rows are still Qt's: a picked row is told with its whole step.
    void listsTellTheirNameOnce()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        f.ClickRow(index, 2);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.List1(index));
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), name);
        QCOMPARE(list->text(QAccessible::Help), QString());
        QCOMPARE(list->text(QAccessible::Accelerator), QString());
        QAccessibleTableInterface *table = list->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 6);
        QAccessibleInterface *row = table->cellAt(2, 0);
        QVERIFY(row);
        QCOMPARE(row->parent(), list);
        QCOMPARE(row->text(QAccessible::Name), f.List1(index)->item(2)->text());
        QCOMPARE(row->text(QAccessible::Description), f.List1(index)->item(2)->toolTip());
        QVERIFY(row->state().selected);
    }

    // The explanation is told as one box: its viewport and scroll bar have no name, and only the
    // box takes the focus.
    void explanationIsOneWhole()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f.Text1());
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Обяснение"));
        QCOMPARE(box->childCount(), 0);
        QVERIFY(box->state().focusable);
        const QPoint inside = f.Text1()->viewport()->mapToGlobal(QPoint(20, 20));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&f.window);
        QCOMPARE(window->childAt(inside.x(), inside.y()), box);
        QCOMPARE(box->childAt(inside.x(), inside.y()), nullptr);
    }

    void explanationLettersAreWhereDrawn_data()
    {
        QTest::addColumn<double>("scrolled"); // of the scroll bar's range
        QTest::addColumn<int>("lines"); // or lines scrolled down, when not negative
        QTest::newRow("at the top") << 0.0 << -1;
        QTest::newRow("in the middle") << 0.45 << -1;
        QTest::newRow("at the bottom") << 1.0 << -1;
        // The document's margin leaves the last row of pixels of the line scrolled up in view.
        QTest::newRow("first line all but scrolled out") << 0.0 << 1;
        QTest::newRow("second paragraph all but scrolled out") << 0.0 << 4;
    }

    void explanationLettersAreWhereDrawn()
    {
        QFETCH(double, scrolled);
        QFETCH(int, lines);
        WindowFixture f;
        QVERIFY(f.Ready());
        QPlainTextEdit *box = f.Text1();
        QScrollBar *bar = box->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(lines >= 0 ? lines : int(bar->maximum() * scrolled));
        const QImage image = box->viewport()->grab().toImage();
        const QRect view = box->viewport()->rect();

        const QStringList paragraphs = ExplanationAsShown().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(paragraphs.size(), 12);
        QAccessibleTextInterface *text =
                QAccessible::queryAccessibleInterface(box)->textInterface();
        // The blocks painted: from the one at the top of the view to the one at its bottom.
        const int firstShown = box->cursorForPosition(view.topLeft()).blockNumber();
        const int lastShown = box->cursorForPosition(view.bottomLeft()).blockNumber();
        // Where a paragraph's first letter is drawn, by Qt's caret before it, to a pixel: above
        // the view, in it or below it, by the middle of its line, as flat review takes a line.
        // Qt places the caret right only in the blocks painted.
        enum class Drawn { Above, Shown, Below };
        const auto drawnAt = [&](int position, QRect *caret) {
            QTextCursor before(box->document());
            before.setPosition(position);
            if (before.blockNumber() < firstShown)
                return Drawn::Above;
            if (before.blockNumber() > lastShown)
                return Drawn::Below;
            *caret = box->cursorRect(before);
            if (caret->center().y() < view.top())
                return Drawn::Above;
            return caret->center().y() > view.bottom() ? Drawn::Below : Drawn::Shown;
        };
        int start = 0;
        QRect previous;
        int shown = 0;
        for (int k = 0; k < paragraphs.size(); ++k) {
            const QRect at = CharacterRect(box, start);
            QRect caret;
            const Drawn drawn = drawnAt(start, &caret);
            const QString where = QStringLiteral("paragraph %1 at %2,%3 %4x%5, drawn at %6,%7, "
                                                 "previous at %8")
                                          .arg(k + 1)
                                          .arg(at.x())
                                          .arg(at.y())
                                          .arg(at.width())
                                          .arg(at.height())
                                          .arg(caret.x())
                                          .arg(caret.y())
                                          .arg(previous.y());
            if (drawn == Drawn::Above) {
                // Scrolled up out of view, or all but a sliver: placed nowhere, not above the
                // box beside what else is drawn there.
                QVERIFY2(at.isEmpty(), qPrintable(where));
            } else if (drawn == Drawn::Below) {
                // Below the view: below the box, one below the other.
                QVERIFY2(!at.isEmpty() && at.center().y() > view.bottom(), qPrintable(where));
                QVERIFY2(previous.isNull() || at.top() >= previous.bottom(), qPrintable(where));
                previous = at;
            } else {
                ++shown;
                QVERIFY2(!at.isEmpty(), qPrintable(where));
                // One below the other, each at the left edge, where it is drawn.
                QVERIFY2(previous.isNull() || at.top() >= previous.bottom(), qPrintable(where));
                QVERIFY2(at.left() >= 0 && at.left() < 12, qPrintable(where));
                QVERIFY2(HasInk(image, at.intersected(view)), qPrintable(where));
                QCOMPARE(at.topLeft(), caret.topLeft());
                if (view.contains(at.center()))
                    QCOMPARE(text->offsetAtPoint(box->viewport()->mapToGlobal(at.center())), start);
                // The next letter on the same line, to its right.
                const QRect next = CharacterRect(box, start + 1);
                QCOMPARE(next.top(), at.top());
                QVERIFY2(next.left() >= at.right(), qPrintable(where));
                previous = at;
            }
            start += int(paragraphs[k].size()) + 1;
        }
        QVERIFY2(shown > 0, "no paragraph begins in view");
        // The last letter of all, and past it nothing.
        QVERIFY(!CharacterRect(box, text->characterCount() - 1).isEmpty());
        QVERIFY(CharacterRect(box, text->characterCount()).isEmpty());
    }
};

QTEST_MAIN(WindowSpeechTest)
#include "tst_windowspeech.moc"
