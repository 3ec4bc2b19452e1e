// The picked step shows in all four lists, read from the window's pixels: only one of them has the
// focus, and a style may paint the others' selection in the colours of an inactive view, under
// each style Qt offers here.
#include "windowfixture.h"

#include <QStyleFactory>

#include <algorithm>
#include <array>
#include <cstdlib>

class WindowSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void pickedStepShowsInEveryList_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("picked");
        const std::array<const char *, 4> lists { "letters", "codes", "pairs", "cipher letters" };
        for (const QString &style : QStyleFactory::keys()) {
            for (int index = 1; index <= 4; ++index) {
                QTest::addRow("%s, picked among the %s", qPrintable(style), lists[index - 1])
                        << style << index;
            }
        }
    }

    void pickedStepShowsInEveryList()
    {
        QFETCH(QString, style);
        QFETCH(int, picked);
        // Qt 6.8's Windows 11 style marks a selection with a faint tint of its own, whatever the
        // palette says. The window never takes it: it sets Fusion, whatever the platform's style.
        if (style.compare(u"windows11", Qt::CaseInsensitive) == 0)
            QSKIP("the Windows 11 style draws a selection in its own tint");
        // The style as it comes, with a view without focus shown in pale grey, as the Windows
        // theme shows it.
        QApplication::setStyle(style);
        QPalette palette = QApplication::style()->standardPalette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xF0, 0xF0, 0xF0));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        QApplication::setPalette(palette);
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Encrypt(QStringLiteral("Rodina"));
        const int row = 2;
        f.ClickRow(picked, row);
        QTRY_VERIFY(f.List1(picked)->hasFocus());
        QCOMPARE(f.SelectedRows(), QList<int>(4, row));

        const QImage shot = f.window.grab().toImage();
        const QColor focused = RowColour(shot, f, picked, row);
        QVERIFY2(Difference(focused, RowColour(shot, f, picked, 0)) > 64,
                 "the focused list shows no selection at all");
        // A style may shade the focused row a little (Fusion does, by a step or two).
        for (int index = 1; index <= 4; ++index) {
            const QColor shown = RowColour(shot, f, index, row);
            QVERIFY2(Difference(shown, focused) <= 8,
                     qPrintable(QStringLiteral(
                                        "List1(%1) shows the step in %2, the focused list in %3")
                                        .arg(index)
                                        .arg(shown.name(), focused.name())));
        }
    }

private:
    static int Difference(const QColor &a, const QColor &b)
    {
        return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                          std::abs(a.blue() - b.blue()) });
    }

    // The colour of a row beside its short text, in the window's own picture.
    static QColor RowColour(const QImage &shot, const WindowFixture &f, int index, int row)
    {
        QListWidget *list = f.List1(index);
        const QRect item = list->visualItemRect(list->item(row));
        const QPoint inWindow =
                list->viewport()->mapTo(&f.window, QPoint(item.right() - 4, item.center().y()));
        return shot.pixelColor(inWindow * shot.devicePixelRatio());
    }
};

QTEST_MAIN(WindowSelectionTest)
#include "tst_windowselection.moc"
