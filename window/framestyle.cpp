#include "framestyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

// Over the application's style by name: a proxy left to itself takes the platform's.
FrameStyle::FrameStyle(QObject *parent) : QProxyStyle(QApplication::style()->name())
{
    setParent(parent);
}

void FrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's line, without the shade it lays inside: the palette's shadow at a fifth of its
    // strength, one pixel wide, with a pixel cut off each corner and one set inside it, one pixel
    // clear on the left and at the top. Its top side goes below the title, measured from the top
    // of the box as Fusion does: Fusion hands over the whole box, other styles only the part below
    // the middle of the title.
    const int titleRoom =
            qMax(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) + 3;
    const int boxTop = widget ? widget->rect().top() : option->rect.top();
    const QRect box(QPoint(option->rect.left() + 1, boxTop + titleRoom + 1),
                    option->rect.bottomRight());
    QColor line = option->palette.color(QPalette::Shadow);
    line.setAlpha(50);
    const int left = box.left();
    const int top = box.top();
    const int right = box.right();
    const int bottom = box.bottom();
    // Whole pixels, not antialiased: at 125 % and 150 % each side stays one crisp run, rounded to
    // the device's pixels as the style's own picture was.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRect(QPoint(left + 1, top), QPoint(right - 1, top)), line);
    painter->fillRect(QRect(QPoint(left + 1, bottom), QPoint(right - 1, bottom)), line);
    painter->fillRect(QRect(QPoint(left, top + 1), QPoint(left, bottom - 1)), line);
    painter->fillRect(QRect(QPoint(right, top + 1), QPoint(right, bottom - 1)), line);
    for (const QPoint corner : { QPoint(left + 1, top + 1), QPoint(right - 1, top + 1),
                                 QPoint(left + 1, bottom - 1), QPoint(right - 1, bottom - 1) })
        painter->fillRect(QRect(corner, QSize(1, 1)), line);
    painter->restore();
}
