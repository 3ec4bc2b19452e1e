// The window for a learner with the keyboard alone, in front of a projector, or with a screen
// reader: focus seen at every stop, arrow keys that pick a step, four columns that stay in line,
// an undo that survives the input limit, boxes shown from their first letter, and focus reported
// by one list only.
#include "accessibilityrecorder.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>

namespace {

// Pixels of the control and the 3 px around it that differ strongly between the two pictures;
// only those of `part`, when given (in the pictures' own pixels).
int StronglyDifferentPixels(const QImage &a, const QImage &b,
                            const std::function<bool(int, int)> &part = {})
{
    // Both pictures must have the same size, as two grabs of one rectangle have.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (part && !part(x, y))
                continue;
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            // The largest change in any one channel decides: black to a pure red of 96 counts, to
            // 95 does not.
            const int difference = qMax(qMax(qAbs(p.red() - q.red()), qAbs(p.green() - q.green())),
                                        qAbs(p.blue() - q.blue()));
            if (difference >= 96)
                ++count;
        }
    }
    return count;
}

int TopRow(QListWidget *list)
{
    // A point just inside the corner of the viewport; with no row there the index is invalid and
    // the result is -1.
    return list->indexAt(QPoint(2, 2)).row();
}

const QString FortyLetters = QStringLiteral("THEQUICKBROWNFOXIUMPSOVERTHELAZYDOGTWICE");

// Where focus sits for a screen reader: the step rows that say they hold focus, in all four lists.
QStringList FocusedRows(const WindowFixture &f)
{
    // Every list is asked, so a row wrongly reporting focus in another list shows up in the
    // result.
    QStringList focused;
    for (int index = 1; index <= 4; ++index) {
        QAccessibleTableInterface *table =
                QAccessible::queryAccessibleInterface(f.List1(index))->tableInterface();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->cellAt(row, 0)->state().focused)
                focused << QStringLiteral("List1(%1) row %2").arg(index).arg(row);
        }
    }
    return focused;
}

} // namespace

enum class Scrolling { WheelOverCodes, PairsScrollBar, KeysInCipherLetters, ScreenReader };
// Lets the enum be a column of test data and be fetched again; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Scrolling)

enum class Refused { Typed, Pasted, InputMethod };
Q_DECLARE_METATYPE(Refused)

// How a context menu is asked for: Shift+F10, the Menu key's request as the platform sends it, or
// the mouse's.
enum class MenuAsked { ShiftF10, MenuKey, Mouse };
Q_DECLARE_METATYPE(MenuAsked)

// How focus comes into a step list.
enum class Entered { TabFromClear, BacktabFromOutput };
Q_DECLARE_METATYPE(Entered)

class WindowAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void focusIsSeenAtEveryStop_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : { "Text1(0)", "Text2(0)", "Command1(0)", "Command1(1)", "List1(1)",
                                  "List1(2)", "Text2(1)", "List1(3)", "List1(4)" })
            QTest::newRow(name) << name;
    }

    // Takes one picture with focus on a button elsewhere and one with focus on the control, then
    // counts the pixels that changed, once over the whole area and once outside the control
    // itself.
    void focusIsSeenAtEveryStop()
    {
        QFETCH(QString, name);
        WindowFixture f; // the lists still empty: nothing but a mark can tell focus there
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QWidget *control = f.window.findChild<QWidget *>(name);
        QVERIFY(control);
        // A button marks focus within its own border, so it leaves no mark in the first picture;
        // Command1(1) cannot stand in for itself.
        QWidget *elsewhere = name == u"Command1(1)" ? f.Command1(0) : f.Command1(1);
        // Three pixels on each side take in the mark drawn outside the control.
        const QRect around = control->geometry().adjusted(-3, -3, 3, 3);

        elsewhere->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), elsewhere);
        const QImage without = f.window.grab(around).toImage();
        control->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        const QImage with = f.window.grab(around).toImage();

        // At least a whole 1 px ring of strong contrast, at any scale: a projector shows it.
        const qreal ratio = with.devicePixelRatio();
        // The outline is 2 * (width + height) long, and 1.6 asks for four fifths of it. The ratio
        // counts twice, for length and for thickness in device pixels: a 100 x 20 control needs
        // 192 changed pixels at ratio 1 and 768 at ratio 2.
        const int ring = int(1.6 * (control->width() + control->height()) * ratio * ratio);
        const int changed = StronglyDifferentPixels(without, with);
        QVERIFY2(changed >= ring, qPrintable(QStringLiteral("%1 of %2").arg(changed).arg(ring)));

        // The boxes and lists get the window's mark, which lies around them; the buttons show
        // focus in their own border, and nothing is drawn over it.
        const QRect own(QPoint(int(3 * ratio), int(3 * ratio)),
                        QSize(int(control->width() * ratio), int(control->height() * ratio)));
        // The picture starts 3 px left of and above the control, which is why `own` is offset by
        // that much; whatever lies outside it is the surrounding strip.
        const int outside = StronglyDifferentPixels(
                without, with, [&own](int x, int y) { return !own.contains(x, y); });
        // The ratio counts once here, so a line one device pixel thick is enough: 384 for the same
        // 100 x 20 control at ratio 2.
        const int aroundRing = int(1.6 * (control->width() + control->height()) * ratio);
        if (qobject_cast<QPushButton *>(control))
            QCOMPARE(outside, 0);
        else
            QVERIFY2(outside >= aroundRing,
                     qPrintable(QStringLiteral("%1 of %2 around").arg(outside).arg(aroundRing)));
    }

    void firstArrowPicksAStep_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("thenDown");
        QTest::newRow("Down in the text's letters") << 1 << Qt::Key_Down << 0 << 1;
        QTest::newRow("Down in the cipher letters") << 4 << Qt::Key_Down << 0 << 1;
        // RODINA has six steps, rows 0 to 5. Up starts at the last one, and Down has nowhere
        // further to go.
        QTest::newRow("Up in the codes") << 2 << Qt::Key_Up << 5 << 5;
    }

    void firstArrowPicksAStep()
    {
        QFETCH(int, list);
        QFETCH(Qt::Key, key);
        QFETCH(int, picked);
        QFETCH(int, thenDown);
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        f.List1(list)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.List1(list), key);
        // Four copies of one row number: a step is selected in all four lists at once.
        QCOMPARE(f.SelectedRows(), QList<int>(4, picked));
        QTest::keyClick(f.List1(list), Qt::Key_Down);
        QCOMPARE(f.SelectedRows(), QList<int>(4, thenDown));
    }

    void listsScrollTogether_data()
    {
        QTest::addColumn<Scrolling>("how");
        QTest::newRow("wheel over the codes") << Scrolling::WheelOverCodes;
        QTest::newRow("scroll bar of the pairs") << Scrolling::PairsScrollBar;
        QTest::newRow("Page Down in the cipher letters") << Scrolling::KeysInCipherLetters;
        QTest::newRow("screen reader moves a scroll bar") << Scrolling::ScreenReader;
    }

    // Scrolls one list in the given way and expects the other three to show the same first row.
    void listsScrollTogether()
    {
        QFETCH(Scrolling, how);
        WindowFixture f;
        QVERIFY(f.Ready());
        // Forty steps, more than a list shows at once; a shorter text might leave nothing to
        // scroll.
        f.Encrypt(FortyLetters);
        f.ClickRow(1, 1);
        switch (how) {
        case Scrolling::WheelOverCodes: {
            QWidget *viewport = f.List1(2)->viewport();
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            // An angle delta of -120 is one notch of a common wheel, turned towards the user.
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            break;
        }
        case Scrolling::PairsScrollBar:
            f.List1(3)->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Scrolling::KeysInCipherLetters:
            f.List1(4)->setFocus();
            // The key moves the current row, and the view follows when that row is out of sight;
            // the first press may stop at a row already visible, hence a second one.
            QTest::keyClick(f.List1(4), Qt::Key_PageDown);
            QTest::keyClick(f.List1(4), Qt::Key_PageDown);
            break;
        case Scrolling::ScreenReader:
            // Sets the value through the accessibility interface, with no mouse or key event that
            // the lists could react to.
            QAccessible::queryAccessibleInterface(f.List1(1)->verticalScrollBar())
                    ->valueInterface()
                    ->setCurrentValue(12);
            break;
        }
        const int top = TopRow(f.List1(1));
        // Without this a run where no list moved would pass, with 0 four times.
        QVERIFY2(top > 0, "nothing scrolled");
        for (int index = 2; index <= 4; ++index)
            QCOMPARE(TopRow(f.List1(index)), top);
    }

    void undoSurvivesTheLimit_data()
    {
        QTest::addColumn<Refused>("how");
        QTest::newRow("41st character typed") << Refused::Typed;
        QTest::newRow("long text pasted") << Refused::Pasted;
        QTest::newRow("long text from an input method") << Refused::InputMethod;
    }

    // Goes over the limit of 40 in one of three ways, undoes once, and checks that undo still has
    // something to go back to.
    void undoSurvivesTheLimit()
    {
        QFETCH(Refused, how);
        WindowFixture f;
        QVERIFY(f.Ready());
        QLineEdit *box = f.Text2(0);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abc"));
        // 3 letters and 50 more make 53, so 13 do not fit.
        const QString more(50, u'x');
        switch (how) {
        case Refused::Typed:
            // 3 + 38 = 41: the last y is the one too many.
            QTest::keyClicks(box, QString(38, u'y'));
            break;
        case Refused::Pasted:
            QApplication::clipboard()->setText(more);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Refused::InputMethod: {
            // A commit string reaches the box as one event, with no key presses.
            QInputMethodEvent event;
            event.setCommitString(more);
            QApplication::sendEvent(box, &event);
            break;
        }
        }
        QCOMPARE(box->text().size(), 40);
        QVERIFY(box->isUndoAvailable());
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(box->text().size() < 40, qPrintable(box->text()));
        // Undo may take back the added text alone, or the typed letters with it and so empty the
        // box; both are accepted.
        QVERIFY(box->text().startsWith(u"abc") || box->text().isEmpty());
        // The model has to follow an undo as it follows typing.
        QCOMPARE(f.ModelText2(CipherModel::InputText), box->text());
    }

    void boxesShowTheirFirstLetter_data()
    {
        QTest::addColumn<QString>("typed");
        // In lower case the box's text is rewritten when Return is pressed; the other row leaves
        // it the same, so the caret has to move back without a change of text.
        QTest::newRow("a text the program reduces") << FortyLetters.toLower();
        QTest::newRow("a text already reduced") << FortyLetters;
    }

    void boxesShowTheirFirstLetter()
    {
        QFETCH(QString, typed);
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Text2(0)->setFocus();
        QTest::keyClicks(f.Text2(0), typed);
        QTest::keyClick(f.Text2(0), Qt::Key_Return);
        for (int index = 0; index < 2; ++index) {
            QLineEdit *box = f.Text2(index);
            QCOMPARE(box->text().size(), 40);
            QCOMPARE(box->cursorPosition(), 0);
            // The caret, and with it the view, is at the left edge.
            QVERIFY(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10);
        }
    }

    // Entering the input box, the screen reader is told the focus first and the selection after:
    // told the other way round, it takes the focus as known and says nothing. The text is selected,
    // so that typing replaces it.
    void enteringTheInputBoxTellsFocusThenSelects_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Tab from the explanation") << "Text1(0)" << Qt::Key_Tab;
        QTest::newRow("Shift+Tab from Криптирай") << "Command1(0)" << Qt::Key_Backtab;
    }

    // Moves focus into the box by key, then looks at the order of the events told and at what
    // typing does to the selected text.
    void enteringTheInputBoxTellsFocusThenSelects()
    {
        QFETCH(QString, from);
        QFETCH(Qt::Key, key);
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QLineEdit *box = f.Text2(0);
        box->setText(QStringLiteral("Rodina"));
        QWidget *before = f.Find<QWidget>(from);
        before->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        // Created after focus has settled, so the focus given to the starting control is not among
        // the events.
        AccessibilityRecorder heard;
        // Shift+Tab arrives as Key_Backtab with Shift held, not as Key_Tab.
        QTest::keyClick(before, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), box);
        QTRY_COMPARE(box->selectedText(), QStringLiteral("Rodina"));
        // Caret moves are kept too: focus at index 0 then means that it was told before any of
        // them.
        const QStringList told = heard.Events({ QAccessible::Focus, QAccessible::TextCaretMoved,
                                                QAccessible::TextSelectionChanged })
                                         .filter(QStringLiteral(" Text2(0)"));
        const qsizetype focus = told.indexOf(QStringLiteral("Focus Text2(0)"));
        const qsizetype selected = told.indexOf(QStringLiteral("TextSelectionChanged Text2(0)"));
        // indexOf gives -1 for an event that did not come, and the check then fails.
        QVERIFY2(focus == 0 && selected > focus, qPrintable(told.join(u", ")));

        TypeText(box, QStringLiteral("Kiev"));
        // Kiev alone, not added to Rodina: the selection was replaced.
        QCOMPARE(box->text(), QStringLiteral("Kiev"));
        QCOMPARE(f.ModelText2(CipherModel::InputText), QStringLiteral("Kiev"));
    }

    // Entering a list: with no step picked, the first Down tells focus on the row it picks, not
    // only a change of selection; with a step picked, the last focus told after Tab is that row's.
    void enteringAListTellsTheRowWithFocus_data()
    {
        QTest::addColumn<Entered>("entered");
        QTest::addColumn<int>("picked");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("last");
        // -1 stands for no step picked, Key_unknown for no key after entering.
        QTest::newRow("no step picked, Tab in, Down")
                << Entered::TabFromClear << -1 << Qt::Key_Down << "Focus List1(1) row 0";
        QTest::newRow("no step picked, Tab in, Up")
                << Entered::TabFromClear << -1 << Qt::Key_Up << "Focus List1(1) row 5";
        QTest::newRow("no step picked, Shift+Tab in, Down")
                << Entered::BacktabFromOutput << -1 << Qt::Key_Down << "Focus List1(2) row 0";
        QTest::newRow("step picked, Tab in")
                << Entered::TabFromClear << 3 << Qt::Key_unknown << "Focus List1(1) row 3";
        QTest::newRow("step picked, Tab in, Down")
                << Entered::TabFromClear << 3 << Qt::Key_Down << "Focus List1(1) row 4";
        QTest::newRow("step picked, Shift+Tab in")
                << Entered::BacktabFromOutput << 3 << Qt::Key_unknown << "Focus List1(2) row 3";
    }

    void enteringAListTellsTheRowWithFocus()
    {
        QFETCH(Entered, entered);
        QFETCH(int, picked);
        QFETCH(Qt::Key, key);
        QFETCH(QString, last);
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Encrypt(QStringLiteral("Rodina"));
        // Clicked in the fourth list, so the list entered later has its row from the shared
        // selection and not from a click of its own.
        if (picked >= 0)
            f.ClickRow(4, picked);
        // The cast gives both branches one type; the compiler finds no common one for pointers to
        // QLineEdit and QPushButton.
        QWidget *from = entered == Entered::BacktabFromOutput ? static_cast<QWidget *>(f.Text2(1))
                                                              : f.Command1(1);
        QListWidget *list = entered == Entered::BacktabFromOutput ? f.List1(2) : f.List1(1);
        from->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), from);
        AccessibilityRecorder heard;
        switch (entered) {
        case Entered::TabFromClear:
            QTest::keyClick(from, Qt::Key_Tab);
            break;
        case Entered::BacktabFromOutput:
            QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        }
        QCOMPARE(QApplication::focusWidget(), list);
        if (key != Qt::Key_unknown) {
            QTest::qWait(0); // what entering left queued comes first, as before a key
            heard.Clear();
            QTest::keyClick(list, key);
        }
        // Evaluated again at each try, since events may still arrive; an empty string means that
        // no focus was told yet.
        const auto lastFocus = [&] {
            const QStringList focus = heard.Events({ QAccessible::Focus });
            if (focus.isEmpty())
                return QString();
#ifdef Q_OS_WIN
            // Qt's UI Automation tells focus on a list as focus on its current row.
            if (focus.last() == QStringLiteral("Focus ") + list->objectName())
                return focus.last() + QStringLiteral(" row %1").arg(list->currentRow());
#endif
            return focus.last();
        };
        QTRY_COMPARE(lastFocus(), last);
        QTest::qWait(20); // and nothing told after it
        // The same comparison again: the first one stops at the first match and would miss a later
        // event.
        QCOMPARE(lastFocus(), last);
#ifdef Q_OS_WIN
        // There it is told once.
        QCOMPARE(heard.Events({ QAccessible::Focus }).size(), 1);
#endif
    }

    // A context menu asked for from the keyboard opens on its first item, which a screen reader
    // then hears with the menu; asked for with the mouse, it opens on none.
    void keyboardMenuOpensOnItsFirstItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MenuAsked>("asked");
        QTest::newRow("Shift+F10 in the input box") << "Text2(0)" << MenuAsked::ShiftF10;
        QTest::newRow("Shift+F10 in the output box") << "Text2(1)" << MenuAsked::ShiftF10;
        QTest::newRow("Shift+F10 in the explanation") << "Text1(0)" << MenuAsked::ShiftF10;
        QTest::newRow("Menu key in the input box") << "Text2(0)" << MenuAsked::MenuKey;
        QTest::newRow("Menu key in the explanation") << "Text1(0)" << MenuAsked::MenuKey;
        QTest::newRow("mouse in the input box") << "Text2(0)" << MenuAsked::Mouse;
    }

    // Opens the menu in one of three ways, then finds its first enabled item and checks whether it
    // is active and what a screen reader was told.
    void keyboardMenuOpensOnItsFirstItem()
    {
        QFETCH(QString, name);
        QFETCH(MenuAsked, asked);
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Encrypt(QStringLiteral("Rodina"));
        QWidget *control = f.Find<QWidget>(name);
        control->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        AccessibilityRecorder heard;
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        switch (asked) {
        case MenuAsked::ShiftF10:
            // Just the key press: unlike in the Menu key case, the test sends no context menu
            // event itself.
            QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
            break;
        case MenuAsked::MenuKey: {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
            QApplication::sendEvent(control, &request);
            break;
        }
        case MenuAsked::Mouse: {
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
            QApplication::sendEvent(control, &request);
            break;
        }
        }
        QMenu *menu = nullptr;
        // The assignment is part of the condition, so each try looks for the popup anew; the extra
        // parentheses mark it as meant.
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        // Closes the menu also when a check below returns early; an open popup would otherwise be
        // left over for the next row.
        const auto close = qScopeGuard([menu] { menu->close(); });
        QAction *first = nullptr;
        for (QAction *action : menu->actions()) {
            // Disabled items and separators are passed over, so the item expected need not be the
            // menu's first entry.
            if (action->isEnabled() && !action->isSeparator()) {
                first = action;
                break;
            }
        }
        QVERIFY(first);
        if (asked == MenuAsked::Mouse) {
            // Gives a late activation time to happen before its absence is checked.
            QTest::qWait(20);
            QCOMPARE(menu->activeAction(), nullptr);
            return;
        }
        QTRY_COMPARE(menu->activeAction(), first);
        // The name comes from the menu's own accessible interface, whose children are numbered
        // like its actions, separators included.
        const QString item = QAccessible::queryAccessibleInterface(menu)
                                     ->child(int(menu->actions().indexOf(first)))
                                     ->text(QAccessible::Name);
        const QStringList told = heard.Events({ QAccessible::PopupMenuStart, QAccessible::Focus });
        const QString where =
                menu->objectName().isEmpty() ? QStringLiteral("QMenu") : menu->objectName();
        const QStringList expected { QStringLiteral("PopupMenuStart ") + where,
                                     QStringLiteral("Focus %1 item %2").arg(where, item) };
        // Just the last two events count, and their order: the menu first, its item after.
        QCOMPARE(told.mid(told.size() - 2), expected);
    }

    // Shift+F10 where a control has no menu opens nothing.
    void shiftF10WithoutAMenu()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Encrypt(QStringLiteral("Rodina"));
        for (QWidget *control :
             { static_cast<QWidget *>(f.List1(2)), static_cast<QWidget *>(f.Command1(0)) }) {
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
            // A menu opened from a queued event would show up within this wait.
            QTest::qWait(20);
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
            QCOMPARE(QApplication::focusWidget(), control);
        }
    }

    void onlyTheFocusedListReportsFocus()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Encrypt(QStringLiteral("Rodina"));
        f.List1(2)->setFocus(Qt::TabFocusReason);
        // The first Down picks row 0, the second row 1.
        QTest::keyClick(f.List1(2), Qt::Key_Down);
        QTest::keyClick(f.List1(2), Qt::Key_Down);
        // The step is selected in four lists, yet one row alone may say it has focus.
        QCOMPARE(FocusedRows(f), QStringList { "List1(2) row 1" });

        f.ClickRow(2, 4);
        QCOMPARE(f.SelectedRows(), QList<int>(4, 4));
        QCOMPARE(FocusedRows(f), QStringList { "List1(2) row 4" });

        // Focus moves on with Tab, and with it the one focused row.
        QTest::keyClick(f.List1(2), Qt::Key_Tab); // to the output box
        QTest::keyClick(f.Text2(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.List1(3));
        // Row 4 is still the picked step, now reported by the list that Tab reached.
        QCOMPARE(FocusedRows(f), QStringList { "List1(3) row 4" });
    }
};

QTEST_MAIN(WindowAccessTest)
#include "tst_windowaccess.moc"
