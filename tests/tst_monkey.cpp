// Thousands of random learner actions on the real window, checking after each one that the window
// and the state it mirrors still agree. The seed is printed; BIFID_MONKEY_SEED=N replays a run,
// BIFID_MONKEY_EVENTS=N changes its length.
#include "explanation.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <random>

namespace {

// Drives the window through its widgets and accessibility interfaces, not through the model. All
// choices come from one generator in the order of the Pick() calls, so adding, removing or
// reordering a call changes what a given seed does from there on.
class Monkey
{
public:
    Monkey(WindowFixture &f, quint32 seed) : m_f(f), m_random(seed) { }

    // One random action; returns what it was, for the failure message.
    QString Act()
    {
        // Sixteen equal chances, shared out by the case labels: typing gets three, clicking a row
        // two, and the screen reader the one number left for the default, 15.
        switch (Pick(16)) {
        case 0:
        case 1:
        case 2: {
            const QString text = RandomText(1);
            TypeText(QApplication::focusWidget(), text);
            return QStringLiteral("type %1").arg(Describe(text));
        }
        case 3: {
            // From 0 to 119 characters, so both an empty paste and one far too long for the input
            // box occur.
            const QString text = RandomText(Pick(120));
            QApplication::clipboard()->setText(text);
            Key(Qt::Key_V, Qt::ControlModifier);
            return QStringLiteral("paste %1").arg(Describe(text));
        }
        case 4:
            Key(Qt::Key_Return);
            return QStringLiteral("Return");
        case 5:
            // Two times in three forwards, otherwise backwards; the report says Tab for both.
            Key(Pick(3) ? Qt::Key_Tab : Qt::Key_Backtab);
            return QStringLiteral("Tab");
        case 6:
            QTest::mouseClick(m_f.Command1(0), Qt::LeftButton);
            return QStringLiteral("click encrypt");
        case 7:
            QTest::mouseClick(m_f.Command1(1), Qt::LeftButton);
            return QStringLiteral("click clear");
        case 8:
        case 9: {
            const int index = 1 + Pick(4);
            QListWidget *list = m_f.List1(index);
            // Pick() needs at least one value to choose from, so an empty list has to be left
            // before a row is drawn.
            if (list->count() == 0)
                return QStringLiteral("nothing to click");
            const int row = Pick(list->count());
            // The row's rectangle is in viewport coordinates. Without scrolling, a row out of
            // sight would have its centre outside the viewport and the click would miss it.
            list->scrollToItem(list->item(row));
            // Control and Shift are what toggles or extends a selection in many lists; here
            // Disagreement() still allows one selected row at most.
            const Qt::KeyboardModifiers modifiers[] = { Qt::NoModifier, Qt::ControlModifier,
                                                        Qt::ShiftModifier };
            const Qt::KeyboardModifiers modifier = modifiers[Pick(3)];
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifier,
                              list->visualItemRect(list->item(row)).center());
            return QStringLiteral("click row %1 of list %2 (modifiers %3)")
                    .arg(row)
                    .arg(index)
                    .arg(modifier);
        }
        case 10: {
            const int index = 1 + Pick(4);
            QListWidget *list = m_f.List1(index);
            // A point just above the lower edge of the viewport. It is below the rows only while
            // they leave room there; a full list gets the click on a row.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(5, list->viewport()->height() - 2));
            return QStringLiteral("click below the rows of list %1").arg(index);
        }
        case 11: {
            const int index = 1 + Pick(4);
            m_f.List1(index)->setFocus();
            const Qt::Key keys[] = { Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Home, Qt::Key_End,
                                     Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space };
            const Qt::Key key = keys[Pick(7)];
            Key(key, Pick(4) ? Qt::NoModifier : Qt::ControlModifier);
            return QStringLiteral("key %1 in list %2").arg(key).arg(index);
        }
        case 12: {
            // The output and explanation boxes are included so that later typing, pasting and
            // editing keys also hit boxes whose text must not change.
            QWidget *boxes[] = { m_f.Text2(0), m_f.Text2(1), m_f.Text1() };
            QWidget *box = boxes[Pick(3)];
            box->setFocus();
            return QStringLiteral("focus %1").arg(box->objectName());
        }
        case 13: {
            const Qt::Key keys[] = { Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                     Qt::Key_Right,     Qt::Key_Home,   Qt::Key_End,
                                     Qt::Key_Z,         Qt::Key_X,      Qt::Key_A };
            const Qt::Key key = keys[Pick(9)];
            // The letters Z, X and A are sent with Control, as undo, cut and select all. The other
            // keys in the table have codes outside the range A to Z and go unmodified.
            Key(key, key >= Qt::Key_A && key <= Qt::Key_Z ? Qt::ControlModifier : Qt::NoModifier);
            return QStringLiteral("edit key %1").arg(key);
        }
        case 14: {
            QInputMethodEvent event;
            const QString text = RandomText(Pick(50));
            // A committed string arrives whole in one event, up to 49 characters, without any key
            // press for the box to filter.
            event.setCommitString(text);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
            return QStringLiteral("input method %1").arg(Describe(text));
        }
        default:
            return ScreenReader();
        }
    }

private:
    // The distribution includes both ends, hence n - 1; n must be at least 1. How it maps the
    // generator's numbers is left to the standard library, so a seed's actions can differ between
    // library implementations.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Goes to whatever has the focus, so a caller that means a certain widget must focus it
        // first.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Changes texts and picks through the accessibility interfaces, which reach the widgets
    // without key or mouse events. The text is drawn before the case, even where the case does not
    // use it.
    QString ScreenReader()
    {
        const QString text = RandomText(Pick(60));
        switch (Pick(4)) {
        case 0: {
            QWidget *boxes[] = { m_f.Text2(0), m_f.Text2(1), m_f.Text1() };
            QAccessible::queryAccessibleInterface(boxes[Pick(3)])
                    ->setText(QAccessible::Value, text);
            return QStringLiteral("screen reader sets %1").arg(Describe(text));
        }
        case 1: {
            QWidget *boxes[] = { m_f.Text2(0), m_f.Text2(1), m_f.Text1() };
            QAccessibleInterface *box = QAccessible::queryAccessibleInterface(boxes[Pick(3)]);
            const int length = box->textInterface()->characterCount();
            // Gives 0 <= from <= to <= length. With length 10 and from 4, Pick(7) adds 0 to 6, so
            // to lies between 4 and 10; an empty range and the very end are both possible.
            const int from = Pick(length + 1);
            const int to = from + Pick(length - from + 1);
            if (Pick(2))
                box->editableTextInterface()->replaceText(from, to, text);
            else
                box->editableTextInterface()->deleteText(from, to);
            return QStringLiteral("screen reader edits %1..%2").arg(from).arg(to);
        }
        // Takes two of the four numbers, so half of the screen reader's actions concern the lists.
        default: {
            const int index = 1 + Pick(4);
            QAccessibleTableInterface *table =
                    QAccessible::queryAccessibleInterface(m_f.List1(index))->tableInterface();
            if (table->rowCount() == 0)
                return QStringLiteral("nothing to toggle");
            const int row = Pick(table->rowCount());
            // Toggling can also take a pick away, while selecting a row only asks for one.
            if (Pick(2))
                table->cellAt(row, 0)->actionInterface()->doAction(
                        QAccessibleActionInterface::toggleAction());
            else
                table->selectRow(row);
            return QStringLiteral("screen reader picks row %1 of list %2").arg(row).arg(index);
        }
        }
    }

    // The length counts code points. One outside the BMP takes two QChars, so the string can be
    // longer than asked for.
    QString RandomText(int length)
    {
        QString text;
        for (int i = 0; i < length; ++i) {
            char32_t c = 0;
            switch (Pick(8)) {
            case 0:
            case 1:
                c = U'a' + Pick(26);
                break;
            case 2:
                c = U'A' + Pick(26);
                break;
            case 3:
                c = U' ' + Pick(95); // printable ASCII
                break;
            case 4:
                c = 0x0400 + Pick(0x60); // Cyrillic
                break;
            case 5:
                c = 0x1F600 + Pick(0x50); // emoji, outside the BMP
                break;
            case 6:
                // Characters that are awkward to normalise: in upper case U+00DF and U+FB01 become
                // two letters and U+0131 a plain I, while U+0301 combines with the character
                // before it. Line break, tab and null are there as well.
                c = std::array<char32_t, 8> { 0x0301, 0x00DF, 0xFB01, 0x0131,
                                              0x00E9, U'\n',  U'\t',  0 }[Pick(8)];
                break;
            default:
                // Any code point up to 0x10FFFF, drawn again when it falls among the surrogates,
                // which are no characters by themselves.
                do
                    c = char32_t(Pick(0x110000));
                while (c >= 0xD800 && c < 0xE000);
                break;
            }
            // The length of 1 matters: c can be 0, which would otherwise be taken as the end of
            // the string.
            text += QString::fromUcs4(&c, 1);
        }
        return text;
    }

    // Writes code points in hexadecimal, as the text may hold control or invisible characters: an
    // "a" and a line break give [61 a].
    static QString Describe(const QString &text)
    {
        QStringList points;
        for (const char32_t c : text.toUcs4())
            points << QString::number(c, 16);
        return QStringLiteral("[%1]").arg(points.join(u' '));
    }

    WindowFixture &m_f;
    std::mt19937 m_random;
};

// Empty when the window and the state agree; otherwise what is wrong.
QString Disagreement(const WindowFixture &f, const QString &outputBefore,
                     const QString &squareBefore, bool steppedOrCleared)
{
    const CipherModel &model = f.Model();
    QString square;
    for (int i = 0; i < PolybiusSquare::CellCount; ++i)
        square += ToQString(model.Square().Cell(i));
    if (f.SquareShown() != square)
        return QStringLiteral("square shown %1, held %2").arg(f.SquareShown(), square);
    // Without J there must still be 25 letters, and 25 different ones. A J in place of another
    // letter leaves 24 after the removal, and a repeated letter makes the set smaller.
    if (QString(square).remove(u'J').size() != 25
        || QSet<QChar>(square.begin(), square.end()).size() != 25)
        return QStringLiteral("square %1 is no permutation").arg(square);
    // The flag says that the lists were announced as changed during the action. Only then may the
    // square or the output differ from what it was before.
    if (!steppedOrCleared && square != squareBefore)
        return QStringLiteral("square changed without clearing");

    const QString input = f.Text2(0)->text();
    if (input != ToQString(model.Text2(CipherModel::InputText)))
        return QStringLiteral("input box and state differ");
    // Counted in code points, so an emoji is one character against the limit. A cut through its
    // two halves is caught by the second condition.
    if (input.toUcs4().size() > CipherModel::MaxInputLength || HasHalfCharacter(input))
        return QStringLiteral("input box holds %1 characters").arg(input.toUcs4().size());
    const QString output = f.Text2(1)->text();
    if (output != ToQString(model.Text2(CipherModel::OutputText)))
        return QStringLiteral("output box and state differ");
    if (!steppedOrCleared && output != outputBefore)
        return QStringLiteral("output box changed without encrypting or clearing");
    if (f.Text1()->toPlainText() != ExplanationAsShown())
        return QStringLiteral("explanation changed");

    // The first list sets the measure: the other three must have as many rows and the same step
    // selected.
    const int rows = f.List1(1)->count();
    const int selected = model.List1(1).SelectedRow();
    for (int index = 1; index <= 4; ++index) {
        if (f.Entries(index) != ToQStringList(model.List1(index).Entries()))
            return QStringLiteral("list %1 and state differ").arg(index);
        if (model.List1(index).Count() != rows)
            return QStringLiteral("lists of different lengths");
        if (model.List1(index).SelectedRow() != selected)
            return QStringLiteral("state selects different steps");
        const QList<QListWidgetItem *> items = f.List1(index)->selectedItems();
        if (items.size() > 1)
            return QStringLiteral("list %1 selects %2 rows").arg(index).arg(items.size());
        // No selected item counts as -1, the state's own value for no row. The test for an empty
        // list comes first because first() needs an item.
        if ((items.isEmpty() ? -1 : f.List1(index)->row(items.first())) != selected)
            return QStringLiteral("list %1 shows another step than the state").arg(index);
    }
    // Each step yields one letter of ciphertext, so the output is as long as the lists, and the
    // fourth list read downwards is the output.
    if (output.size() != rows || f.Entries(4).join(QString()) != output)
        return QStringLiteral("ciphertext does not match its steps");
    // The caller takes an empty text as agreement, so each failure above must return some words.
    return {};
}

} // namespace

class MonkeyTest : public QObject
{
    Q_OBJECT

private slots:
    void randomLearner()
    {
        const quint32 seed = qEnvironmentVariableIsSet("BIFID_MONKEY_SEED")
                ? quint32(qEnvironmentVariableIntValue("BIFID_MONKEY_SEED"))
                : QRandomGenerator::system()->generate();
        const int events = qEnvironmentVariableIsSet("BIFID_MONKEY_EVENTS")
                ? qEnvironmentVariableIntValue("BIFID_MONKEY_EVENTS")
                : 20000;
        // Printed before the window is made, so that a crash during the run still leaves the seed
        // in the log.
        qInfo("monkey seed %u, %d events (replay with BIFID_MONKEY_SEED=%u)", seed, events, seed);

        WindowFixture f;

        QVERIFY(f.Ready());
        // The squares drawn on clearing come from these fixed values, so they do not add chance of
        // their own to the run.
        f.random.SetValues({ 0.3, 0.7, 0.1, 0.9, 0.5 });
        Monkey monkey(f, seed);
        QSignalSpy steps(&f.window.ModelChanges(), &ModelSignals::list1Changed);
        QStringList recent;
        for (int event = 0; event < events; ++event) {
            const QString outputBefore = f.Text2(1)->text();
            const QString squareBefore = f.SquareShown();
            // Emptied before each action, like the two copies above, so that what is found
            // afterwards belongs to this action alone.
            steps.clear();
            recent << monkey.Act();
            // Keeps the report short over thousands of events; the last entry is the action after
            // which the check failed.
            if (recent.size() > 8)
                recent.removeFirst();
            const QString problem = Disagreement(f, outputBefore, squareBefore, !steps.isEmpty());
            if (!problem.isEmpty()) {
                // QFAIL leaves the test function, so the run ends at the first disagreement,
                // before later actions can blur its cause.
                QFAIL(qPrintable(QStringLiteral("seed %1, event %2: %3\nlast actions:\n  %4")
                                         .arg(seed)
                                         .arg(event)
                                         .arg(problem, recent.join(QStringLiteral("\n  ")))));
            }
        }
    }
};

// Focus, clipboard and widgets need a full QApplication, which this macro creates.
QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
