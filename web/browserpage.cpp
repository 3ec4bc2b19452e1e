#include "browserpage.h"

#include "bundledfont.h"
#include "platformlog.h"
#include "webaccessibility.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

QPointer<QWidget> s_window;

// The page fits the window to the viewport, as on a projector: Qt's own scale for the screen, so
// that the window is drawn at the screen's resolution rather than stretched. At most twice.
bool UsableScale(double factor)
{
    return factor > 0.05 && factor <= 2;
}

double PageScale()
{
    const emscripten::val scale = emscripten::val::global("bifidWindowScale");
    if (scale.typeOf().as<std::string>() != "function")
        return 1;
    const double factor = scale().as<double>();
    return UsableScale(factor) ? factor : 1;
}

void ApplyScale(double factor)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !UsableScale(factor) || qFuzzyCompare(QHighDpiScaling::factor(screen), factor))
        return;
    QHighDpiScaling::setScreenFactor(screen, factor);
    if (!s_window)
        return;
    // The window keeps its size in its own pixels and its place at the screen's corner; the
    // mirror over it follows a change of place.
    if (QWindow *handle = s_window->windowHandle())
        QWindowSystemInterface::handleWindowDevicePixelRatioChanged(handle);
    s_window->move(screen->geometry().topLeft());
    s_window->update();
    QAccessibleEvent moved(s_window.data(), QAccessible::LocationChanged);
    QAccessible::updateAccessibility(&moved);
}

} // namespace

EMSCRIPTEN_BINDINGS(bifid_page)
{
    emscripten::function("bifidSetScale", &ApplyScale);
}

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
    ApplyScale(PageScale());
    s_window = &window;
    // Qt for WebAssembly (6.8) activates a window as it creates it, before its controls are shown,
    // and the focus then passes over the control the window gave it to the next one: activated
    // once shown, the window starts with its focus where the desktop's does.
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
    window.activateWindow();
    InstallWebAccessibility(&window);
}
