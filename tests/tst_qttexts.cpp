// Qt's own words in the window come out in Bulgarian: the boxes' context menus.
#include "windowfixture.h"

#include "qttranslation.h"

#include <QMenu>
#include <QScrollBar>

namespace {

// Installs Qt's translation once, then compares the words of the standard context menus of three
// text boxes with the Bulgarian expected. ActionTexts strips a menu down to bare words, so that
// shortcuts and mnemonics do not matter. The scroll bar's menu is checked through its translations
// alone.
QStringList ActionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        // The shortcut follows a tab and & marks the mnemonic: "&Undo", a tab and "Ctrl+Z" become
        // "Undo".
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0).remove(u'&');
    }
    return texts;
}

} // namespace

class QtTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other tests; a failure here skips them.
    void initTestCase() { QVERIFY(InstallQtTranslation()); }

    void menus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("input box")
                << "Text2(0)"
                << QStringList { "Отмяна",    "Повтаряне", "Изрязване",         "Копиране",
                                 "Поставяне", "Изтриване", "Избиране на всичко" };
        // Qt leaves the editing entries out of a read-only box's menu.
        QTest::newRow("output box")
                << "Text2(1)" << QStringList { "Копиране", "Избиране на всичко" };
        QTest::newRow("explanation")
                << "Text1(0)" << QStringList { "Копиране", "Избиране на всичко" };
    }

    void menus()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        WindowFixture f;
        QVERIFY(f.Ready());
        f.Encrypt(QStringLiteral("Rodina"));
        QWidget *box = f.window.findChild<QWidget *>(name);
        QVERIFY(box);
        // The caller owns a menu made by createStandardContextMenu.
        std::unique_ptr<QMenu> menu;
        if (auto *line = qobject_cast<QLineEdit *>(box))
            menu.reset(line->createStandardContextMenu());
        else
            menu.reset(qobject_cast<QPlainTextEdit *>(box)->createStandardContextMenu());
        QCOMPARE(ActionTexts(menu.get()), expected);
    }

    // translate() returns its source text when it finds no translation.
    void scrollBarMenu()
    {
        // The explanation's scroll bar builds its menu only when it opens; its words are these.
        QVERIFY(QCoreApplication::translate("QScrollBar", "Scroll here") != u"Scroll here");
        QVERIFY(QCoreApplication::translate("QScrollBar", "Top") != u"Top");
    }
};

QTEST_MAIN(QtTextsTest)
#include "tst_qttexts.moc"
