// Starts the program: one window, one event loop.
#include "cipherwindow.h"
#include "clockrandomsource.h"
#include "qttranslation.h"
#include "windowstyle.h"

#include <QApplication>
#if QT_CONFIG(thread)
#include <QThreadPool>
#endif

#ifdef Q_OS_WASM
#include "bundledfont.h"
#include "webaccessibility.h"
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
#ifdef Q_OS_WASM
    InstallBundledFont(); // the browser build's only face: Qt's own are left out of its Qt
#endif
    // A text box lays out its text once in the application font before it takes the window's;
    // with the two alike, no second font is looked up and opened at start.
    QApplication::setFont(CipherWindow::WindowFont());
    InstallQtTranslation(); // without it the menus are in English, and nothing else is amiss
    // The raster engine splits large fills (the group box frame) across the global pool, which
    // starts up to a thread per core at the first paint; one does for this window's few fills.
    // A Qt built without threads (the browser build's) has no pool.
#if QT_CONFIG(thread)
    QThreadPool::globalInstance()->setMaxThreadCount(1);
#endif

    ClockRandomSource random;
    CipherWindow window(random);
#ifdef Q_OS_WASM
    // Qt for WebAssembly activates a window as it creates it, before its controls are shown, and
    // the focus then passes over the control the window gave it to the next one: activated once
    // shown, the window starts with its focus where the desktop's does.
    window.setAttribute(Qt::WA_ShowWithoutActivating);
#endif
    window.show();
#ifdef Q_OS_WASM
    window.activateWindow();
    InstallWebAccessibility(&window);
#endif
    return application.exec();
}
