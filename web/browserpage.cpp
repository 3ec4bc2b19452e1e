#include "browserpage.h"

#include "bundledfont.h"
#include "platformlog.h"
#include "webaccessibility.h"

void PrepareBrowserPage()
{
    // Each message says its category, so that the browser tests can tell this program's own.
    qSetMessagePattern(QStringLiteral("%{category}: %{message}"));
    // The browser build's only face: Qt's own are left out of its Qt.
    if (!InstallBundledFont())
        qCWarning(lcPlatform) << "the window's face could not be registered";
}

void ShowOnBrowserPage(QWidget &window)
{
    // Qt for WebAssembly (6.8) activates a window as it creates it, before its controls are shown,
    // and the focus then passes over the control the window gave it to the next one: activated
    // once shown, the window starts with its focus where the desktop's does.
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
    window.activateWindow();
    InstallWebAccessibility(&window);
}
