// The square's frame: the outline the window has always shown, at every scale a projector may
// use, and an outline that stays whole in a palette of high contrast under any style.
#include "contrast.h"
#include "framestyle.h"
#include "windowfixture.h"
#include "windowstyle.h"

#include <QGroupBox>
#include <QStyleFactory>

namespace {

// The colours met from `at` onwards, one step at a time.
QString Run(const QImage &image, QPoint at, QPoint step, int count)
{
    QStringList seen;
    for (int k = 0; k < count; ++k, at += step)
        seen << image.pixelColor(at).name();
    return seen.join(u' ');
}

QString Expected(int before, int line)
{
    QStringList colours;
    for (int k = 0; k < before; ++k)
        colours << QStringLiteral("#c0c0ff");
    for (int k = 0; k < line; ++k)
        colours << QStringLiteral("#b1b1e4");
    colours << QStringLiteral("#c0c0ff");
    return colours.join(u' ');
}

// Every colour group alike (a box that is not shown draws in the inactive one).
QPalette HighContrast(const QColor &ink, const QColor &paper)
{
    QPalette palette;
    for (const auto role : { QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light,
                             QPalette::Midlight })
        palette.setColor(role, paper);
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                             QPalette::Mid, QPalette::Dark, QPalette::Shadow })
        palette.setColor(role, ink);
    return palette;
}

} // namespace

class FrameStyleTest : public QObject
{
    Q_OBJECT

private slots:
    // The program's own style and palette, as it starts with them: the platform's palette has
    // another shadow (Windows' does).
    void initTestCase() { UseWindowStyle(); }

    // The outline as the window showed it when the style drew it: the window's blue under the
    // shadow at a fifth, one run on each side, in these device pixels from each edge (the top one
    // below the title). Where a side takes two pixels at 125 % or 150 % is Qt's rounding. Each
    // scale is a run of its own (QT_SCALE_FACTOR, tests/CMakeLists.txt): the row of this one.
    void outlineAtEveryScale_data()
    {
        QTest::addColumn<int>("leftAt");
        QTest::addColumn<int>("leftWidth");
        QTest::addColumn<int>("topAt");
        QTest::addColumn<int>("topWidth");
        QTest::addColumn<int>("rightWidth");
        QTest::addColumn<int>("bottomWidth");
        const qreal scale = qApp->devicePixelRatio();
        if (scale == 1.0)
            QTest::newRow("100 %") << 1 << 1 << 21 << 1 << 1 << 1;
        else if (scale == 1.25)
            QTest::newRow("125 %") << 1 << 2 << 26 << 2 << 1 << 1;
        else if (scale == 1.5)
            QTest::newRow("150 %") << 2 << 1 << 32 << 1 << 2 << 2;
        else if (scale == 2.0)
            QTest::newRow("200 %") << 2 << 2 << 42 << 2 << 2 << 2;
        else
            QTest::newRow("a scale not measured") << -1 << 0 << 0 << 0 << 0 << 0;
    }

    void outlineAtEveryScale()
    {
        QFETCH(int, leftAt);
        QFETCH(int, leftWidth);
        QFETCH(int, topAt);
        QFETCH(int, topWidth);
        QFETCH(int, rightWidth);
        QFETCH(int, bottomWidth);
        QVERIFY2(leftAt >= 0, qPrintable(QString::number(qApp->devicePixelRatio())));
        WindowFixture f;
        QVERIFY(f.Ready());
        const QImage frame = f.Find<QWidget>(QStringLiteral("Frame1"))->grab().toImage();
        QCOMPARE(frame.devicePixelRatio(), qApp->devicePixelRatio());
        const int right = frame.width() - 1;
        const int bottom = frame.height() - 1;
        const int midY = frame.height() / 2;
        // Right of the title, clear of the cells' column.
        const int topX = frame.width() * 3 / 4;
        const int pastLine = 3;
        QCOMPARE(Run(frame, { 0, midY }, { 1, 0 }, leftAt + leftWidth + 1),
                 Expected(leftAt, leftWidth));
        QCOMPARE(Run(frame, { right, midY }, { -1, 0 }, rightWidth + 1), Expected(0, rightWidth));
        QCOMPARE(Run(frame, { topX, topAt - pastLine }, { 0, 1 }, pastLine + topWidth + 1),
                 Expected(pastLine, topWidth));
        QCOMPARE(Run(frame, { frame.width() / 2, bottom }, { 0, -1 }, bottomWidth + 1),
                 Expected(0, bottomWidth));
    }

    // A learner's desktop may set black on white, or white on black: the outline must then stand
    // out from the box on all four sides, along their whole length, whatever the style below it.
    void outlineWholeInHighContrast_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("paper");
        for (const QString &style : QStyleFactory::keys()) {
            QTest::addRow("%s, black on white", qPrintable(style))
                    << style << QColor(Qt::black) << QColor(Qt::white);
            QTest::addRow("%s, white on black", qPrintable(style))
                    << style << QColor(Qt::white) << QColor(Qt::black);
        }
    }

    void outlineWholeInHighContrast()
    {
        QFETCH(QString, style);
        QFETCH(QColor, ink);
        QFETCH(QColor, paper);
        QGroupBox box(QStringLiteral("Polybius квадрат"));
        auto *look = new FrameStyle(&box);
        look->setBaseStyle(QStyleFactory::create(style));
        box.setStyle(look);
        box.setPalette(HighContrast(ink, paper));
        box.resize(161, 177);
        const QImage frame = box.grab().toImage();
        const qreal scale = frame.devicePixelRatio();
        // Clearly apart from the box's own colour; the title and the outline are all there is.
        const auto standsOut = [&](QPoint at) {
            return Contrast::Ratio(frame.pixel(at), paper.rgb()) >= 1.5;
        };
        const auto found = [&](QPoint at, QPoint step, int reach) {
            for (int k = 0; k < reach; ++k, at += step) {
                if (standsOut(at))
                    return true;
            }
            return false;
        };
        const int corner = qCeil(4 * scale);
        const int reach = qCeil(2 * scale) + 2;
        const int midY = frame.height() / 2;
        const int titleBottom = qCeil(box.fontMetrics().height() * scale);
        // The sides from below the title and the top side's corners.
        const int belowTitle = titleBottom + 2 * corner;
        for (int y = belowTitle; y < frame.height() - corner; ++y) {
            QVERIFY2(found({ 0, y }, { 1, 0 }, reach),
                     qPrintable(QStringLiteral("left, row %1").arg(y)));
            QVERIFY2(found({ frame.width() - 1, y }, { -1, 0 }, reach),
                     qPrintable(QStringLiteral("right, row %1").arg(y)));
        }
        for (int x = corner; x < frame.width() - corner; ++x) {
            QVERIFY2(found({ x, frame.height() - 1 }, { 0, -1 }, reach),
                     qPrintable(QStringLiteral("bottom, column %1").arg(x)));
            // Upwards from the middle, the top side, below the title as the window has it.
            QVERIFY2(found({ x, midY }, { 0, -1 }, midY - titleBottom),
                     qPrintable(QStringLiteral("top, column %1").arg(x)));
        }
    }
};

QTEST_MAIN(FrameStyleTest)
#include "tst_framestyle.moc"
