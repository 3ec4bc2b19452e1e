// Starts the program: one window, one event loop.
#include "browserpage.h"
#include "cipherwindow.h"
#include "clockrandomsource.h"
#include "platformlog.h"
#include "qttranslation.h"
#include "windowstyle.h"

#include <QApplication>
#if QT_CONFIG(thread)
#include <QThreadPool>
#endif

int main(int, char *[])
{
    // The program takes no options, and Qt's own (-stylesheet FILE, -reverse ...) are not passed
    // on.
    static char name[] = "bifid";
    static char *arguments[] = { name, nullptr };
    int count = 1;
    QApplication application(count, arguments);
    QGuiApplication::setDesktopFileName(QStringLiteral(BIFID_APP_ID));
    UseWindowStyle();
    PrepareBrowserPage();
    // A text box lays out its text once in the application font before it takes the window's;
    // with the two alike, no second font is looked up and opened at start.
    QApplication::setFont(CipherWindow::WindowFont());
    // Without them the menus are in English, and nothing else is amiss.
    if (!InstallQtTranslation())
        qCWarning(lcPlatform) << "Qt's Bulgarian texts (qtbase_bg.qm) were not found";
        // The raster engine splits large fills (the group box frame) across the global pool, which
        // starts up to a thread per core at the first paint; one does for this window's few fills.
        // A Qt built without threads (the browser build's) has no pool.
#if QT_CONFIG(thread)
    QThreadPool::globalInstance()->setMaxThreadCount(1);
#endif

    ClockRandomSource random;
    CipherWindow window(random);
    ShowOnBrowserPage(window);
    return application.exec();
}
