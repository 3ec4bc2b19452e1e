#include "windowstyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

void UseWindowStyle()
{
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    // Fusion's own palette, not the platform's: the colours of the boxes and scroll bars are the
    // ones Linux has always shown.
    QPalette palette = fusion->standardPalette();
    // Every colour group alike: a list without focus shows the picked step as the focused one.
    palette.setColor(QPalette::Highlight, WindowStyle::Highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, WindowStyle::ToolTip);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QApplication::setStyle(fusion);
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own, which a platform theme sets.
    QToolTip::setPalette(palette);
}
