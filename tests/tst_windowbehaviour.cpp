// What the buttons and the step lists do, driven the way a learner drives them.
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>

namespace {

// True only when the whole row rectangle lies inside the viewport, so a row cut off at the top or
// bottom edge counts as out of view. Both rectangles are in viewport coordinates, which is why no
// mapping is needed.
bool InView(QListWidget *list, int row)
{
    return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
}

} // namespace

// Carried as a column of the data table and turned into a real mouse or key event by the switch in
// waysOfPickingInAPickedList. The 5 in ShiftClickRow5 counts from one: the click goes to index 4.
enum class Pick { CtrlClickPicked, ClickBelowRows, CtrlSpace, ShiftClickRow5, ShiftDown, ShiftEnd };

// Each slot that is not a _data table builds its own WindowFixture and checks Ready() before
// touching a widget, since a failed QVERIFY returns from the slot at once. Qt Test pairs a slot
// with the table of the same name plus _data and runs it once per row. Row numbers are zero-based,
// list numbers run from 1 to 4, and -1 stands for no picked row.
class WindowBehaviourTest : public QObject
{
    Q_OBJECT

private slots:
    void encryptsTheWorkedExample()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        QTest::mouseClick(f.Text2(0), Qt::LeftButton);
        QTest::keyClicks(f.Text2(0), QStringLiteral("Rodina"));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);

        QCOMPARE(f.Text2(0)->text(), QStringLiteral("RODINA"));
        QCOMPARE(f.Entries(1), QStringList({ "R", "O", "D", "I", "N", "A" }));
        // A code is the letter's row in the square, then its column: R in row 3, column 5 gives
        // 35.
        QCOMPARE(f.Entries(2), QStringList({ "35", "25", "33", "23", "32", "53" }));
        // The pairs come from writing all the row digits, 323235, then all the column digits,
        // 553323, and cutting the result in twos. A pair read back as a code gives the cipher
        // letter: 32 is N, 55 is K.
        QCOMPARE(f.Entries(3), QStringList({ "32", "32", "35", "55", "33", "23" }));
        QCOMPARE(f.Entries(4), QStringList({ "N", "N", "R", "K", "D", "I" }));
        QCOMPARE(f.Text2(1)->text(), QStringLiteral("NNRKDI"));
        // Filling the lists must not pick a step by itself.
        QCOMPARE(f.SelectedRows(), QList<int>({ -1, -1, -1, -1 }));
        QCOMPARE(f.SquareShown(), ExampleSquare);
    }

    // Goes through the keyboard alone: Return inside the input box encrypts, Space on Command1(1)
    // clears, and Return on the focused Command1(0) encrypts again.
    void keysPressTheButtons()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Text2(0)->setFocus();
        QTest::keyClicks(f.Text2(0), QStringLiteral("rodina"));
        QTest::keyClick(f.Text2(0), Qt::Key_Return);
        QCOMPARE(f.Text2(1)->text(), QStringLiteral("NNRKDI"));

        // Has to be set before the clear, because clearing draws a new square from these values.
        // With 0.0 the square comes out in alphabetical order, so the later cipher text can be
        // known in advance.
        f.random.SetValues({ 0.0 });
        f.Command1(1)->setFocus();
        QTest::keyClick(f.Command1(1), Qt::Key_Space);
        QVERIFY(f.Text2(1)->text().isEmpty());
        // 25 letters fill the five by five square; J has no cell of its own.
        QCOMPARE(f.SquareShown(), QStringLiteral("ABCDEFGHIKLMNOPQRSTUVWXYZ"));

        f.Text2(0)->setText(QStringLiteral("rodina"));
        f.Command1(0)->setFocus();
        QTest::keyClick(f.Command1(0), Qt::Key_Return);
        // In the alphabetical square RODINA has the codes 42 34 14 24 33 11. Rows 431231 then
        // columns 244431 give the pairs 43 12 31 24 44 31, which read back as SBLITL. The old
        // square would have given NNRKDI again, so this also proves that encryption uses the new
        // one.
        QCOMPARE(f.Text2(1)->text(), QStringLiteral("SBLITL"));
    }

    void pickingARowHighlightsTheStep_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("row");
        QTest::newRow("third code") << 2 << 2;
        QTest::newRow("first letter") << 1 << 0;
        QTest::newRow("last cipher letter") << 4 << 5;
        QTest::newRow("a pair number") << 3 << 4;
    }

    void pickingARowHighlightsTheStep()
    {
        QFETCH(int, list);
        QFETCH(int, row);
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        f.ClickRow(list, row);
        // The parentheses matter: this constructor makes four copies of row, whereas braces would
        // make a list of the two numbers 4 and row.
        QCOMPARE(f.SelectedRows(), QList<int>(4, row));
        // The model keeps a picked row per list, so it is checked apart from the widgets, which
        // could agree among themselves while the model lagged behind.
        for (int index = 1; index <= 4; ++index)
            QCOMPARE(f.Model().List1(index).SelectedRow(), row);
    }

    void thirdCodeShowsItsWholeStep()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        f.ClickRow(2, 2);
        QStringList picked;
        // Calling first() needs a non-empty selection in all four lists, though only List1(2) was
        // clicked; the test relies on the pick having spread to the others.
        for (int index = 1; index <= 4; ++index)
            picked << f.List1(index)->selectedItems().first()->text();
        // The pair 35 is made of digits 5 and 6 of 323235553323, not of the digits of D's own code
        // 33. It stands in the same row because it is the third pair.
        QCOMPARE(picked, QStringList({ "D", "33", "35", "R" }));
    }

    // From step 2 picked in "Шифър", each way of acting on that list ends with one step picked,
    // the same in all four lists.
    void waysOfPickingInAPickedList_data()
    {
        QTest::addColumn<Pick>("pick");
        QTest::addColumn<int>("expected");
        QTest::newRow("Ctrl+click on the picked row keeps it") << Pick::CtrlClickPicked << 1;
        QTest::newRow("click below the rows keeps it") << Pick::ClickBelowRows << 1;
        QTest::newRow("Ctrl+Space on the picked row keeps it") << Pick::CtrlSpace << 1;
        QTest::newRow("Shift+click picks only the row clicked") << Pick::ShiftClickRow5 << 4;
        QTest::newRow("Shift+Down moves to the next step") << Pick::ShiftDown << 2;
        QTest::newRow("Shift+End moves to the last step") << Pick::ShiftEnd << 5;
    }

    void waysOfPickingInAPickedList()
    {
        QFETCH(Pick, pick);
        QFETCH(int, expected);
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        // Row 1 is step 2, the starting point the expected values are reckoned from: keeping it
        // gives 1, Shift+Down gives 2.
        f.ClickRow(3, 1);
        QListWidget *list = f.List1(3);
        list->setFocus();
        switch (pick) {
        case Pick::CtrlClickPicked:
            // In a plain Qt list Ctrl+click on a selected row deselects it, which would leave this
            // list without the step the other three still show.
            f.ClickRow(3, 1, Qt::ControlModifier);
            break;
        case Pick::ClickBelowRows:
            // Three pixels above the viewport's bottom edge has to be empty space under the six
            // rows. If the rows reached that far, the click would pick one of them and the case
            // would test something else.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(10, list->viewport()->height() - 3));
            break;
        case Pick::CtrlSpace:
            QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
            break;
        case Pick::ShiftClickRow5:
            // Shift normally extends a selection from the current row. Here it must not: from row
            // 1 the result is row 4 alone, not rows 1 to 4.
            f.ClickRow(3, 4, Qt::ShiftModifier);
            break;
        case Pick::ShiftDown:
            QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
            break;
        case Pick::ShiftEnd:
            QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier);
            break;
        }
        QCOMPARE(f.SelectedRows(), QList<int>(4, expected));
        // SelectedRows() gives one number per list, so it can't show that further rows are
        // selected too; the size check catches a range left by Shift.
        for (int index = 1; index <= 4; ++index)
            QCOMPARE(f.List1(index)->selectedItems().size(), 1);
        QCOMPARE(f.Model().SelectedStep(), expected);
    }

    void arrowKeysMoveTheStep()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        f.ClickRow(1, 0);
        // Two presses from row 0 lead to row 2, and End then goes to row 5, the last of six. The
        // keys go to List1(1) alone, yet the other lists must follow.
        QTest::keyClick(f.List1(1), Qt::Key_Down);
        QTest::keyClick(f.List1(1), Qt::Key_Down);
        QCOMPARE(f.SelectedRows(), QList<int>(4, 2));
        QTest::keyClick(f.List1(1), Qt::Key_End);
        QCOMPARE(f.SelectedRows(), QList<int>(4, 5));
    }

    void focusAloneSelectsNothing()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        f.Command1(1)->setFocus();
        QTest::keyClick(f.Command1(1), Qt::Key_Tab); // into List1(1)
        // Makes sure that Tab did reach the list; otherwise finding nothing selected would prove
        // nothing.
        QCOMPARE(QApplication::focusWidget(), f.List1(1));
        QCOMPARE(f.SelectedRows(), QList<int>(4, -1));
    }

    void thePickedRowScrollsIntoView()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGTWICE"));
        // The text has 40 letters, J included, and each gives a row, so the last index is 39. It
        // must be long enough that the lists have to scroll.
        QCOMPARE(f.List1(1)->count(), 40);
        f.List1(2)->setFocus();
        // Only List1(2) gets the key; the other three have to scroll along with it.
        QTest::keyClick(f.List1(2), Qt::Key_End);
        for (int index = 1; index <= 4; ++index)
            QVERIFY(InView(f.List1(index), 39));
        QCOMPARE(f.SelectedRows(), QList<int>(4, 39));
    }

    // A screen reader picks a row without focus or a current row: the lists scroll all the same.
    void aStepPickedByAScreenReaderScrollsIntoView_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("byAction"); // the row's toggle action, else the table's selectRow
        QTest::addColumn<int>("shown"); // the row scrolled to first
        QTest::addColumn<int>("picked");
        // Tries both directions in all four lists, so that no list works only as a follower of
        // another. Together with the two action rows below this makes ten cases.
        for (int list = 1; list <= 4; ++list) {
            QTest::addRow("last row in List1(%d), top shown", list) << list << false << 0 << 39;
            QTest::addRow("first row in List1(%d), bottom shown", list) << list << false << 39 << 0;
        }
        QTest::newRow("last row by its action, top shown") << 3 << true << 0 << 39;
        // Row 20 must be hidden while row 39 is shown, so this case needs lists that show fewer
        // than 20 rows at once.
        QTest::newRow("middle row by its action, bottom shown") << 2 << true << 39 << 20;
    }

    void aStepPickedByAScreenReaderScrollsIntoView()
    {
        QFETCH(int, list);
        QFETCH(bool, byAction);
        QFETCH(int, shown);
        QFETCH(int, picked);
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGTWICE"));
        QCoreApplication::processEvents(); // the lists lay out their new rows
        // Only the first list is scrolled by hand. The check below covers all four, so it also
        // relies on the lists scrolling together.
        f.List1(1)->scrollToItem(f.List1(1)->item(shown));
        // A row already in view would make the final check pass without any scrolling, so it has
        // to be out of view in all four lists first.
        for (int index = 1; index <= 4; ++index)
            QVERIFY(!InView(f.List1(index), picked));
        QAccessibleTableInterface *table =
                QAccessible::queryAccessibleInterface(f.List1(list))->tableInterface();
        // The two routes enter Qt's accessibility code at different points: an action on the
        // single cell, or a selection call on the table. Both must end in the same pick.
        if (byAction)
            table->cellAt(picked, 0)->actionInterface()->doAction(
                    QAccessibleActionInterface::toggleAction());
        else
            QVERIFY(table->selectRow(picked));
        QCOMPARE(f.SelectedRows(), QList<int>(4, picked));
        for (int index = 1; index <= 4; ++index)
            QVERIFY2(InView(f.List1(index), picked), qPrintable(QString::number(index)));
    }

    void screenReaderSelectsAStep()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.List1(4));
        QAccessibleTableInterface *table = list->tableInterface();
        // The interfaces are plain pointers that may be null, so each is verified before it is
        // used; a failure then ends the test instead of crashing the run.
        QVERIFY(table);
        QAccessibleInterface *cell = table->cellAt(3, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("K"));
        QAccessibleActionInterface *actions = cell->actionInterface();
        QVERIFY(actions);
        // On failure the message lists the actions the cell does offer.
        QVERIFY2(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()),
                 qPrintable(actions->actionNames().join(u',')));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(f.SelectedRows(), QList<int>(4, 3));
        // Toggling it off again would unpick one list alone; the step stays picked everywhere.
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(f.SelectedRows(), QList<int>(4, 3));
        // The table's own selection calls behave the same.
        table->selectRow(1);
        // Selecting row 1 replaces row 3 in all four lists rather than adding to it.
        QCOMPARE(f.SelectedRows(), QList<int>(4, 1));
        table->unselectRow(1);
        QCOMPARE(f.SelectedRows(), QList<int>(4, 1));
    }

    // Clears a window that has never encrypted anything, so the lists and boxes are empty already;
    // only the square has something to change.
    void clearRightAfterStart()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.random.SetValues({ 0.0 });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        QVERIFY(f.Text2(0)->text().isEmpty());
        QVERIFY(f.Text2(1)->text().isEmpty());
        for (int index = 1; index <= 4; ++index)
            QCOMPARE(f.List1(index)->count(), 0);
        QCOMPARE(f.SquareShown(), QStringLiteral("ABCDEFGHIKLMNOPQRSTUVWXYZ"));
    }

    void clearAfterPickingEmptiesEverything()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        f.ClickRow(2, 4);
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        QVERIFY(f.Text2(0)->text().isEmpty());
        QVERIFY(f.Text2(1)->text().isEmpty());
        QCOMPARE(f.SelectedRows(), QList<int>(4, -1));
        for (int index = 1; index <= 4; ++index) {
            QCOMPARE(f.List1(index)->count(), 0);
            // Emptying the widgets isn't enough: a row number kept in the model would point at a
            // step that no longer exists.
            QCOMPARE(f.Model().List1(index).SelectedRow(), -1);
        }
    }

    void encryptEmptyInput()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        // None of these characters is a letter, so nothing remains to encrypt and the input box
        // itself ends up empty. No step rows appear, and the square stays as it was.
        f.Encrypt(QStringLiteral("12, 34 !"));
        QVERIFY(f.Text2(0)->text().isEmpty());
        QVERIFY(f.Text2(1)->text().isEmpty());
        for (int index = 1; index <= 4; ++index)
            QCOMPARE(f.List1(index)->count(), 0);
        QCOMPARE(f.SquareShown(), ExampleSquare);
    }

    void encryptTwiceThenClearBetween()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        const QStringList pairs = f.Entries(3);
        // The second press works on the RODINA that the first one wrote back into the box. The
        // same six pairs must result: rows added to the old ones would give twelve.
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        QCOMPARE(f.Entries(3), pairs);
        QCOMPARE(f.Text2(1)->text(), QStringLiteral("NNRKDI"));

        f.random.SetValues({ 0.0 });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        f.Encrypt(QStringLiteral("Rodina"));
        // The same word gives a different cipher text because the clear in between replaced the
        // square, as in keysPressTheButtons.
        QCOMPARE(f.Text2(1)->text(), QStringLiteral("SBLITL"));
    }

    void editingAfterEncryptionChangesNothingElse()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        f.ClickRow(1, 2);
        f.Text2(0)->setFocus();
        // Puts the cursor behind the last letter, so that the typing is appended.
        QTest::keyClick(f.Text2(0), Qt::Key_End);
        QTest::keyClicks(f.Text2(0), QStringLiteral("xyz"));
        // The typed letters stay small: capitals are made when encrypting, not while typing.
        QCOMPARE(f.Text2(0)->text(), QStringLiteral("RODINAxyz"));
        // The model's input text follows the typing at once, while the cipher text, the rows and
        // the picked step keep the last result.
        QCOMPARE(f.ModelText2(CipherModel::InputText), QStringLiteral("RODINAxyz"));
        QCOMPARE(f.Text2(1)->text(), QStringLiteral("NNRKDI"));
        QCOMPARE(f.Entries(4), QStringList({ "N", "N", "R", "K", "D", "I" }));
        QCOMPARE(f.SelectedRows(), QList<int>(4, 2));
    }

    void eachStepRowTellsItsWholeStep_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("description");
        // The worked example: RODINA over its square, codes 35 25 33 23 32 53, digit string
        // 323235 553323.
        QTest::newRow("first step")
                << 0
                << "стъпка 1 от 6: буква R, ред 3, колона 5, код 35, двойка 32 от цифри 1 и 2, "
                   "буква на шифъра N";
        // Step n takes digits 2n-1 and 2n of the digit string, so step 3 has digits 5 and 6 and
        // step 6 has digits 11 and 12. The row column is one less than the step number in the
        // text.
        QTest::newRow("third step")
                << 2
                << "стъпка 3 от 6: буква D, ред 3, колона 3, код 33, двойка 35 от цифри 5 и 6, "
                   "буква на шифъра R";
        QTest::newRow("last step")
                << 5
                << "стъпка 6 от 6: буква A, ред 5, колона 3, код 53, двойка 23 от цифри 11 и 12, "
                   "буква на шифъра I";
    }

    void eachStepRowTellsItsWholeStep()
    {
        QFETCH(int, row);
        QFETCH(QString, description);
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        // All four lists carry the same description for a row, so the whole step can be learned
        // from whichever list the user is in.
        for (int index = 1; index <= 4; ++index) {
            QListWidgetItem *item = f.List1(index)->item(row);
            QCOMPARE(item->data(Qt::AccessibleDescriptionRole).toString(), description);
            QCOMPARE(item->toolTip(), description);
            QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(f.List1(index))
                                                 ->tableInterface()
                                                 ->cellAt(row, 0);
            // Read through the accessibility interface as well, since the item's role data alone
            // wouldn't prove that a screen reader is given it.
            QCOMPARE(cell->text(QAccessible::Description), description);
            QCOMPARE(cell->text(QAccessible::Name), item->text()); // the name stays what is shown
        }
    }

    void clearTakesTheDescriptionsAway()
    {
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        for (int index = 1; index <= 4; ++index) {
            QAccessibleTableInterface *table =
                    QAccessible::queryAccessibleInterface(f.List1(index))->tableInterface();
            // Asks the accessible table, not the widget, so that a screen reader isn't left with
            // rows that are gone.
            QCOMPARE(table->rowCount(), 0);
        }
        // A shorter text afterwards counts its own steps.
        f.Encrypt(QStringLiteral("Ab"));
        // Takes the part before the first colon, which holds the step number and the total. The
        // total must be 2 for the two letters of "Ab", not the 6 of the earlier word.
        QCOMPARE(f.List1(3)->item(1)->toolTip().section(u':', 0, 0),
                 QStringLiteral("стъпка 2 от 2"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(WindowBehaviourTest)
#include "tst_windowbehaviour.moc"
