// The picked step, the row under the pointer and a tooltip, measured in the window's pixels under
// every style the program may start with (the platform's own, or one QT_STYLE_OVERRIDE names):
// whichever it is, the program's own style and palette must give WCAG's figures, in all four
// lists alike, and the square's frame must take that style too.
#include "contrast.h"
#include "windowfixture.h"
#include "windowstyle.h"

#include <QHelpEvent>
#include <QMap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace {

QString Figure(double ratio)
{
    return QString::number(ratio, 'f', 2) + QStringLiteral(" : 1");
}

double Ratio(const QColor &a, const QColor &b)
{
    return Contrast::Ratio(a.rgb(), b.rgb());
}

// The colour standing out most from `background` inside `area` of the picture: its text, where
// text is drawn on it.
QColor Furthest(const QImage &shot, const QRect &area, const QColor &background)
{
    QColor furthest = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (Ratio(pixel, background) > Ratio(furthest, background))
                furthest = pixel;
        }
    }
    return furthest;
}

QColor MostCommon(const QImage &shot, const QRect &area)
{
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    }
    QRgb common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(common))
            common = it.key();
    }
    return QColor::fromRgb(common);
}

QWidget *ShownToolTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class WindowContrastTest : public QObject
{
    Q_OBJECT

private slots:
    void pickedStepHoverAndToolTip_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &style : QStyleFactory::keys())
            QTest::addRow("%s", qPrintable(style)) << style;
    }

    void pickedStepHoverAndToolTip()
    {
        QFETCH(QString, style);
        QApplication::setStyle(style);
        // The colours a platform's theme may hand on, as the Windows theme showed them under
        // wine: a pale picked row with black text, grey tooltips.
        QPalette theme = QApplication::palette();
        theme.setColor(QPalette::Highlight, QColor(0xBE, 0xDE, 0xFD));
        theme.setColor(QPalette::HighlightedText, Qt::black);
        QApplication::setPalette(theme);
        QPalette tips = QToolTip::palette();
        tips.setColor(QPalette::ToolTipBase, Qt::white);
        tips.setColor(QPalette::ToolTipText, QColor(0xA6, 0xA6, 0xA6));
        QToolTip::setPalette(tips);
        UseWindowStyle();
        WindowFixture f;
        QVERIFY(f.Ready());
        // The square's frame draws over a style of its own, a child of the frame: the rest's.
        const auto *frameStyle =
                f.Find<QWidget>(QStringLiteral("Frame1"))->findChild<QProxyStyle *>();
        QVERIFY(frameStyle);
        QCOMPARE(frameStyle->baseStyle()->name(), QApplication::style()->name());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Encrypt(QStringLiteral("Rodina"));
        const int picked = 2, plain = 0, hovered = 4;
        f.ClickRow(2, picked);
        QTRY_VERIFY(f.List1(2)->hasFocus());
        QListWidget *pointed = f.List1(3);
        const QPoint pointer = pointed->visualItemRect(pointed->item(hovered)).center();
        // From another row: a pointer already resting there from an earlier run moves nowhere.
        QTest::mouseMove(pointed->viewport(),
                         pointed->visualItemRect(pointed->item(plain)).center());
        QTest::mouseMove(pointed->viewport(), pointer);
        QTest::qWait(50);

        const QImage shot = f.window.grab().toImage();
        const QColor focused = RowColour(shot, f, 2, picked);
        for (int index = 1; index <= 4; ++index) {
            const QString list = QStringLiteral("List1(%1)").arg(index);
            const QColor highlight = RowColour(shot, f, index, picked);
            const QColor base = RowColour(shot, f, index, plain);
            const QColor text = Furthest(shot, RowArea(shot, f, index, picked), highlight);
            QVERIFY2(Ratio(text, highlight) >= Contrast::Text,
                     qPrintable(QStringLiteral("%1: text %2 on %3, %4")
                                        .arg(list, text.name(), highlight.name(),
                                             Figure(Ratio(text, highlight)))));
            QVERIFY2(Ratio(highlight, base) >= Contrast::State,
                     qPrintable(QStringLiteral("%1: picked row %2 in a list of %3, %4")
                                        .arg(list, highlight.name(), base.name(),
                                             Figure(Ratio(highlight, base)))));
            // One colour in all four, up to the shade a style may give the focused row.
            QVERIFY2(Ratio(highlight, focused) < 1.1,
                     qPrintable(QStringLiteral("%1 shows the step in %2, the focused list in %3")
                                        .arg(list, highlight.name(), focused.name())));
        }
        // A row under the pointer stands apart from a picked one as a picked one from the list.
        const QColor hover = RowColour(shot, f, 3, hovered);
        QVERIFY2(Ratio(hover, focused) >= Contrast::State,
                 qPrintable(QStringLiteral("row under the pointer %1, picked row %2, %3")
                                    .arg(hover.name(), focused.name(),
                                         Figure(Ratio(hover, focused)))));

        // The row's tooltip, asked for as the pointer resting there asks.
        QHelpEvent help(QEvent::ToolTip, pointer, pointed->viewport()->mapToGlobal(pointer));
        QApplication::sendEvent(pointed->viewport(), &help);
        QTRY_VERIFY(ShownToolTip());
        QWidget *tip = ShownToolTip();
        const QImage tipShot = tip->grab().toImage();
        // Inside its outline, which may be drawn in another colour.
        const qreal ratio = tipShot.devicePixelRatio();
        const QRect inside(QPoint(0, 0), tipShot.size());
        const QRect within =
                inside.adjusted(int(2 * ratio), int(2 * ratio), -int(2 * ratio), -int(2 * ratio));
        const QColor tipBase = MostCommon(tipShot, within);
        const QColor tipText = Furthest(tipShot, within, tipBase);
        QVERIFY2(Ratio(tipText, tipBase) >= Contrast::Text,
                 qPrintable(QStringLiteral("tooltip text %1 on %2, %3")
                                    .arg(tipText.name(), tipBase.name(),
                                         Figure(Ratio(tipText, tipBase)))));
        tip->hide();
    }

    void currentRowIsMarked_data() { pickedStepHoverAndToolTip_data(); }

    // With no step picked, the row a focused list holds as current is ringed as plainly as the
    // boxes' focus is, on all four sides, and no other row is.
    void currentRowIsMarked()
    {
        QFETCH(QString, style);
        QApplication::setStyle(style);
        UseWindowStyle();
        WindowFixture f;
        QVERIFY(f.Ready());
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.Encrypt(QStringLiteral("Rodina"));
        const int index = 3;
        QListWidget *list = f.List1(index);
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        QVERIFY(list->selectedItems().isEmpty());
        const int current = list->currentRow();
        QVERIFY(current >= 0);
        const int other = current + 1;

        const QImage shot = f.window.grab().toImage();
        const QColor base = RowColour(shot, f, index, other);
        const int inset = int(shot.devicePixelRatio()); // inside the ring, at any scale
        for (const int row : { current, other }) {
            const QRect area = RowArea(shot, f, index, row);
            const QPoint middle = area.center();
            const std::pair<const char *, QPoint> sides[] = {
                { "top", { middle.x(), area.top() + inset } },
                { "bottom", { middle.x(), area.bottom() - inset } },
                { "left", { area.left() + inset, middle.y() } },
                { "right", { area.right() - inset, middle.y() } },
            };
            for (const auto &[side, at] : sides) {
                const double ratio = Ratio(shot.pixelColor(at), base);
                const QString where =
                        QStringLiteral("row %1, %2 edge: %3 in a list of %4, %5")
                                .arg(row)
                                .arg(QLatin1StringView(side), shot.pixelColor(at).name(),
                                     base.name(), Figure(ratio));
                if (row == current)
                    QVERIFY2(ratio >= Contrast::State, qPrintable(where));
                else
                    QVERIFY2(ratio < 1.1, qPrintable(where));
            }
        }
    }

private:
    // A row's place in the window's picture, in the picture's own pixels.
    static QRect RowArea(const QImage &shot, const WindowFixture &f, int index, int row)
    {
        QListWidget *list = f.List1(index);
        const QRect item = list->visualItemRect(list->item(row));
        const QRect inWindow(list->viewport()->mapTo(&f.window, item.topLeft()), item.size());
        const qreal ratio = shot.devicePixelRatio();
        return { QPoint(int(inWindow.left() * ratio), int(inWindow.top() * ratio)),
                 QSize(int(inWindow.width() * ratio), int(inWindow.height() * ratio)) };
    }

    // The colour of a row beside its short text.
    static QColor RowColour(const QImage &shot, const WindowFixture &f, int index, int row)
    {
        const QRect area = RowArea(shot, f, index, row);
        return shot.pixelColor(area.right() - int(4 * shot.devicePixelRatio()), area.center().y());
    }
};

QTEST_MAIN(WindowContrastTest)
#include "tst_windowcontrast.moc"
