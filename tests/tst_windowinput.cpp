// The input box's limit and the read-only boxes, through every way text can arrive.
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>

namespace {

// Counts code points, not QString's UTF-16 units: "😀" has size() 2 but counts as 1 here. A box of
// 40 emoji is therefore 80 units long and still within a limit of 40 characters.
qsizetype Characters(const QString &text)
{
    return text.toUcs4().size();
}

// Goes through the real clipboard and the box's own Ctrl+V handling, so the paste lands at the
// caret or over the selection. The clipboard belongs to the whole application and keeps this text
// after the test that set it.
void Paste(QLineEdit *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Sends finished text as an input method would, with no key press involved, so a limit kept only
// in key handling would not catch it. sendEvent delivers before it returns, which lets the event
// live on the stack.
void Commit(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// Drops text on the box at a point of its own (by default near its right edge).
void Drop(QWidget *widget, const QString &text, QPointF at)
{
    // One QMimeData serves all three events and must outlive them; since each sendEvent is
    // synchronous, a local is enough. The order enter, move, drop is that of a real drag, and the
    // widget can turn the text down at any of the steps.
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

// The point is 5 pixels in from the right edge at half height. inputLimit counts on a drop here
// landing after the text already in the box.
void Drop(QWidget *widget, const QString &text)
{
    Drop(widget, text, QPointF(widget->width() - 5, widget->height() / 2));
}

// Drops text where the caret would stand before character position `position`.
void DropAt(QLineEdit *box, const QString &text, int position)
{
    // The caret is moved to `position` just to ask for its rectangle, then put back, so the drop
    // starts from the caret the test had set. cutInsertLeavesTheCaretAfterIt needs this: its caret
    // waits at the end, and finding it elsewhere afterwards shows that the drop moved it.
    // `position` counts UTF-16 units.
    const int saved = box->cursorPosition();
    box->setCursorPosition(position);
    const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    box->setCursorPosition(saved);
    Drop(box, text, QPointF(caret.center()));
}

// 26 small letters and 14 capitals, each one UTF-16 unit, so left() and mid() on it count
// characters as well as units. All its letters differ, so a cut or an insert in the wrong place
// changes the comparison.
const QString Forty = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");

// The ways text reaches the input box.
enum class Way { Typed, Pasted, InputMethod, Dropped, ScreenReader };

// Sends `added` to the box by the given way. Typing, pasting and the input method act at the caret
// or over the selection; a drop goes to its own point instead. `before` matters for ScreenReader
// alone, because setting the accessible value replaces the whole text and so has to repeat what
// was there.
void Add(Way way, QLineEdit *box, const QString &before, const QString &added)
{
    switch (way) {
    case Way::Typed:
        TypeText(box, added);
        break;
    case Way::Pasted:
        Paste(box, added);
        break;
    case Way::InputMethod:
        Commit(box, added);
        break;
    case Way::Dropped:
        Drop(box, added);
        break;
    case Way::ScreenReader:
        QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, before + added);
        break;
    }
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot named X_data first fills the table
// for X, which then runs once per row. Column names and types in X_data must match the QFETCH
// lines in X. Every test body builds its own WindowFixture, so box and model state do not pass
// from one row to the next.
class WindowInputTest : public QObject
{
    Q_OBJECT

private slots:
    void inputLimit_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        const QString emoji = QStringLiteral("😀");
        const QString cyrillic = QStringLiteral("Жабата скача в езерото и плува бавно!!");
        const std::pair<Way, const char *> ways[] = { { Way::Typed, "typed" },
                                                      { Way::Pasted, "pasted" },
                                                      { Way::InputMethod, "input method" },
                                                      { Way::Dropped, "dropped" },
                                                      { Way::ScreenReader, "screen reader" } };
        // Each way gets the same four rows, with its name in front to keep the row names apart.
        for (const auto &[way, name] : ways) {
            QTest::addRow("%s: 41st character refused", name) << way << Forty << "z" << Forty;
            // 39 letters leave one place and two emoji arrive: the first takes it, the second is
            // refused. The result is 40 characters but 41 UTF-16 units, so a limit counted in
            // units would fail this row.
            QTest::addRow("%s: emoji counts as one character", name)
                    << way << Forty.left(39) << emoji + emoji << Forty.left(39) + emoji;
            // U+FFFD is a character of its own, not half of one.
            QTest::addRow("%s: replacement character in the last place", name)
                    << way << Forty.left(39) << QStringLiteral("\uFFFD")
                    << Forty.left(39) + QStringLiteral("\uFFFD");
            // The sentence has 38 characters, so twice over it makes 76; the first copy stays
            // whole, followed by the first two letters of the second. left(40) is right here
            // because each Cyrillic letter is a single unit.
            QTest::addRow("%s: Cyrillic", name)
                    << way << QString() << cyrillic + cyrillic << (cyrillic + cyrillic).left(40);
        }
        QTest::newRow("pasted: long text keeps its first 40")
                << Way::Pasted << QString() << Forty + QStringLiteral("OPQRSTUVWXYZ") << Forty;
        // 100000 letters come down to 40 in one paste.
        QTest::newRow("pasted: huge text")
                << Way::Pasted << QString() << QString(100000, u'ж') << QString(40, u'ж');
        // The "x" takes the 40th place and the emoji would be the 41st character, so it goes
        // entirely. Neither of its two units may stay behind.
        QTest::newRow("pasted: emoji over the edge is not halved")
                << Way::Pasted << Forty.left(39) << QStringLiteral("x") + emoji
                << Forty.left(39) + QStringLiteral("x");
        // 0xDC00 is a low surrogate with no high one before it. It has to be dropped before the
        // places are counted: if it took the 40th place, the "x" after it would be refused and the
        // text would end in half a character.
        for (const Way way : { Way::Pasted, Way::InputMethod }) {
            QTest::addRow("%s: a lone half takes no place",
                          way == Way::Pasted ? "pasted" : "input method")
                    << way << Forty.left(39) << QString(QChar(0xDC00)) + QStringLiteral("x")
                    << Forty.left(39) + QStringLiteral("x");
        }
        // 45 emoji are cut to 40, which is 80 UTF-16 units.
        QTest::newRow("screen reader: over the limit keeps the first 40")
                << Way::ScreenReader << QString() << emoji.repeated(45) << emoji.repeated(40);
    }

    void inputLimit()
    {
        QFETCH(Way, way);
        QFETCH(QString, before);
        QFETCH(QString, added);
        QFETCH(QString, expected);
        WindowFixture f;
        // QVERIFY returns from the test when it fails, so the boxes are not touched unless the
        // window is ready.
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(0);
        box->setText(before);
        box->setFocus();
        // Puts the caret after `before` with nothing selected, so that what is typed, pasted or
        // committed is appended, as the expected texts assume.
        box->end(false);
        Add(way, box, before, added);
        QCOMPARE(box->text(), expected);
        QVERIFY(!HasHalfCharacter(box->text()));
        QVERIFY(Characters(box->text()) <= 40);
        // The model must hold the cut text, not what was offered: a limit applied to the box after
        // the model was told would show up here.
        QCOMPARE(f.ModelText2(CipherModel::InputText), box->text());
    }

    // A full box still takes what replaces a selection, up to what the selection held, whoever
    // made the selection.
    void fullBoxReplacesTheSelection_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("selectedByScreenReader");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length"); // UTF-16 units; -1: all of it
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        const QString emoji = QStringLiteral("😀");
        const QString fortyEmoji = emoji.repeated(40);
        const QString five = QStringLiteral("VWXYZ");
        // 10 letters, the 5 new ones, then the 25 from offset 15 on: 40 again, so nothing is cut.
        const QString replaced = Forty.left(10) + five + Forty.mid(15);
        for (const bool screenReader : { false, true }) {
            const char *by = screenReader ? "selected by a screen reader" : "selected";
            QTest::addRow("typed over 5 %s", by)
                    << Way::Typed << screenReader << Forty << 10 << 5 << QStringLiteral("z")
                    << Forty.left(10) + QStringLiteral("z") + Forty.mid(15);
            QTest::addRow("typed over all %s", by) << Way::Typed << screenReader << Forty << 0 << -1
                                                   << QStringLiteral("z") << QStringLiteral("z");
            QTest::addRow("pasted over 5 %s", by)
                    << Way::Pasted << screenReader << Forty << 10 << 5 << five << replaced;
            QTest::addRow("input method over 5 %s", by)
                    << Way::InputMethod << screenReader << Forty << 10 << 5 << five << replaced;
        }
        // Eight characters arrive where the selection frees five places, so "VWXYZ" goes in and
        // "abc" is lost. The 25 letters after the selection stay.
        QTest::newRow("pasted over 5, longer: its first 5")
                << Way::Pasted << false << Forty << 10 << 5 << five + QStringLiteral("abc")
                << replaced;
        // With all 40 selected the whole box is free: 45 characters arrive, and the 5 new letters
        // and the first 35 of Forty fit.
        QTest::newRow("pasted over all, longer: its first 40")
                << Way::Pasted << false << Forty << 0 << -1 << five + Forty
                << five + Forty.left(35);
        // One letter goes and one emoji comes: still 40 characters, though the text grows from 40
        // units to 41.
        QTest::newRow("emoji typed over one letter")
                << Way::Typed << false << Forty << 39 << 1 << emoji << Forty.left(39) + emoji;
        // The length of 2 is one emoji in UTF-16 units. It frees a single place, which the letter
        // takes.
        QTest::newRow("letter typed over one emoji")
                << Way::Typed << false << fortyEmoji << 0 << 2 << QStringLiteral("a")
                << QStringLiteral("a") + emoji.repeated(39);
        // Two letters free two places, so two of the three emoji go in, before the remaining 38
        // letters.
        QTest::newRow("two emoji pasted over two letters")
                << Way::Pasted << false << Forty << 0 << 2 << emoji + emoji + emoji
                << emoji + emoji + Forty.mid(2);
    }

    void fullBoxReplacesTheSelection()
    {
        QFETCH(Way, way);
        QFETCH(bool, selectedByScreenReader);
        QFETCH(QString, before);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, added);
        QFETCH(QString, expected);
        WindowFixture f;
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(0);
        box->setText(before);
        box->setFocus();
        // The accessible setSelection takes an end offset and QLineEdit's takes a length, so the
        // end is worked out once and turned back into a length for the second. A length of -1
        // becomes the end of the text.
        const int end = length < 0 ? int(before.size()) : start + length;
        if (selectedByScreenReader)
            QAccessible::queryAccessibleInterface(box)->textInterface()->setSelection(0, start,
                                                                                      end);
        else
            box->setSelection(start, end - start);
        // Makes sure the selection was really made. Without one, the box would simply be full and
        // the failure would point at the wrong thing.
        QCOMPARE(box->selectionStart(), start);
        // No `before` is passed because no row here uses Way::ScreenReader; such a row would need
        // the whole new text built first.
        Add(way, box, QString(), added);
        QCOMPARE(box->text(), expected);
        QCOMPARE(f.ModelText2(CipherModel::InputText), box->text());
    }

    // Put in at the start of a full box, the text is cut where it meets the limit, and never
    // through the middle of a character.
    void fullBoxKeepsWholeCharactersAtItsStart_data()
    {
        // There is no "expected" column: the same input ends differently for a drop and for a
        // screen reader, so the test works the result out itself.
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("added");
        const QString emoji = QStringLiteral("😀");
        const QString fortyEmoji = emoji.repeated(40);
        const QString a = QStringLiteral("a");
        for (const Way way : { Way::Dropped, Way::ScreenReader }) {
            const char *name = way == Way::Dropped ? "dropped" : "screen reader";
            QTest::addRow("%s: emoji before letters", name) << way << Forty << emoji;
            QTest::addRow("%s: letter before emoji", name) << way << fortyEmoji << a;
            QTest::addRow("%s: emoji before emoji", name) << way << fortyEmoji << emoji;
            QTest::addRow("%s: letter and emoji before emoji", name)
                    << way << fortyEmoji << a + emoji + emoji;
        }
    }

    void fullBoxKeepsWholeCharactersAtItsStart()
    {
        QFETCH(Way, way);
        QFETCH(QString, before);
        QFETCH(QString, added);
        WindowFixture f;
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(0);
        box->setText(before);
        box->setCursorPosition(0);
        if (way == Way::Dropped) {
            DropAt(box, added, 0);
            // What was dropped is what goes over: the box stays as it was.
            QCOMPARE(box->text(), before);
        } else {
            QAccessible::queryAccessibleInterface(box)->editableTextInterface()->insertText(0,
                                                                                            added);
            // A screen reader sets the whole new text: its first 40 characters stay.
            const QList<uint> kept = (added + before).toUcs4().first(40);
            QCOMPARE(box->text(),
                     QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), 40));
        }
        QVERIFY(!HasHalfCharacter(box->text()));
        QCOMPARE(f.ModelText2(CipherModel::InputText), box->text());
    }

    // A full box: Ctrl and Ctrl+Shift make shortcuts, even where the key event carries a letter
    // (as Ctrl+Shift+Z does on some platforms), and are not refused as one character too many.
    void fullBoxTakesShortcutsCarryingALetter_data()
    {
        // Both rows expect 39 letters. A shortcut refused for its letter would leave the box at
        // 40.
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("carried");
        QTest::addColumn<QString>("expected");
        // Redo of the last letter's removal; undo of the last letter typed.
        QTest::newRow("Ctrl+Shift+Z, redo")
                << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
                << QStringLiteral("Z") << Forty.left(39);
        QTest::newRow("Ctrl+Z, undo") << Qt::KeyboardModifiers(Qt::ControlModifier)
                                      << QStringLiteral("z") << Forty.left(39);
    }

    void fullBoxTakesShortcutsCarryingALetter()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, carried);
        QFETCH(QString, expected);
        WindowFixture f;
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(0);
        box->setFocus();
        box->setText(Forty.left(39));
        box->end(false);
        if (modifiers & Qt::ShiftModifier) {
            // Full again by an undo, with the removal left to redo.
            TypeText(box, Forty.mid(39));
            // setText clears the undo history, so the Backspace below is the one step to undo.
            // Ctrl+Z then brings the 40th letter back and leaves its removal as the step to redo.
            box->setText(Forty);
            box->end(false);
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(box->isRedoAvailable());
        } else {
            TypeText(box, Forty.mid(39));
        }
        QCOMPARE(box->text(), Forty);
        // The events are built by hand so that they carry exactly the row's letter along with the
        // modifiers, whatever the platform would put there.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, modifiers, carried);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, modifiers, carried);
        QApplication::sendEvent(box, &release);
        QCOMPARE(box->text(), expected);
        QCOMPARE(f.ModelText2(CipherModel::InputText), box->text());
    }

    // What is cut to fit is the end of what was put in, and the caret stays right after what of it
    // was kept, where the learner goes on typing.
    void cutInsertLeavesTheCaretAfterIt_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("at");
        QTest::newRow("dropped in the middle") << Way::Dropped << 10;
        QTest::newRow("dropped at the start") << Way::Dropped << 0;
        QTest::newRow("screen reader inserts in the middle") << Way::ScreenReader << 10;
        QTest::newRow("screen reader inserts at the start") << Way::ScreenReader << 0;
    }

    void cutInsertLeavesTheCaretAfterIt()
    {
        QFETCH(Way, way);
        QFETCH(int, at);
        WindowFixture f;
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(0);
        // 37 letters leave room for 3 of the 5 that are added.
        const QString before = Forty.left(37);
        box->setText(before);
        box->setFocus();
        box->end(false);
        const QString added = QStringLiteral("XYZWV");
        if (way == Way::Dropped)
            DropAt(box, added, at);
        else
            QAccessible::queryAccessibleInterface(box)->editableTextInterface()->insertText(at,
                                                                                            added);
        // A drop loses the end of what was dropped; a screen reader sets the whole new text, which
        // loses its own end.
        const int kept = way == Way::Dropped ? 3 : 5;
        // At offset 10 a drop keeps "XYZ", making exactly 40 characters with the caret at 13. The
        // screen reader's insert keeps all of "XYZWV", making 42, so the last two old letters go
        // and the caret stands at 15.
        const QString whole = before.left(at) + added.left(kept) + before.mid(at);
        QCOMPARE(box->text(), whole.left(40));
        QCOMPARE(box->cursorPosition(), at + kept);
    }

    // A screen reader's edits by offset leave the caret where they end, as typing would.
    void screenReaderEditsLeaveTheCaretWhereTheyEnd_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        // Offsets are into "Rodina", with the end not included: 2 to 4 is "di". The insert at 3
        // ends at 3 + 2 = 5, the replacement at 2 + 2 = 4, and the delete leaves the caret at 2,
        // where the gap closed.
        QTest::newRow("insert in the middle") << "insert"
                                              << "RodXYina" << 5;
        QTest::newRow("replace in the middle") << "replace"
                                               << "RoXYna" << 4;
        QTest::newRow("delete in the middle") << "delete"
                                              << "Rona" << 2;
    }

    void screenReaderEditsLeaveTheCaretWhereTheyEnd()
    {
        QFETCH(QString, edit);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        WindowFixture f;
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(0);
        box->setText(QStringLiteral("Rodina"));
        box->setFocus();
        // Starting from 0, which no row expects, means a caret that the edit failed to move is
        // noticed.
        box->setCursorPosition(0);
        QAccessibleEditableTextInterface *editable =
                QAccessible::queryAccessibleInterface(box)->editableTextInterface();
        QVERIFY(editable);
        if (edit == u"insert")
            editable->insertText(3, QStringLiteral("XY"));
        else if (edit == u"replace")
            editable->replaceText(2, 4, QStringLiteral("XY"));
        else
            editable->deleteText(2, 4);
        QCOMPARE(box->text(), expected);
        QCOMPARE(box->cursorPosition(), caret);
        // A typed letter shows where the box really inserts next: after the insert row, "RodXYina"
        // becomes "RodXYzina".
        TypeText(box, QStringLiteral("z"));
        QCOMPARE(box->text(), expected.left(caret) + u'z' + expected.mid(caret));
        QCOMPARE(f.ModelText2(CipherModel::InputText), box->text());
    }

    // Past the limit, what a screen reader's edit added is cut from the end whole: a character
    // outside the BMP there, just before the caret, goes with both its halves.
    void screenReaderOverfillLeavesNoHalfCharacter_data()
    {
        QTest::addColumn<QString>("edit"); // insert, replace or set
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to"); // replace only
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        const QString emoji = QStringLiteral("😀");
        const QString a39(39, u'a');
        // One place is free, so one emoji of the two stays; the caret is at 39 + 2 = 41 because it
        // counts units.
        QTest::newRow("insert at the end")
                << "insert" << a39 << 39 << 0 << emoji + emoji << a39 + emoji << 41;
        // 39 + 2 makes 41 characters, so the last "a" goes, leaving 10 + 2 + 28. The caret is at
        // 10 + 1 + 2 = 13.
        QTest::newRow("insert in the middle") << "insert" << a39 << 10 << 0 << u'x' + emoji
                                              << a39.left(10) + u'x' + emoji + a39.left(28) << 13;
        // Replacing one "a" by three characters also makes 41 and costs the last "a". The caret is
        // at 10 + 2 + 2 = 14.
        QTest::newRow("replace in the middle")
                << "replace" << a39 << 10 << 11 << QStringLiteral("xy") + emoji
                << a39.left(10) + QStringLiteral("xy") + emoji + a39.left(27) << 14;
        // 39 emoji fill 78 units, so offset 78 is their end. The "b" takes the 40th place and the
        // emoji after it goes whole, which brings the caret back to 79.
        QTest::newRow("insert after emoji") << "insert" << emoji.repeated(39) << 78 << 0
                                            << u'b' + emoji << emoji.repeated(39) + u'b' << 79;
        QTest::newRow("whole text set")
                << "set" << QString() << 0 << 0 << QString(39, u'b') + emoji + emoji
                << QString(39, u'b') + emoji << 41;
    }

    void screenReaderOverfillLeavesNoHalfCharacter()
    {
        QFETCH(QString, edit);
        QFETCH(QString, before);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, added);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        WindowFixture f;
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(0);
        box->setText(before);
        box->setFocus();
        box->setCursorPosition(0);
        QAccessibleInterface *told = QAccessible::queryAccessibleInterface(box);
        if (edit == u"insert")
            told->editableTextInterface()->insertText(from, added);
        else if (edit == u"replace")
            told->editableTextInterface()->replaceText(from, to, added);
        else
            told->setText(QAccessible::Value, added);
        QVERIFY(!HasHalfCharacter(box->text()));
        QCOMPARE(box->text(), expected);
        QCOMPARE(f.ModelText2(CipherModel::InputText), expected);
        // Nor a caret between the halves of one, which a screen reader would read as half of it.
        const int at = box->cursorPosition();
        // The two range checks come first because there is no character to read after the last
        // one. A low surrogate right after the caret would mean that the caret splits a pair.
        QVERIFY(at <= 0 || at >= box->text().size() || !box->text()[at].isLowSurrogate());
        QCOMPARE(at, caret);
        QCOMPARE(told->textInterface()->cursorPosition(), caret);
    }

    // 35 characters leave five places, so half of the ten pasted letters go in at the caret. The
    // five "z" after it must not be pushed out to make room for the rest.
    void pasteInTheMiddleKeepsTheStartOfThePaste()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(0);
        box->setText(QString(30, u'a') + QString(5, u'z'));
        box->setCursorPosition(30);
        Paste(box, QString(10, u'b'));
        QCOMPARE(box->text(), QString(30, u'a') + QString(5, u'b') + QString(5, u'z'));
        QCOMPARE(f.ModelText2(CipherModel::InputText), box->text());
    }

    void screenReaderEditsOfTheInputReachTheModel()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QAccessibleEditableTextInterface *editable =
                QAccessible::queryAccessibleInterface(f.Text2(0))->editableTextInterface();
        QVERIFY(editable);
        editable->insertText(0, QStringLiteral("Rodina"));
        QCOMPARE(f.ModelText2(CipherModel::InputText), QStringLiteral("Rodina"));
        // 6 + 40 characters are cut to 40, and the model must follow that cut as well as the plain
        // insert before it. The delete below then leaves 30.
        editable->insertText(6, Forty);
        QCOMPARE(Characters(f.Text2(0)->text()), 40);
        QCOMPARE(f.ModelText2(CipherModel::InputText), f.Text2(0)->text());
        editable->deleteText(0, 10);
        QCOMPARE(f.ModelText2(CipherModel::InputText), f.Text2(0)->text());
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        QCOMPARE(f.Text2(1)->text().size(), f.Text2(0)->text().size());

        // Offsets count UTF-16 units: a delete through half an emoji takes the other half too.
        f.Text2(0)->setText(QStringLiteral("a😀b"));
        // Here "a" is unit 0, the emoji units 1 and 2, and "b" unit 3. The range 0 to 2 ends
        // inside the emoji, so three units go instead of two.
        editable->deleteText(0, 2);
        QCOMPARE(f.Text2(0)->text(), QStringLiteral("b"));
        QCOMPARE(f.ModelText2(CipherModel::InputText), QStringLiteral("b"));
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
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        // The two boxes are of different widget classes, so the test reaches them as QWidget and
        // reads "readOnly" as a property by name.
        QWidget *box = f.Find<QWidget>(name);
        QVERIFY2(box, qPrintable(name));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        const QString shown = accessible->text(QAccessible::Value);
        // There must be text to lose, or the deletes and the cut below would prove nothing.
        QVERIFY(!shown.isEmpty());
        // Read-only in itself, and so to a screen reader: not only put back after a change.
        QVERIFY(box->property("readOnly").toBool());
        QVERIFY(accessible->state().readOnly);

        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        TypeText(box, QStringLiteral("жё"));
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Selects everything, so that the cut, and then the commit and the drop, would wipe the
        // whole text if any of them were accepted. One comparison after the drop covers all the
        // input since setFocus.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        Commit(box, QStringLiteral("ime"));
        Drop(box, QStringLiteral("dropped"));
        QCOMPARE(accessible->text(QAccessible::Value), shown);

        // Edits asked for through the accessible interface are checked one by one, so a failure
        // tells which request got through.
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
        // Checked for both rows: edits aimed at the explanation must not reach the output box or
        // the model either.
        QCOMPARE(f.Text2(1)->text(), QStringLiteral("NNRKDI"));
        QCOMPARE(f.ModelText2(CipherModel::OutputText), QStringLiteral("NNRKDI"));
    }

    void readOnlyBoxesStillSelect()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        f.Text2(1)->setFocus();
        QTest::keyClick(f.Text2(1), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.Text2(1)->selectedText(), QStringLiteral("NNRKDI"));

        QPlainTextEdit *text = f.Text1();
        text->setFocus();
        // Goes to the end and then selects back to the start, which has to scroll the view up to 0
        // again. The last step scrolls down once more, so the explanation must be longer than its
        // box for this test to pass.
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(text->textCursor().hasSelection());
        QVERIFY(text->verticalScrollBar()->value() == 0);
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(text->verticalScrollBar()->value() > 0);
    }
};

// Supplies main(), which creates the QApplication that widgets and the clipboard need before the
// tests run. The moc file is included after it because a Q_OBJECT class defined in a .cpp file
// needs its generated code in the same translation unit.
QTEST_MAIN(WindowInputTest)
#include "tst_windowinput.moc"
