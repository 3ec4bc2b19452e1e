// Starts the program: one window, one event loop.
#include "cipherwindow.h"
#include "clockrandomsource.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int, char *[])
{
    // The program takes no options, and Qt's own (-stylesheet FILE, -reverse ...) are not passed
    // on.
    static char name[] = "bifid";
    static char *arguments[] = { name, nullptr };
    int count = 1;
    QApplication application(count, arguments);
    QGuiApplication::setDesktopFileName(QStringLiteral(BIFID_APP_ID));
    // The interface is Bulgarian whatever the system's language, Qt's own context menus too.
    QTranslator qtStrings;
    if (qtStrings.load(QLocale(QLocale::Bulgarian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtStrings);
    // A text box lays out its text once in the application font before it takes the window's;
    // with the two alike, no second font is looked up and opened at start.
    QApplication::setFont(CipherWindow::WindowFont());

    ClockRandomSource random;
    CipherWindow window(random);
    window.show();
    return application.exec();
}
