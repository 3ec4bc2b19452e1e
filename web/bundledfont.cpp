#include "bundledfont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

bool InstallBundledFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/WindowFace.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        return false;
    // The window asks for Times New Roman by name; this face (Liberation Serif, or the part of it
    // the build keeps, under a name of its own) has the same metrics, as on the desktop, where
    // fontconfig makes the same substitution.
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), families.first());
    return true;
}
