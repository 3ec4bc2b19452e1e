// A window larger than the free part of its screen says so, once, on standard error; one that
// fits says nothing. Run on a screen of a given size (tests/screens/) and scale, and told by
// BIFID_SCREEN_MESSAGES how many lines to expect there and by BIFID_SCREEN_FREE the free part of
// the screen the line names. What is compared, the frame and the desktop's panels counted, is
// checked on its own for screens the offscreen platform cannot make.
#include "screenfit.h"
#include "windowfixture.h"

#include <QScreen>

namespace {

QStringList told;
QtMessageHandler passOn = nullptr;

void Keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "bifid.screen") == 0)
        told << message;
    passOn(type, context, message);
}

} // namespace

class ScreenFitTest : public QObject
{
    Q_OBJECT

private slots:
    void toldOnceWhenTooLarge()
    {
        const int expected = qEnvironmentVariableIntValue("BIFID_SCREEN_MESSAGES");
        told.clear();
        passOn = qInstallMessageHandler(Keep);
        const auto restore = qScopeGuard([] { qInstallMessageHandler(passOn); });
        WindowFixture f;
        QVERIFY(f.Ready());
        qInfo() << "screen" << f.window.screen()->name() << "at" << f.window.devicePixelRatioF();
        // Shown again: still once.
        f.window.hide();
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QCOMPARE(told.size(), expected);
        if (expected > 0) {
            QVERIFY2(told.first().contains(u"QT_SCALE_FACTOR"), qPrintable(told.first()));
            // The screen's own pixels, not Qt's scaled ones multiplied back.
            const QString free = qEnvironmentVariable("BIFID_SCREEN_FREE");
            QVERIFY2(told.first().contains(QStringLiteral("screen, %1 pixels").arg(free)),
                     qPrintable(told.first()));
        }
    }

    void frameAndPanelsCount_data()
    {
        // All in the screen's pixels: the window's inside (504 × 424 at the scale), its frame as
        // far as known (none: not yet framed), the free part of the screen; and the window's
        // size with its frame that the line names, if any.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("free");
        QTest::addColumn<QString>("needed"); // empty: it fits, and nothing is said
        QTest::newRow("1366 × 750 at 1.75, its title bar above 742 of 750")
                << QSize(882, 742) << QMargins() << QSize(1366, 750) << "884 × 767";
        QTest::newRow("1600 × 900 with a 40 pixel panel, at 2")
                << QSize(1008, 848) << QMargins() << QSize(1600, 860) << "1010 × 873";
        QTest::newRow("the same, framed, its title bar thinner than most")
                << QSize(1008, 848) << QMargins(4, 20, 4, 4) << QSize(1600, 860) << "1016 × 876";
        QTest::newRow("1600 × 900 with a 40 pixel panel, at 1.75")
                << QSize(882, 742) << QMargins() << QSize(1600, 860) << "";
        QTest::newRow("1920 × 1080 with a 40 pixel panel, at 2.25")
                << QSize(1134, 954) << QMargins() << QSize(1920, 1040) << "";
        QTest::newRow("1366 × 768 with a 32 pixel panel, at 1.5")
                << QSize(756, 636) << QMargins() << QSize(1366, 736) << "";
        QTest::newRow("fits to the pixel, title bar and all")
                << QSize(882, 725) << QMargins() << QSize(884, 750) << "";
        QTest::newRow("a pixel too wide")
                << QSize(882, 600) << QMargins() << QSize(883, 750) << "884 × 625";
        QTest::newRow("a title bar taller than most")
                << QSize(882, 700) << QMargins(0, 60, 0, 0) << QSize(1366, 750) << "884 × 761";
    }

    void frameAndPanelsCount()
    {
        QFETCH(QSize, window);
        QFETCH(QMargins, frame);
        QFETCH(QSize, free);
        QFETCH(QString, needed);
        const QString says = NotFitting({ window, frame, free });
        if (needed.isEmpty()) {
            QVERIFY2(says.isEmpty(), qPrintable(says));
            return;
        }
        QVERIFY2(says.contains(QStringLiteral("the window, %1 pixels").arg(needed)),
                 qPrintable(says));
        QVERIFY2(says.contains(QStringLiteral("screen, %1 × %2 pixels")
                                       .arg(free.width())
                                       .arg(free.height())),
                 qPrintable(says));
    }
};

QTEST_MAIN(ScreenFitTest)
#include "tst_screenfit.moc"
