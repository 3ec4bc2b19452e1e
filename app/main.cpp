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
#if defined(Q_OS_LINUX) && QT_CONFIG(thread)
#define BIFID_FONT_CONFIGURATION_ASIDE
#include <dlfcn.h>
#include <thread>
#endif

namespace {

#ifdef BIFID_FONT_CONFIGURATION_ASIDE
// Fontconfig reads its configuration when the first font is looked up: a quarter of the whole
// start, which a thread of its own can do while Qt connects to the display. Only where Qt uses
// fontconfig, which is then loaded already.
std::thread ReadFontConfigurationAside()
{
    void *library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    auto *init = library ? reinterpret_cast<int (*)()>(dlsym(library, "FcInit")) : nullptr;
    if (!init)
        return {};
    return std::thread(init);
}
#endif

} // namespace

int main(int, char *[])
{
    // The program takes no options, and Qt's own (-stylesheet FILE, -reverse ...) are not passed
    // on.
#ifdef BIFID_FONT_CONFIGURATION_ASIDE
    std::thread fontConfiguration = ReadFontConfigurationAside();
#endif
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

#ifdef BIFID_FONT_CONFIGURATION_ASIDE
    // Before the window lays out its first text: two threads reading it at once read it twice.
    if (fontConfiguration.joinable())
        fontConfiguration.join();
#endif
    ClockRandomSource random;
    CipherWindow window(random);
    ShowOnBrowserPage(window);
    return application.exec();
}
