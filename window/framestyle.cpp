#include "framestyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

// Over the application's style by name: a proxy left to itself takes the platform's.
FrameStyle::FrameStyle(QObject *parent) : QProxyStyle(QApplication::style()->name())
{
    setParent(parent);
}

void FrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    // The frame's own option, whole: copied as a plain option it loses the line widths and the
    // flat flag, and a style that reads them (the Windows one) draws no outline at all.
    const auto *frameOption = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (element != PE_FrameGroupBox || !frameOption) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The style draws its frame into a picture of its own; the shade is the part drawn in pure
    // black at low opacity, and goes, while the outline stays exactly as the style drew it.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QImage frame((option->rect.size() * ratio), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    {
        QPainter framePainter(&frame);
        QStyleOptionFrame moved(*frameOption);
        moved.rect.moveTopLeft({ 0, 0 });
        QProxyStyle::drawPrimitive(element, &moved, &framePainter, widget);
    }
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) == 0)
                line[x] = 0;
        }
    }
    painter->drawImage(option->rect.topLeft(), frame);
}
