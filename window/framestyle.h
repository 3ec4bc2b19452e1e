// The look of the square's frame: the platform's own outline, with the inside left in the window's
// colour rather than the faint shade some styles lay over it.
#pragma once

#include <QProxyStyle>

class FrameStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    // Over the application's style; owned by parent, as a widget does not own its style.
    explicit FrameStyle(QObject *parent);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
