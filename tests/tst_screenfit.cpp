// A window larger than the free part of its screen says so, once, on standard error; one that
// fits says nothing. Run on a screen of a given size (tests/screens/) and scale, and told by
// BIFID_SCREEN_MESSAGES how many lines to expect there.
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
        if (expected > 0)
            QVERIFY2(told.first().contains(u"QT_SCALE_FACTOR"), qPrintable(told.first()));
    }
};

QTEST_MAIN(ScreenFitTest)
#include "tst_screenfit.moc"
