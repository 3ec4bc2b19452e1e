// The look of the square's frame: Fusion's outline, drawn from the palette, with the inside left in
// the window's colour rather than the faint shade Fusion lays over it.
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
