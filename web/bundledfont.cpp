#include "bundledfont.h"

#include <QFont>
#include <QFontDatabase>

bool InstallBundledFont()
{
    const QString file = QStringLiteral(":/fonts/LiberationSerif-Regular.ttf");
    if (QFontDatabase::addApplicationFont(file) < 0)
        return false;
    // The window asks for Times New Roman by name; this face has the same metrics, as on the
    // desktop, where fontconfig makes the same substitution.
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    return true;
}
